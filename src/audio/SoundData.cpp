#include "audio/SoundData.h"

// The effects' files as cmake/EmbedFile.cmake makes them from assets/sounds/,
// in the order of SoundEffect.
#define QUILLHOP_SOUNDS(sound) \
    sound(soundJump) sound(soundAirJump) sound(soundLand) sound(soundPaint) sound(soundErase) sound(soundSave) \
        sound(soundGoal) sound(soundFallOut) sound(soundHurt) sound(soundGem) sound(soundCheckpoint) sound(soundStomp) \
            sound(soundSpring)
#define QUILLHOP_DECLARE(name) \
    extern const unsigned char name[]; \
    extern const std::size_t name##Size;
#define QUILLHOP_ENTRY(name) SoundData{name, name##Size},

QUILLHOP_SOUNDS(QUILLHOP_DECLARE)

SoundData SoundData::of(SoundEffect effect)
{
    // Made at the first call: the sizes are another file's constants.
    static const SoundData all[soundEffectCount] = {QUILLHOP_SOUNDS(QUILLHOP_ENTRY)};
    return all[static_cast<std::size_t>(effect)];
}
