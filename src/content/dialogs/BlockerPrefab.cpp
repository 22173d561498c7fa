/*
 * Assembles a full-size touch-taking dialog on a sorted canvas of its own, with nothing drawn.
 */
#include "content/UIFactory.h"
#include "content/dialogs/Dialogs.h"
#include "dialogs/BlockerUI.h"
#include "dialogs/EmptyUI.h"
#include "dialogs/TouchBlocker.h"
#include "engine/ui/Canvas.h"

namespace Content {

using namespace Engine;

GameObject* BuildBlocker(Transform* parent) {
    GameObject* g = UI::Fill("Blocker", parent);
    g->SetActive(false);
    auto* canvas = g->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayerName = "UI";
    g->AddComponent<Mivaro::EmptyUI>();
    auto* blocker = g->AddComponent<Mivaro::BlockerUI>();
    // Wired while the object is still inactive, so BlockerUI already has its touch blocker when
    // the object is switched on.
    blocker->SetTouchBlocker(g->AddComponent<Mivaro::TouchBlocker>());
    g->SetActive(true);
    return g;
}

}  // namespace Content
