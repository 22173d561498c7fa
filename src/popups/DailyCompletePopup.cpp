/*
 * Checks the untyped result of a finished daily puzzle and writes it into the template's texts.
 * Awake ties each button to its closing action. OnShowing first settles _complete, which then
 * decides between the full texts and a plain title. Each Ref is tested before use, so a template
 * may leave any of them out.
 */
#include "popups/DailyCompletePopup.h"

#include <algorithm>

#include "core/DateUti.h"
#include "core/StringManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "core/DailyDateText.h"

namespace Pelloran {

using Mivaro::StringManager;

void DailyCompletePopup::Awake() {
    if (auto* b = okButton.Get()) b->onClick.AddListener(this, [this] { HideWithAction(HOME_ACTION); });
    if (auto* b = calendarButton.Get()) b->onClick.AddListener(this, [this] { HideWithAction(CALENDAR_ACTION); });
}

void DailyCompletePopup::OnShowing(const Quarnell::PopupData& in) {
    const std::string* date = in.size() == 8 ? std::any_cast<std::string>(&in[0]) : nullptr;
    const bool* first = in.size() == 8 ? std::any_cast<bool>(&in[1]) : nullptr;
    // Gives -1 for an entry that is absent or not an int32_t. The real values start at 0, so the
    // sign alone marks a bad entry.
    auto number = [&](size_t i) {
        const int32_t* v = i < in.size() ? std::any_cast<int32_t>(&in[i]) : nullptr;
        return v ? *v : -1;
    };
    const int32_t streak = number(2), reward = number(3), best = number(7);
    _complete = date && first && streak >= 0 && reward >= 0 && best >= 0;
    if (!_complete) Engine::Log::Error("daily_complete: opened without the day's result");

    // _complete is tested first because it guarantees that first is not null.
    if (auto* t = titleText.Get())
        t->text = StringManager::Find(_complete && !*first ? "ui_daily_solved_again" : "ui_daily_solved");
    // Does not depend on _complete: eight entries with a good date but a bad streak still show the
    // day.
    const auto day = date ? Mivaro::DateUti::ParseDate(*date) : std::nullopt;
    if (auto* t = dateText.Get()) t->text = day ? DailyDateText(*day) : "";
    if (auto* t = streakText.Get())
        t->text = _complete ? StringManager::FormatArgs(StringManager::Find("ui_daily_streak"), {std::to_string(streak)}) : "";
    // A missing reward arrives as -1 and reads "+0", on a row the next line hides.
    if (auto* t = rewardText.Get()) t->text = "+" + std::to_string(std::max(reward, 0));
    if (auto* row = rewardRow.Get()) row->SetActive(_complete && reward > 0);
    if (auto* t = bestText.Get())
        t->text = _complete ? StringManager::FormatArgs(StringManager::Find("ui_daily_best"), {std::to_string(best)}) : "";
}

}  // namespace Pelloran
