#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Mivaro {

// Every sound the game plays. The sound managers know them by name (their ids stay strings);
// the game names them by this type, so a misspelt id does not compile. How each sounds (its
// clip, volume, variants) is the sound table's, src/content/prefabs/AudioPrefabs.cpp.
enum class SoundId : uint8_t {
    LetterSelected,
    WordCorrect,
    WordExtra,
    WordAlreadyFound,
    WordInvalid,
    HintUsed,
    Clear,
    ButtonClick,
};

inline constexpr std::array<std::string_view, 8> SOUND_NAMES = {
    "letter-selected", "word-correct", "word-extra", "word-already-found",
    "word-invalid",    "hint-used",    "clear",      "button-click",
};
inline constexpr size_t SOUND_COUNT = SOUND_NAMES.size();

// The sound managers' id of a sound ("word-correct").
constexpr std::string_view SoundName(SoundId id) { return SOUND_NAMES[size_t(id)]; }
inline std::string SoundIdString(SoundId id) { return std::string(SoundName(id)); }
// The sound of a manager's id; nothing for a name the game does not declare.
constexpr std::optional<SoundId> FindSoundId(std::string_view name) {
    for (size_t i = 0; i < SOUND_COUNT; ++i)
        if (SOUND_NAMES[i] == name) return SoundId(i);
    return std::nullopt;
}

}  // namespace Mivaro
