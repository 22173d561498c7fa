#include "content/UIFactory.h"
#include "content/dialogs/Dialogs.h"
#include "dialogs/SceneTransition.h"
#include "engine/ui/Canvas.h"

namespace Content {

using namespace Engine;

namespace {
constexpr float kFadeSeconds = 0.35f;
}

GameObject* BuildSceneTransition(Transform* parent) {
    GameObject* g = UI::Fill("SceneTransition", parent);
    g->SetActive(false);
    auto* canvas = g->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayerName = "UI";
    g->AddComponent<CanvasGroup>()->alpha = 0;
    // The sea, so the fade reads as going under water and coming up on the other scene.
    g->AddComponent<Image>()->color = Style::Palette::SEA;
    auto* transition = g->AddComponent<Mivaro::SceneTransition>();
    auto* animator = g->AddComponent<Animator>();
    animator->updateMode = Animator::UpdateMode::UnscaledTime;
    animator->SetController(DialogAnimations("", kFadeSeconds, kFadeSeconds));
    transition->SetAnimator(animator);
    g->SetActive(true);
    return g;
}

}  // namespace Content
