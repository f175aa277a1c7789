#include "audio/SoundEffects.h"

#include "audio/SoundData.h"

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

#include <AL/alc.h>

#include <cstdlib>
#include <system_error>

#include <dlfcn.h>

struct SoundEffects::Device {
    // The buffers outlive the sounds that play them: declared first, destroyed last.
    std::array<sf::SoundBuffer, soundEffectCount> buffers;
    std::array<sf::Sound, soundEffectCount> sounds;
};

SoundEffects::SoundEffects() = default;

SoundEffects::~SoundEffects()
{
    if (opening.joinable())
        opening.join();
}

void SoundEffects::open()
{
    if (state != State::Closed)
        return;
    state = State::Opening;
    try {
        opening = std::thread([this] { openDevice(); });
    } catch (const std::system_error&) {
        // No thread to be had (the process is out of them, or of address
        // space for another stack): the game plays on without sound.
        state = State::NoDevice;
    }
}

namespace {
extern "C" void sayNothing(const char*, int, const char*, int, const char*, ...)
{
}

// ALSA, one of the systems OpenAL Soft tries for a device, prints each of its
// own failures to the standard error: on a machine without sound a dozen
// lines at every start, where the game's one line says it all. When ALSA is
// there, it is given a handler that says nothing before OpenAL loads it, and
// kept loaded, so that OpenAL's ALSA is this one.
void quietAlsa()
{
    // OpenAL Soft's own log says the same, unless whoever runs the game asks for it.
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
    void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa)
        return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (const auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
        set(&sayNothing);
}
}

void SoundEffects::openDevice()
{
    quietAlsa();
    // Asked first of OpenAL itself: without a device SFML would open it
    // anyway and complain at every sound made. The context too, which
    // starts the device's mixing thread: SFML goes on without one and
    // fails later, out of the game's hands.
    ALCdevice* probe = alcOpenDevice(nullptr);
    if (!probe) {
        state = State::NoDevice;
        return;
    }
    ALCcontext* context = alcCreateContext(probe, nullptr);
    if (context)
        alcDestroyContext(context);
    alcCloseDevice(probe);
    if (!context) {
        state = State::NoDevice;
        return;
    }
    auto made = std::make_unique<Device>();
    for (std::size_t effect = 0; effect < soundEffectCount; ++effect) {
        const SoundData data = SoundData::of(static_cast<SoundEffect>(effect));
        if (made->buffers[effect].loadFromMemory(data.bytes, data.size))
            made->sounds[effect].setBuffer(made->buffers[effect]);
    }
    if (!alcGetCurrentContext()) {
        state = State::NoDevice;
        return;
    }
    device = std::move(made);
    state = State::Open;
}

SoundEffects::Device* SoundEffects::ready()
{
    return state == State::Open ? device.get() : nullptr;
}

void SoundEffects::play(SoundEffect effect)
{
    ++asks[static_cast<std::size_t>(effect)];
    Device* open = ready();
    if (!open || isMuted)
        return;
    open->sounds[static_cast<std::size_t>(effect)].play();
}

void SoundEffects::playUnlessPlaying(SoundEffect effect)
{
    Device* open = ready();
    if (open && open->sounds[static_cast<std::size_t>(effect)].getStatus() == sf::Sound::Playing) {
        ++asks[static_cast<std::size_t>(effect)];
        return;
    }
    play(effect);
}

void SoundEffects::setMuted(bool muted)
{
    isMuted = muted;
    if (Device* open = ready(); open && muted)
        for (sf::Sound& sound : open->sounds)
            sound.stop();
}

std::string SoundEffects::takeNotice()
{
    State noDevice = State::NoDevice;
    if (!state.compare_exchange_strong(noDevice, State::Told))
        return "";
    return noDeviceLine;
}
