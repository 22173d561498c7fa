#include "content/prefabs/Prefabs.h"
#include "engine/ui/Canvas.h"

namespace Content {

using namespace Engine;

Pelloran::CoinController* BuildCoinController(Transform* parent) {
    GameObject* root = GameObject::CreateUI("CoinController", parent, false);
    root->rectTransform()->Stretch();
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
