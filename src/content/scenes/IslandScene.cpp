/*
 * Builds the object tree for the view of one area: a clipped picture that turns, the area's name,
 * a back button, a popup layer with the help, and the music. The root arrives inactive and is
 * activated by the last call, so the components get their references and settings first. The scene
 * component is handed the area root and the back button, while the F1 shortcut finds the popup
 * layer through its singleton when the key is pressed.
 */
#include "content/scenes/IslandScene.h"

#include "content/UIFactory.h"
#include "content/popups/Popups.h"
#include "content/scenes/SceneMusicChoice.h"
#include "content/scenes/SceneRoot.h"
#include "core/StringManager.h"
#include "dialogs/CanvasScaleFitter.h"
#include "dialogs/SafeButton.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/RectMask2D.h"
#include "island/CameraRotate.h"
#include "island/IslandScene.h"
#include "screens/PopupManager.h"

namespace Content {

using namespace Engine;

void BuildIslandScene(Scene&) {
    GameObject* root = BuildSceneRoot();

    // Q and E swing the picture a little; the frame keeps its grown corners inside the view.
    GameObject* areaFrame = UI::Fill("AreaFrame", root->transform());
    // The mask sits on the parent and the turning component on the child, so the clipping frame
    // stays still while the picture moves inside it.
    areaFrame->AddComponent<RectMask2D>();
    GameObject* areaRoot = UI::Fill("AreaRoot", areaFrame->transform());
    areaRoot->AddComponent<Mivaro::CameraRotate>();

    // The area's name on a pill at the top, over the sky.
    GameObject* caption =
        UI::Node("Caption", root->transform(), Place::Anchor(Anchor::TOP).At({0, -110}).Size({700, 120}));
    UI::Panel(caption, 60);
    // AreaId is read here, once, while the scene is being built, so it has to be set before this
    // function runs.
    UI::Label(UI::Node("AreaName", caption->transform(), Place::Span(Anchor::BOTTOM_LEFT, Anchor::TOP_RIGHT)),
              Mivaro::StringManager::GetAreaName(Mivaro::IslandScene::AreaId), Style::Type::SCREEN_TITLE * 0.8f);

    Engine::Button* back =
        UI::Button("BackButton", root->transform(), Place::Anchor(Anchor::TOP_LEFT).At({100, -110}).Size({130, 120}),
                   "←", ButtonLook::OnWhite(Style::Type::SYMBOL))
            .button;
    UI::ClickSound(back);
    // No click action is attached here; the SafeButton shares the Button's object and is passed to
    // the scene component below.
    auto* backButton = back->gameObject()->AddComponent<Mivaro::SafeButton>();

    auto* scene = root->AddComponent<Mivaro::IslandScene>();
    scene->SetAreaRoot(areaRoot->transform());
    scene->SetBackButton(backButton);
    scene->Focus()->ringColor = Style::Palette::FOCUS;
    scene->Focus()->ringWidth = Style::Space::FOCUS_RING_WIDTH;
    // F1 shows how to play here too, in the scene's own popup layer over the island.
    GameObject* popupsRoot = UI::Fill("Popups", root->transform());
    auto* popups = popupsRoot->AddComponent<Quarnell::PopupManager>();
    // A null result leaves the popup unregistered and the rest of the scene is still built.
    // Otherwise the entry's key is the string form of the same id that F1 passes to Show.
    if (Quarnell::Popup* help = BuildHelpPopup(popupsRoot->transform())) {
        popups->popupInfos.push_back({Mivaro::PopupIdString(Mivaro::PopupId::Help), help});
        // The popup has a focus of its own, so the ring's look is set on it as well as on the
        // scene.
        help->Focus()->ringColor = Style::Palette::FOCUS;
        help->Focus()->ringWidth = Style::Space::FOCUS_RING_WIDTH;
    }
    auto* f1 = root->AddComponent<Engine::KeyShortcut>();
    f1->key = Engine::Key::F1;
    f1->action = [] {
        // Does nothing while a popup is already on top, so pressing F1 again does not stack a
        // second help.
        if (auto* p = Quarnell::PopupManager::Instance(); p && !p->TopPopup()) p->Show(Mivaro::PopupId::Help);
    };
    AddIslandMusic(root->transform());
    root->SetActive(true);
}

}  // namespace Content
