#pragma once
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/FocusGroup.h"
#include "dialogs/SafeButton.h"
#include "island/AreaView.h"

namespace Mivaro {

// The "Island" scene: one finished area, every task object in its result look, and a back
// button to "Home". Escape (the back key) is that button too; Tab and Enter reach it.
class IslandScene : public Engine::Component {
public:
    // The scene's instance (recorded on creation), or nullptr.
    static IslandScene* Instance();

    // The area to show; the cleared-area list sets it before loading the scene.
    inline static int AreaId = 1;

    // Scene authoring.
    void SetBackButton(SafeButton* button) { _backButton = Engine::Ref<SafeButton>(button); }
    void SetAreaRoot(Engine::Transform* root) { _areaRoot = Engine::Ref<Engine::Transform>(root); }

    AreaView* View() const { return _view.Get(); }
    // The scene's keyboard focus (made on first use).
    Engine::FocusGroup* Focus();
    // Whether a key of the scene's own (Q and E turn the view, R puts the car back) reaches it:
    // pressed alone, taken by nothing else, and no popup (how to play) or dialog open over it.
    static bool SceneKeyDown(Engine::Key key);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Ref<SafeButton> _backButton;
    Engine::Ref<Engine::Transform> _areaRoot;
    Engine::Ref<AreaView> _view;
};

}  // namespace Mivaro
