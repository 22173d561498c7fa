#include "content/prefabs/Prefabs.h"
#include "engine/ui/Canvas.h"

namespace Content {

using namespace Engine;

namespace {
// Above the scene's screens and popups (order 0), under the dialog host and the global blockers.
constexpr int COIN_FLIGHT_SORTING_ORDER = 10;
}  // namespace

Pelloran::CoinController* BuildCoinController(Transform* parent) {
    GameObject* root = GameObject::CreateUI("CoinController", parent, false);
    root->rectTransform()->Stretch();
    // Its own canvas over the screens and popups, so coins leaving a popup stay in sight.
    auto* canvas = root->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = COIN_FLIGHT_SORTING_ORDER;
    auto* group = root->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    group->interactable = false;
    auto* controller = root->AddComponent<Pelloran::CoinController>();
    controller->flyDuration = 0.6f;
    controller->delayBetweenCoins = 0.08f;
    root->SetActive(true);
    return controller;
}

}  // namespace Content
