#pragma once

#include "audio/SoundEffect.h"

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

// The game's sound: its effects (carried in the program, made by
// tools/makesound.cpp), played on the audio device. The device opens on a
// thread of its own and playing only starts a sound, so the game never waits
// on the audio; what is asked for before the device is there, or while
// muted, is not played. Without a device the game stays silent and says so
// once. Until open() nothing is opened at all, as in the tests.
class SoundEffects {
public:
    SoundEffects();
    // Waits for the opening to end, then closes the device.
    ~SoundEffects();
    SoundEffects(const SoundEffects&) = delete;
    SoundEffects& operator=(const SoundEffects&) = delete;

    void open();
    // Whether the device is open and the effects loaded, ready to be heard.
    bool isOpen() const { return state == State::Open; }
    void play(SoundEffect effect);
    // Plays unless the same effect is still playing: a stroke asks for its
    // sound at every cell, and restarting it every update would buzz.
    void playUnlessPlaying(SoundEffect effect);
    // Muting stops what plays.
    void setMuted(bool muted);
    bool muted() const { return isMuted; }

    // The line that says no device opened, the first time it is asked after
    // that is known; empty every other time. For the game's own thread to print.
    std::string takeNotice();
    // Each effect's count of asks, played or not: what the game meant to be heard.
    int asked(SoundEffect effect) const { return asks[static_cast<std::size_t>(effect)]; }

    static constexpr const char* noDeviceLine = "No audio device: the game plays without sound";

private:
    enum class State { Closed, Opening, Open, NoDevice, Told };
    struct Device;

    void openDevice();
    Device* ready();

    std::unique_ptr<Device> device; // made on the opening thread, then only used here
    std::atomic<State> state{State::Closed};
    std::thread opening;
    bool isMuted = false;
    std::array<int, soundEffectCount> asks{};
};
