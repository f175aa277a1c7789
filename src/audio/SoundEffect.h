#pragma once

#include <array>
#include <cstddef>

// The game's sound effects: what the player does and what the editor does.
enum class SoundEffect { Jump, AirJump, Land, Paint, Erase, Save, Goal, FallOut };

constexpr std::size_t soundEffectCount = 8;

// The file each is kept in under assets/sounds/, in the order of the enumeration.
constexpr std::array<const char*, soundEffectCount> soundEffectFiles = {
    "jump.wav", "air-jump.wav", "land.wav", "paint.wav", "erase.wav", "save.wav", "goal.wav", "fall-out.wav"};
