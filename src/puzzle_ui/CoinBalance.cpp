#include "puzzle_ui/CoinBalance.h"

#include <algorithm>
#include <string>

#include "core/UserData.h"
#include "puzzle_ui/CoinController.h"

namespace Pelloran {

void CoinBalance::Awake() {
    _subscription = Mivaro::UserData::Instance().currency.reactive_virtual_currency->Subscribe([this](const int& v) {
        _balance = v;
        // Coins credited for a flight start flying in the same call: LateUpdate shows where they are.
        const CoinController* flights = coinDisplay.Get();
        if (!flights || !flights->Holding()) Show(v);
    });
}

void CoinBalance::LateUpdate() {
    const CoinController* flights = coinDisplay.Get();
    if (flights && flights->Holding())
        Show(std::min(flights->DisplayedBalance(), _balance));  // coins spent meanwhile show at once
    else
        Show(_balance);
}

void CoinBalance::Show(int value) {
    Engine::Text* t = text.Get();
    // No label yet (set after the component was made): the next frame shows it.
    if (!t || value == _shown) return;
    _shown = value;
    t->SetText(std::to_string(value));
}

void CoinBalance::OnDestroy() { _subscription.Dispose(); }

}  // namespace Pelloran
