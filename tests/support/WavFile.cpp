/*
 * Turns the bytes of a WAV file into samples of its first channel and analyses them. WavFile::read
 * walks the chunks, taking the format from "fmt " before it decodes "data". burstsOf then finds
 * the loud stretches in such samples, and likeness scores how well a known sound matches a
 * recording near a given position.
 */
#include "support/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
// Starts at the highest byte, so bytes 0x10 0x27 give 0x2710, or 10000. The caller must make sure
// that `size` bytes exist at `at`.
std::uint32_t little(const std::string& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

constexpr int pcm = 1;
constexpr int extensible = 0xfffe;
}

std::optional<WavFile> WavFile::read(const std::string& bytes)
{
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return std::nullopt;
    WavFile wav;
    int bits = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        std::size_t size = little(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (id == "data") {
            // Sizes of 0 (or past the end): still being written.
            if (size == 0 || body + size > bytes.size())
                size = bytes.size() - body;
            // Channels and bits are still 0 if no "fmt " chunk came first, so such a file is
            // refused here.
            if (wav.channels <= 0 || bits != 16)
                return std::nullopt;
            const std::size_t frame = 2 * static_cast<std::size_t>(wav.channels);
            // Stepping by whole frames keeps just the first channel and drops a cut-off last
            // frame: 10 bytes of stereo give samples at offsets 0 and 4. The int16_t cast restores
            // the sign, so 0xffff becomes -1.
            for (std::size_t sample = body; sample + frame <= body + size; sample += frame)
                wav.samples.push_back(static_cast<std::int16_t>(little(bytes, sample, 2)));
            return wav;
        }
        if (id == "fmt ") {
            if (body + 16 > bytes.size())
                return std::nullopt;
            int format = static_cast<int>(little(bytes, body, 2));
            wav.channels = static_cast<int>(little(bytes, body + 2, 2));
            wav.rate = static_cast<int>(little(bytes, body + 4, 4));
            bits = static_cast<int>(little(bytes, body + 14, 2));
            if (format == extensible && size >= 40 && body + 26 <= bytes.size())
                format = static_cast<int>(little(bytes, body + 24, 2)); // the sub-format's first two bytes
            if (format != pcm)
                return std::nullopt;
        }
        // Chunks are padded to an even length, so a body of 5 bytes is followed by the next header
        // 6 bytes on.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

std::vector<SoundBurst> burstsOf(const std::vector<int>& samples, int threshold, std::size_t gap, std::size_t from)
{
    std::vector<SoundBurst> bursts;
    for (std::size_t i = from; i < samples.size(); ++i) {
        if (std::abs(samples[i]) <= threshold)
            continue;
        // `end` is one past the last loud sample, so the difference counts the quiet ones between.
        // With a gap of 3, loud samples at 10 and 13 join, while 10 and 14 start separate bursts.
        if (bursts.empty() || i - bursts.back().end >= gap)
            bursts.push_back({i, i + 1});
        bursts.back().end = i + 1;
    }
    // Peak and rms need the final bounds, hence a second pass; the quiet samples inside a burst
    // lower its rms.
    for (SoundBurst& burst : bursts) {
        double sum = 0;
        for (std::size_t i = burst.first; i < burst.end; ++i) {
            burst.peak = std::max(burst.peak, std::abs(samples[i]));
            sum += static_cast<double>(samples[i]) * samples[i];
        }
        burst.rms = std::sqrt(sum / static_cast<double>(burst.length()));
    }
    return bursts;
}

double likeness(const std::vector<int>& recording, std::size_t at, const std::vector<int>& sound, std::size_t slack)
{
    double best = 0;
    // The start is clamped at 0 because the unsigned subtraction would wrap: at 3 with slack 5,
    // starts 0 to 8 are tried.
    for (std::size_t start = at > slack ? at - slack : 0; start <= at + slack; ++start) {
        double both = 0;
        double mine = 0;
        double theirs = 0;
        for (std::size_t i = 0; i < sound.size() && start + i < recording.size(); ++i) {
            const double a = recording[start + i];
            const double b = sound[i];
            both += a * b;
            mine += a * a;
            theirs += b * b;
        }
        // Silence on either side would divide by zero, so that shift is skipped. Loudness cancels
        // out: {2, 4} against {1, 2} gives 10 / sqrt(20 * 5) = 1. An inverted match is negative
        // and leaves `best` as it was.
        if (mine > 0 && theirs > 0)
            best = std::max(best, both / std::sqrt(mine * theirs));
    }
    return best;
}
