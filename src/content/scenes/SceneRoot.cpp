/*
 * Creates the parentless canvas with its scaling and backdrop, and returns it still inactive; the
 * caller must activate it.
 */
#include "content/scenes/SceneRoot.h"

#include "content/UIFactory.h"
#include "dialogs/CanvasScaleFitter.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gradient.h"

namespace Content {

using namespace Engine;

GameObject* BuildSceneRoot() {
    GameObject* root = GameObject::CreateUI("RootCanvas", nullptr, false);
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>()->referenceResolution = Style::REFERENCE_SIZE;
    root->AddComponent<Mivaro::CanvasScaleFitter>();
    // As the first child, the backdrop draws behind everything the scene adds later, and it takes
    // no touches.
    auto* sky = UI::Fill("Background", root->transform())->AddComponent<Gradient>();
    sky->top = Style::Palette::SKY;
    sky->bottom = Style::Palette::SEA;
    sky->raycastTarget = false;
    return root;
}

}  // namespace Content
