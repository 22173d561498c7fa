#pragma once
#include <string>
#include <vector>

#include "dialogs/EmptyUI.h"
#include "dialogs/RootCanvasDialog.h"
#include "engine/Component.h"
#include "engine/SceneSingleton.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/ui/Canvas.h"

namespace Engine {
class Application;
}

namespace Mivaro {

class MessageBox;

// The application's one dialog host: a full-screen layer kept across scene loads that stacks
// dialogs over whatever scene shows. Each added dialog sits 100 above the current top; a removed
// one plays its close under the host's blocker and is destroyed afterwards. The dialog on top
// takes the back key before popups and screens.
class RootCanvas : public Engine::Component {
public:
    // The last created host (none once it is destroyed).
    static RootCanvas* Instance() { return Engine::SceneSingleton<RootCanvas>::Registered(); }

    // Template authoring: the container dialogs go under, and the blocker over it.
    void Setup(Engine::RectTransform* root, EmptyUI* blocker);

    bool HasDialog() const;
    // The last registered dialog, or none.
    RootCanvasDialog* TopCanvas() const;
    // The registered dialogs, oldest first (entries of dialogs destroyed by other means read as none).
    const std::vector<Engine::Ref<RootCanvasDialog>>& Dialogs() const { return _dialogs; }

    RootCanvasDialog* AddDialog(RootCanvasDialog* c);
    // A copy of the template at `path` (or the template itself), added; none, with an error logged,
    // when the template is missing or is no dialog of type T.
    template <class T>
    T* AddDialogPrefab(const std::string& path);
    template <class T>
    T* AddDialogPrefab(const Engine::Prefab* prefab);
    void RemoveDialog(RootCanvasDialog* c);
    // Destroys every registered dialog at once, top first; no callback, no animation.
    void Clear();

    MessageBox* ShowDialogOk(const std::string& body, Engine::Action<> onOk);
    MessageBox* ShowDialogOk(const std::string& title, const std::string& body, Engine::Action<> onOk);
    MessageBox* ShowDialogOkWithKey(const std::string& bodyKey, Engine::Action<> onOk);
    MessageBox* ShowDialogOkWithKey(const std::string& titleKey, const std::string& bodyKey, Engine::Action<> onOk);
    MessageBox* ShowDialogOkCancel(const std::string& body, Engine::Action<> onOk, Engine::Action<> onCancel);
    MessageBox* ShowDialogOkCancel(const std::string& title, const std::string& body, Engine::Action<> onOk,
                                   Engine::Action<> onCancel);
    MessageBox* ShowDialogOkCancelWithKey(const std::string& bodyKey, Engine::Action<> onOk, Engine::Action<> onCancel);
    MessageBox* ShowDialogOkCancelWithKey(const std::string& titleKey, const std::string& bodyKey,
                                          Engine::Action<> onOk, Engine::Action<> onCancel);

    // Fades to the transition dialog, loads the scene, and fades back in over it.
    void TransitionScene(const std::string& sceneName);

    // Asks whether the player would rate the game and, on OK, starts the in-app review.
    MessageBox* ShowReviewConfirm();
    // Starts the in-app review without asking first.
    void RequestReview();

    // Whether the blocker is swallowing touches (a close is playing).
    bool BlockerActive() const;
    // Whether the keyboard belongs to the dialogs: one is open, or a close is playing.
    bool TakesKeys() const { return HasDialog() || BlockerActive(); }
    Engine::Canvas* Canvas();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::GameObject* InstantiateTemplate(const Engine::Prefab* prefab, const std::string& what);
    MessageBox* ShowMessageBox(const Engine::Prefab* prefab, const std::string& title, const std::string& body);
    void SetBlocker(bool on);
    void HandleKeys();
    void HandleBackKey();
    Engine::Routine InAppReviewRoutine();

    Engine::Ref<Engine::RectTransform> _root;
    Engine::Ref<EmptyUI> _blocker;
    const Engine::Prefab* _messageBoxOkPrefab = nullptr;
    const Engine::Prefab* _messageBoxOkCancelPrefab = nullptr;
    Engine::Ref<Engine::Canvas> _canvas;
    std::vector<Engine::Ref<RootCanvasDialog>> _dialogs;
    // Dialogs whose close is playing: should every one of them be destroyed by other means, nothing
    // would switch the blocker off again.
    std::vector<Engine::Ref<RootCanvasDialog>> _closing;
    uint64_t _inputListener = 0;
    Engine::Application* _inputApp = nullptr;
};

template <class T>
T* RootCanvas::AddDialogPrefab(const std::string& path) {
    const Engine::Prefab* prefab = Engine::Resources::LoadPrefab(path);
    if (!prefab) {
        Engine::Log::Error("RootCanvas: no dialog template at " + path);
        return nullptr;
    }
    return AddDialogPrefab<T>(prefab);
}

template <class T>
T* RootCanvas::AddDialogPrefab(const Engine::Prefab* prefab) {
    if (!prefab) {
        Engine::Log::Error("RootCanvas: no dialog template to copy");
        return nullptr;
    }
    Engine::GameObject* copy = InstantiateTemplate(prefab, prefab->path);
    if (!copy) return nullptr;
    T* dialog = copy->GetComponent<T>();
    if (!dialog) {
        Engine::Log::Error("RootCanvas: the template " + prefab->path + " holds no dialog of the asked type");
        Engine::Destroy(copy);
        return nullptr;
    }
    AddDialog(dialog);
    return dialog;
}

}  // namespace Mivaro
