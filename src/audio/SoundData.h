#pragma once

#include "audio/SoundEffect.h"

#include <cstddef>

// An effect's WAV file as the program carries it.
struct SoundData {
    const unsigned char* bytes;
    std::size_t size;

    static SoundData of(SoundEffect effect);
};
