/*
 * Holds the constant table that ties each popup id to the function building its template, and
 * hands it out as a read-only view. The table's order is checked while compiling, so a row's index
 * can stand for its id.
 */
#include "content/popups/PopupTable.h"

#include <iterator>

#include "content/popups/Popups.h"

namespace Content {
namespace {

using Mivaro::PopupId;
using Engine::Transform;

// The builders return pointers to their own popup types, and a pointer to such a function does not
// convert to the table's type. Each lambda turns the result into a Quarnell::Popup*, and having no
// capture it can be stored as a plain function pointer.
constexpr PopupDeclaration POPUPS[] = {
    {PopupId::LevelComplete, [](Transform* p) -> Quarnell::Popup* { return BuildLevelCompletePopup(p); }},
    {PopupId::NotEnoughCoins, [](Transform* p) -> Quarnell::Popup* { return BuildNotEnoughCoinsPopup(p); }},
    {PopupId::ExtraWords, [](Transform* p) -> Quarnell::Popup* { return BuildExtraWordsPopup(p); }},
    {PopupId::DefinitionCard, [](Transform* p) -> Quarnell::Popup* { return BuildDefinitionCardPopup(p); }},
    {PopupId::RewardAdGranted, [](Transform* p) -> Quarnell::Popup* { return BuildRewardAdGrantedPopup(p); }},
    {PopupId::Settings, [](Transform* p) -> Quarnell::Popup* { return BuildSettingsPopup(p); }},
    {PopupId::DailyComplete, [](Transform* p) -> Quarnell::Popup* { return BuildDailyCompletePopup(p); }},
    {PopupId::DailyCalendar, [](Transform* p) -> Quarnell::Popup* { return BuildDailyCalendarPopup(p); }},
    {PopupId::Accessibility, [](Transform* p) -> Quarnell::Popup* { return BuildAccessibilityPopup(p); }},
    {PopupId::Help, [](Transform* p) -> Quarnell::Popup* { return BuildHelpPopup(p); }},
    {PopupId::Record, [](Transform* p) -> Quarnell::Popup* { return BuildRecordPopup(p); }},
    {PopupId::LadderComplete, [](Transform* p) -> Quarnell::Popup* { return BuildLadderCompletePopup(p); }},
};

// The size is compared first because the loop alone would accept a table that lacks its last rows.
// With Help and Record swapped, index 9 would hold an id of value 10 and the check would fail,
// stopping the build.
constexpr bool EveryPopupOnceInOrder() {
    if (std::size(POPUPS) != Mivaro::POPUP_COUNT) return false;
    for (size_t i = 0; i < std::size(POPUPS); ++i)
        if (size_t(POPUPS[i].id) != i || !POPUPS[i].build) return false;
    return true;
}
static_assert(EveryPopupOnceInOrder(), "the popup table has one row per PopupId, in its order");

}  // namespace

// The span points into the static table, so it copies nothing and stays valid for the whole run.
std::span<const PopupDeclaration> DeclaredPopups() { return POPUPS; }

}  // namespace Content
