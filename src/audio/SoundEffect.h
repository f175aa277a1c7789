#pragma once

#include <array>
#include <cstddef>

// The game's sound effects: what the player does, what the editor does and what the level's things do.
enum class SoundEffect { Jump, AirJump, Land, Paint, Erase, Save, Goal, FallOut, Hurt, Gem, Checkpoint, Stomp, Spring };

constexpr std::size_t soundEffectCount = 13;

// The file each is kept in under assets/sounds/, in the order of the enumeration.
constexpr std::array<const char*, soundEffectCount> soundEffectFiles = {"jump.wav", "air-jump.wav", "land.wav",
    "paint.wav", "erase.wav", "save.wav", "goal.wav", "fall-out.wav", "hurt.wav", "gem.wav", "checkpoint.wav",
    "stomp.wav", "spring.wav"};
