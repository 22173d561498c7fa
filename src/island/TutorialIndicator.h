#pragma once
#include "dialogs/RootCanvasDialog.h"
#include "dialogs/SafeButton.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace Mivaro {

// A pointer over a target the player should tap: tapping it removes the indicator, then acts.
class TutorialIndicator : public RootCanvasDialog {
public:
    Engine::Action<> OnTargetClicked;

    // Template authoring.
    void SetButton(SafeButton* button) { _button = Engine::Ref<SafeButton>(button); }

    std::string Kind() const override { return "tutorial_indicator"; }

protected:
    void Awake() override;

private:
    Engine::Ref<SafeButton> _button;
};

}  // namespace Mivaro
