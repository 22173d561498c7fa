#pragma once
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Observable.h"
#include "engine/ui/Text.h"

namespace Pelloran {

class CoinController;

// Shows the player's coin balance in `text` and follows it. While coins fly to it (`coinDisplay`),
// it shows what has landed so far, never more than the balance itself: it counts up as they land
// instead of jumping before they fly.
class CoinBalance : public Engine::Component {
public:
    Engine::Ref<Engine::Text> text;
    Engine::Ref<CoinController> coinDisplay;

    // The balance shown now.
    int Shown() const { return _shown; }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Show(int value);

    Engine::Subscription _subscription;
    int _balance = 0;
    int _shown = -1;
};

}  // namespace Pelloran
