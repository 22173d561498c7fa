#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Mivaro {

// Every popup the game opens. The popup framework knows them by name (its ids stay strings);
// the game names them by this type, so a misspelt id does not compile. Each has its builder in
// the popup table of src/content/popups/PopupTable.cpp, in this order.
enum class PopupId : uint8_t {
    LevelComplete,
    NotEnoughCoins,
    ExtraWords,
    DefinitionCard,
    RewardAdGranted,
    Settings,
    DailyComplete,
    DailyCalendar,
    Accessibility,
    Help,
    Record,
    LadderComplete,
};

inline constexpr std::array<std::string_view, 12> POPUP_NAMES = {
    "level_complete", "not_enough_coins", "extra_words",    "definition_card",
    "reward_ad_granted", "settings",      "daily_complete", "daily_calendar",
    "accessibility", "help",
    "record", "ladder_complete",
};
inline constexpr size_t POPUP_COUNT = POPUP_NAMES.size();

// The framework's id of a popup ("level_complete").
constexpr std::string_view PopupName(PopupId id) { return POPUP_NAMES[size_t(id)]; }
inline std::string PopupIdString(PopupId id) { return std::string(PopupName(id)); }
// The popup of a framework id; nothing for a name the game does not declare.
constexpr std::optional<PopupId> FindPopupId(std::string_view name) {
    for (size_t i = 0; i < POPUP_COUNT; ++i)
        if (POPUP_NAMES[i] == name) return PopupId(i);
    return std::nullopt;
}

}  // namespace Mivaro
