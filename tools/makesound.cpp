// Makes the game's sound effects from code, as makeart paints its pictures,
// so they can be tuned and made again at will:
//
//   makesound SOUND_FOLDER
//
// writes jump.wav, air-jump.wav, land.wav, paint.wav, erase.wav, save.wav,
// goal.wav, fall-out.wav, hurt.wav, gem.wav, checkpoint.wav, stomp.wav and
// spring.wav (16-bit mono PCM at 44100 Hz) into SOUND_FOLDER.
//
// Only +, -, * and / on doubles and integers: no library function whose
// last bit may differ from one C library to the next, so the files come out
// byte for byte the same wherever they are made.

#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int rate = 44100;
constexpr double pi = 3.14159265358979323846;
// Loud enough to hear over one another, with room for two at once.
constexpr double loudness = 0.45;

// sin(2 pi t) for any t: t is brought into [-1/2, 1/2), then a series that
// is exact to far below a 16-bit sample's step.
double sineOfTurns(double turns)
{
    const auto whole = static_cast<long long>(turns + (turns < 0 ? -0.5 : 0.5));
    const double x = (turns - static_cast<double>(whole)) * 2 * pi;
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int n = 1; n <= 11; ++n) {
        term = -term * x2 / static_cast<double>((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

// A tone whose pitch glides from one frequency to another (in hertz), its
// phase carried from sample to sample so the glide has no clicks.
class Tone {
public:
    Tone(double from, double to, double seconds) : from(from), to(to), seconds(seconds) {}

    // The phase in turns at the next sample, then moves on by one sample.
    double nextPhase(double at)
    {
        const double progress = at / seconds;
        phase += (from + (to - from) * progress) / rate;
        return phase;
    }

private:
    double from;
    double to;
    double seconds;
    double phase = 0;
};

// Up from silence in `attack` seconds, then down to silence at `seconds`.
double envelope(double at, double attack, double seconds)
{
    if (at < attack)
        return at / attack;
    const double left = (seconds - at) / (seconds - attack);
    return left > 0 ? left * left : 0;
}

// A square softened to its first three odd harmonics: bright, not harsh.
double softSquare(double turns)
{
    return sineOfTurns(turns) + sineOfTurns(3 * turns) / 3 + sineOfTurns(5 * turns) / 5;
}

double triangle(double turns)
{
    const double t = turns - static_cast<double>(static_cast<long long>(turns)) + (turns < 0 ? 1 : 0);
    return t < 0.5 ? 4 * t - 1 : 3 - 4 * t;
}

// Noise that is the same at every making: a linear congruential generator.
class Noise {
public:
    double next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(static_cast<std::int64_t>(state >> 11) - (1LL << 52)) / static_cast<double>(1LL << 52);
    }

private:
    std::uint64_t state = 0x5eed;
};

using Samples = std::vector<double>;

Samples silence(double seconds)
{
    return Samples(static_cast<std::size_t>(seconds * rate), 0.0);
}

double timeOf(std::size_t sample)
{
    return static_cast<double>(sample) / rate;
}

// A tone gliding from one pitch to another over `seconds`, its voice (the
// wave at a phase in turns and a time) shaped by the envelope.
template <typename Voice>
Samples glide(double seconds, double from, double to, double attack, Voice voice)
{
    Samples out = silence(seconds);
    Tone tone(from, to, seconds);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double at = timeOf(i);
        out[i] = voice(tone.nextPhase(at), at) * envelope(at, attack, seconds);
    }
    return out;
}

// A rising hop.
Samples jump()
{
    return glide(0.14, 320, 720, 0.004, [](double turns, double) { return 0.8 * softSquare(turns); });
}

// Higher, longer and wavering: the spin.
Samples airJump()
{
    return glide(0.24, 520, 1250, 0.006, [](double turns, double at) {
        const double waver = 1 + 0.25 * sineOfTurns(30 * at);
        return triangle(turns) * waver * 0.8;
    });
}

// A low thump with a little grit.
Samples land()
{
    Noise noise;
    double grit = 0;
    return glide(0.10, 150, 55, 0.002, [&](double turns, double) {
        grit += (noise.next() - grit) * 0.2; // softened
        return 0.9 * sineOfTurns(turns) + 0.5 * grit;
    });
}

// A short, high tick.
Samples paint()
{
    return glide(0.045, 990, 990, 0.003, [](double turns, double) { return 0.7 * sineOfTurns(turns); });
}

// The tick's falling other half.
Samples erase()
{
    return glide(0.06, 700, 350, 0.003, [](double turns, double) { return 0.7 * triangle(turns); });
}

// Notes one after another, each starting afresh: (frequency, seconds).
Samples notes(const std::vector<std::pair<double, double>>& tune, double brightness)
{
    Samples out;
    for (const auto& [frequency, seconds] : tune) {
        Tone tone(frequency, frequency, seconds);
        const std::size_t count = static_cast<std::size_t>(seconds * rate);
        for (std::size_t i = 0; i < count; ++i) {
            const double at = timeOf(i);
            const double turns = tone.nextPhase(at);
            const double voice = sineOfTurns(turns) * (1 - brightness) + softSquare(turns) * brightness * 0.8;
            out.push_back(voice * envelope(at, 0.005, seconds));
        }
    }
    return out;
}

// Two notes up: it is kept.
Samples save()
{
    return notes({{784, 0.12}, {1175, 0.18}}, 0.2);
}

// Up the chord and a held top note.
Samples goal()
{
    return notes({{523.25, 0.14}, {659.25, 0.14}, {783.99, 0.14}, {1046.5, 0.28}}, 0.5);
}

// A long slide down.
Samples fallOut()
{
    return glide(0.55, 880, 110, 0.01, [](double turns, double) { return 0.85 * triangle(turns); });
}

// A short, harsh buzz dropping fast: the spikes or a walker got the player, over before the landing where it comes back.
Samples hurt()
{
    Noise noise;
    return glide(0.1, 300, 90, 0.003, [&](double turns, double) {
        return 0.6 * softSquare(turns) + 0.25 * noise.next();
    });
}

// Two bright notes close together: a gem taken.
Samples gem()
{
    return notes({{1318.5, 0.06}, {1975.5, 0.16}}, 0.1);
}

// A bell: a clear note over its octave, left to ring.
Samples checkpoint()
{
    return glide(0.35, 880, 880, 0.004, [](double turns, double at) {
        const double fade = 1 / (1 + 6 * at);
        return (0.6 * sineOfTurns(turns) + 0.3 * sineOfTurns(2 * turns) + 0.1 * sineOfTurns(3 * turns)) * fade;
    });
}

// A squash: a low, short drop with a pop of noise.
Samples stomp()
{
    Noise noise;
    double pop = 0;
    return glide(0.12, 260, 80, 0.002, [&](double turns, double at) {
        pop += (noise.next() - pop) * 0.5;
        return 0.8 * triangle(turns) + (at < 0.03 ? 0.6 * pop : 0);
    });
}

// A long wobbling rise: the spring's coil letting go.
Samples spring()
{
    return glide(0.25, 220, 1400, 0.004, [](double turns, double at) {
        const double wobble = 1 + 0.4 * sineOfTurns(18 * at);
        return 0.8 * softSquare(turns) * wobble / 1.4;
    });
}

void putLittleEndian(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A RIFF WAVE file of 16-bit mono PCM.
std::string wave(const Samples& samples)
{
    std::string data;
    for (const double sample : samples) {
        double scaled = sample * loudness * 32767;
        scaled = scaled > 32767 ? 32767 : scaled < -32767 ? -32767 : scaled;
        const auto rounded = static_cast<std::int16_t>(scaled + (scaled < 0 ? -0.5 : 0.5));
        putLittleEndian(data, static_cast<std::uint16_t>(rounded), 2);
    }
    std::string bytes = "RIFF";
    putLittleEndian(bytes, static_cast<std::uint32_t>(36 + data.size()), 4);
    bytes += "WAVEfmt ";
    putLittleEndian(bytes, 16, 4);
    putLittleEndian(bytes, 1, 2); // PCM
    putLittleEndian(bytes, 1, 2); // mono
    putLittleEndian(bytes, rate, 4);
    putLittleEndian(bytes, rate * 2, 4); // bytes a second
    putLittleEndian(bytes, 2, 2);        // bytes a sample
    putLittleEndian(bytes, 16, 2);       // bits a sample
    bytes += "data";
    putLittleEndian(bytes, static_cast<std::uint32_t>(data.size()), 4);
    return bytes + data;
}

bool write(const std::string& path, const Samples& samples)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string bytes = wave(samples);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (out.flush())
        return true;
    std::cerr << "makesound: could not write " << path << "\n";
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: makesound SOUND_FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    const bool ok = write(folder + "/jump.wav", jump()) && write(folder + "/air-jump.wav", airJump())
        && write(folder + "/land.wav", land()) && write(folder + "/paint.wav", paint())
        && write(folder + "/erase.wav", erase()) && write(folder + "/save.wav", save())
        && write(folder + "/goal.wav", goal()) && write(folder + "/fall-out.wav", fallOut())
        && write(folder + "/hurt.wav", hurt()) && write(folder + "/gem.wav", gem())
        && write(folder + "/checkpoint.wav", checkpoint()) && write(folder + "/stomp.wav", stomp())
        && write(folder + "/spring.wav", spring());
    return ok ? 0 : 1;
}
