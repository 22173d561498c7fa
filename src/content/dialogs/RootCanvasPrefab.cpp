/*
 * Builds the dialog host and makes the kept instance from its registered template. The host's
 * canvas has two full-size children, the dialogs' container and the blocker after it, and
 * RootCanvas receives both before the object is activated.
 */
#include "content/UIFactory.h"
#include "content/dialogs/Dialogs.h"
#include "core/ResourcePath.h"
#include "dialogs/CanvasScaleFitter.h"
#include "dialogs/DragThreshold.h"
#include "dialogs/EmptyUI.h"
#include "dialogs/SafeArea.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"

namespace Content {

using namespace Engine;

GameObject* BuildRootCanvas(Transform* parent) {
    GameObject* g = GameObject::CreateUI("RootCanvas", parent, false);
    auto* canvas = g->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayerName = "UI";
    canvas->sortingOrder = 0;
    g->AddComponent<CanvasScaler>()->referenceResolution = Style::REFERENCE_SIZE;
    g->AddComponent<Mivaro::CanvasScaleFitter>();
    g->AddComponent<Mivaro::DragThreshold>();

    GameObject* root = UI::Fill("Root", g->transform());
    // Only the container is fitted to the safe area; the blocker beside it spans the whole canvas,
    // margins included.
    root->AddComponent<Mivaro::SafeArea>();
    // Over the dialogs' container: swallows every touch while a close plays.
    GameObject* blocker = UI::Fill("Blocker", g->transform());
    auto* empty = blocker->AddComponent<Mivaro::EmptyUI>();

    auto* host = g->AddComponent<Mivaro::RootCanvas>();
    host->Setup(root->rectTransform(), empty);
    g->SetActive(true);
    return g;
}

Mivaro::RootCanvas* CreateRootCanvas() {
    GameObject* g = Instantiate(Resources::LoadPrefab(Mivaro::ResourcePath::PREFAB_ROOT_CANVAS));
    auto* host = g ? g->GetComponent<Mivaro::RootCanvas>() : nullptr;
    // One test covers both failures: nothing was instantiated, or the instance carries no
    // RootCanvas.
    if (!host) {
        Log::Error("no dialog host: the template " + std::string(Mivaro::ResourcePath::PREFAB_ROOT_CANVAS) +
                   " is missing or holds none");
        // An instance without a host is of no use to the caller, so it is removed before null is
        // returned.
        if (g) Destroy(g);
        return nullptr;
    }
    DontDestroyOnLoad(g);
    return host;
}

}  // namespace Content
