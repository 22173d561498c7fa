#pragma once
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "dialogs/SafeButton.h"
#include "island/AreaView.h"

namespace Mivaro {

// The "Island" scene: one finished area, every task object in its result look, and a back
// button to "Home".
class IslandScene : public Engine::Component {
public:
    // The area to show; the cleared-area list sets it before loading the scene.
    inline static int AreaId = 1;

    // Scene authoring.
    void SetBackButton(SafeButton* button) { _backButton = Engine::Ref<SafeButton>(button); }
    void SetAreaRoot(Engine::Transform* root) { _areaRoot = Engine::Ref<Engine::Transform>(root); }

    AreaView* View() const { return _view.Get(); }

protected:
    void Awake() override;

private:
    Engine::Ref<SafeButton> _backButton;
    Engine::Ref<Engine::Transform> _areaRoot;
    Engine::Ref<AreaView> _view;
};

}  // namespace Mivaro
