#include "audio/SoundData.h"

// Made by cmake/EmbedFile.cmake from assets/sounds/.
extern const unsigned char soundJump[];
extern const std::size_t soundJumpSize;
extern const unsigned char soundAirJump[];
extern const std::size_t soundAirJumpSize;
extern const unsigned char soundLand[];
extern const std::size_t soundLandSize;
extern const unsigned char soundPaint[];
extern const std::size_t soundPaintSize;
extern const unsigned char soundErase[];
extern const std::size_t soundEraseSize;
extern const unsigned char soundSave[];
extern const std::size_t soundSaveSize;
extern const unsigned char soundGoal[];
extern const std::size_t soundGoalSize;
extern const unsigned char soundFallOut[];
extern const std::size_t soundFallOutSize;

SoundData SoundData::of(SoundEffect effect)
{
    switch (effect) {
    case SoundEffect::Jump: return {soundJump, soundJumpSize};
    case SoundEffect::AirJump: return {soundAirJump, soundAirJumpSize};
    case SoundEffect::Land: return {soundLand, soundLandSize};
    case SoundEffect::Paint: return {soundPaint, soundPaintSize};
    case SoundEffect::Erase: return {soundErase, soundEraseSize};
    case SoundEffect::Save: return {soundSave, soundSaveSize};
    case SoundEffect::Goal: return {soundGoal, soundGoalSize};
    case SoundEffect::FallOut: return {soundFallOut, soundFallOutSize};
    }
    return {nullptr, 0};
}
