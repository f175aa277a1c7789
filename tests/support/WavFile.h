#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// A WAV file's sound as the sound checks read it: 16-bit PCM, plain or in
// the extensible format OpenAL Soft's file writer uses, its first channel.
// A file still being written, whose sizes are not filled in yet, is read to
// its end.
struct WavFile {
    int rate = 0;
    int channels = 0;
    std::vector<int> samples;

    static std::optional<WavFile> read(const std::string& bytes);
    double seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0; }
};

// A stretch of sound: samples louder than a threshold, joined across gaps
// shorter than a few milliseconds.
struct SoundBurst {
    std::size_t first = 0; // the first loud sample
    std::size_t end = 0;   // one past the last
    int peak = 0;
    double rms = 0;        // over the stretch

    std::size_t length() const { return end - first; }
};

std::vector<SoundBurst> burstsOf(const std::vector<int>& samples, int threshold, std::size_t gap, std::size_t from = 0);

// How alike a stretch of `recording` from `at` is to `sound`: the largest
// normalised correlation over shifts of up to `slack` samples either way (1 the same shape).
double likeness(const std::vector<int>& recording, std::size_t at, const std::vector<int>& sound, std::size_t slack);
