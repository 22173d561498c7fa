#include "puzzle_ui/CoinBalance.h"

#include <string>

#include "core/UserData.h"

namespace Pelloran {

void CoinBalance::Awake() {
    Engine::Ref<Engine::Text> shown = text;
    _subscription = Mivaro::UserData::Instance().currency.reactive_virtual_currency->Subscribe([shown](const int& v) {
        if (auto* t = shown.Get()) t->text = std::to_string(v);
    });
}

void CoinBalance::OnDestroy() { _subscription.Dispose(); }

}  // namespace Pelloran
