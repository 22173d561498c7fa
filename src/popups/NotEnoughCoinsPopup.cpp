/*
 * Shows how many coins are short and closes on OK. Awake wires the button; OnShowing checks the
 * first input value, picks the numbered or the plain text, and keeps the number for Missing().
 */
#include "popups/NotEnoughCoinsPopup.h"

#include <cstdint>
#include <string>

#include "core/StringManager.h"
#include "engine/Log.h"

namespace Pelloran {

void NotEnoughCoinsPopup::Awake() {
    if (auto* b = okButton.Get()) b->onClick.AddListener(this, [this] { Hide(false); });
}

void NotEnoughCoinsPopup::OnShowing(const Quarnell::PopupData& inData) {
    // The pointer form of any_cast gives null for another type, so a wrongly typed value is
    // handled like an absent one.
    const int32_t* missing = inData.empty() ? nullptr : std::any_cast<int32_t>(&inData[0]);
    using Mivaro::StringManager;
    auto* t = messageText.Get();
    if (!missing || *missing < 1) {
        // Still worth saying that the coins ran short, without a number that would be wrong.
        Engine::Log::Error("not_enough_coins: opened without the number of coins missing");
        _missing = 0;
        if (t) t->text = StringManager::Find("ui_not_enough_coins_body_plain");
        return;
    }
    _missing = *missing;
    if (t) t->text = StringManager::FormatArgs(StringManager::Find("ui_not_enough_coins_body"), {std::to_string(_missing)});
}

}  // namespace Pelloran
