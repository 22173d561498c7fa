/*
 * Runs a scene that shows one area with its tasks done, and sorts out who gets each key press.
 * Awake registers the instance, wires the back button and then instantiates the template for
 * AreaId, so AreaId must be set before the scene loads. Update handles Escape first and offers the
 * remaining key presses to the focus group, while SceneKeyDown lets other components ask whether a
 * key is theirs.
 */
#include "island/IslandScene.h"

#include "core/SceneName.h"
#include "core/UserData.h"
#include "dialogs/RootCanvas.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneSingleton.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "island/AreaController.h"
#include "screens/PopupManager.h"

namespace Mivaro {

using namespace Engine;

IslandScene* IslandScene::Instance() { return SceneSingleton<IslandScene>::Registered(); }

void IslandScene::OnDestroy() { SceneSingleton<IslandScene>::Unregister(this); }

FocusGroup* IslandScene::Focus() {
    if (auto* focus = GetComponent<FocusGroup>()) return focus;
    auto* focus = gameObject()->AddComponent<FocusGroup>();
    focus->sharedKeys = true;
    return focus;
}

// Only asks and does not mark the key as used, so several components may test the same key in one
// frame.
bool IslandScene::SceneKeyDown(Key key) {
    if (!Input::PlainKeyDownThisFrame(key) || Input::KeyUsed(key)) return false;
    if (Quarnell::PopupManager* popups = Quarnell::PopupManager::Instance(); popups && popups->TopPopup()) return false;
    if (RootCanvas* host = RootCanvas::Instance(); host && host->TakesKeys()) return false;
    return true;
}

void IslandScene::Update() {
    // A dialog over the scene has taken its keys already (the host reads them first).
    if (Input::BackKeyDown() && !Input::KeyUsed(Key::Escape)) {
        // Used up before anything acts on it, so the focus loop below skips this press after the
        // back button has run.
        Input::UseKey(Key::Escape);
        // Escape closes an open popup (how to play) before it leaves the scene.
        if (Quarnell::PopupManager* popups = Quarnell::PopupManager::Instance(); popups && popups->CloseActivePopup())
            return;
        if (SafeButton* back = _backButton.Get())
            if (auto* button = back->GetComponent<Button>()) button->Press();
    }
    FocusGroup* focus = Focus();
    for (const InputEvent& e : Input::Events())
        if (e.type == InputEvent::Type::KeyDown && !Input::KeyUsed(e.key) && focus->HandleKey(e)) Input::UseKey(e.key);
}

void IslandScene::Awake() {
    SceneSingleton<IslandScene>::Register(this);
    // Wired before the area is loaded, so the early returns below still leave the player a way
    // home; they also leave _view empty, which View() reports as nullptr.
    if (SafeButton* back = _backButton.Get()) {
        Ref<SafeButton> ref(back);
        back->OnClicked = [ref] {
            // Acts once: a second tap while the scene changes does nothing. (Clearing the action
            // ends this lambda; nothing of it is used after.)
            if (SafeButton* b = ref.Get()) b->OnClicked = nullptr;
            SceneManager::LoadScene(SceneName::HOME);
        };
    }
    std::string path = AreaController::PrefabPath(AreaId);
    const Prefab* prefab = Resources::LoadPrefab(path);
    if (!prefab) {
        Log::Error("IslandScene: no area template " + path + "; the scene shows no area");
        return;
    }
    // Without an area root the copy goes under this object's own transform.
    GameObject* copy = Instantiate(prefab, _areaRoot.Get() ? _areaRoot.Get() : transform());
    AreaView* view = copy ? copy->GetComponent<AreaView>() : nullptr;
    if (!view) {
        Log::Error("IslandScene: the template " + path + " has no AreaView at its root");
        return;
    }
    _view = Ref<AreaView>(view);
    view->Initialize(AreaId, UserData::Instance().stage);
    view->SetAsAllCleared();
}

}  // namespace Mivaro
