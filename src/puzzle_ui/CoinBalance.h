#pragma once
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Observable.h"
#include "engine/ui/Text.h"

namespace Pelloran {

// Shows the player's coin balance in `text` and follows it.
class CoinBalance : public Engine::Component {
public:
    Engine::Ref<Engine::Text> text;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Subscription _subscription;
};

}  // namespace Pelloran
