/*
 * Shows the outcome of a ladder level, working out the coins from the balance before and after it.
 * OnShowing reads the entries by type and position and accepts them all or not at all through
 * _complete. When they are refused, the texts fall back to a plain title and the coin row is
 * hidden.
 */
#include "popups/LadderCompletePopup.h"

#include <algorithm>

#include "core/StringManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace Pelloran {

using Mivaro::StringManager;

void LadderCompletePopup::Awake() {
    if (auto* b = nextButton.Get()) b->onClick.AddListener(this, [this] { HideWithAction(NEXT_ACTION); });
    if (auto* b = homeButton.Get()) b->onClick.AddListener(this, [this] { HideWithAction(HOME_ACTION); });
}

void LadderCompletePopup::OnShowing(const Quarnell::PopupData& in) {
    const bool sized = in.size() == INPUT_SIZE;
    // With the wrong entry count every number is -1, as is one of the wrong type, so the range
    // checks below reject both cases.
    auto number = [&](size_t i) {
        const int32_t* v = sized ? std::any_cast<int32_t>(&in[i]) : nullptr;
        return v ? *v : -1;
    };
    const bool* first = sized ? std::any_cast<bool>(&in[1]) : nullptr;
    const bool* hasNext = sized ? std::any_cast<bool>(&in[6]) : nullptr;
    const int32_t rung = number(0), award = number(2), extra = number(3), before = number(4), after = number(5);
    // after >= before keeps the earned sum from going negative. hasNext only has to be present;
    // its value changes nothing here.
    _complete = first && hasNext && rung >= 1 && award >= 0 && extra >= 0 && before >= 0 && after >= before;
    if (!_complete) Engine::Log::Error("ladder_complete: opened without the level's result");

    if (auto* t = rungText.Get())
        t->text = _complete ? StringManager::FormatArgs(StringManager::Find("ui_ladder_rung"), {std::to_string(rung)}) : "";
    if (auto* t = titleText.Get())
        t->text = StringManager::Find(_complete && !*first ? "ui_ladder_cleared_again" : "ui_ladder_cleared");
    // Covers the level's coins and those for extra words together. With before 100, after 130 and
    // award 20, earned is 30 and the extra words line gets 30 - 20 = 10.
    const int32_t earned = _complete ? after - before : 0;
    if (auto* t = extraWordsText.Get()) {
        t->text = _complete ? StringManager::FormatArgs(StringManager::Find("ui_extra_words_coins"),
                                                        {std::to_string(extra), std::to_string(std::max(earned - award, 0))})
                            : "";
        // Depends on the number of extra words, not their coins, so the line also shows when they
        // brought 0.
        t->gameObject()->SetActive(_complete && extra > 0);
    }
    if (auto* t = rewardText.Get()) t->text = "+" + std::to_string(earned);
    if (auto* row = rewardRow.Get()) row->SetActive(earned > 0);
}

}  // namespace Pelloran
