/*
 * Hashes a path byte by byte into a fixed-length hex name.
 */
#include "framework/PathDigest.h"

#include <cstdint>
#include <cstdio>

std::string PathDigest::of(const std::string& path)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : path) {
        // Unsigned, so that bytes from 0x80 up hash alike whether char is signed or not.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}
