#pragma once
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "puzzle/PuzzleViews.h"

namespace Pelloran {

// The menu controller's game-screen part: the level caption in the top bar, the hint prices, the
// target-hint indicator and overlay, and the hint buttons, which are off while the board is full.
class UIController : public UIControllerView {
public:
    // The scene's single instance (recorded on creation, else found in the loaded scene).
    static UIController* Instance();

    Engine::Ref<Engine::Text> topBarLevelText;
    Engine::Ref<Engine::Text> coinsPerHintText;
    Engine::Ref<Engine::Text> coinsPerMultiHintText;
    Engine::Ref<Engine::Text> coinsPerTargetHintText;
    Engine::Color hintSelectIconNormalColor = Engine::Color::White();
    Engine::Color hintSelectIconActiveColor = Engine::Color::White();
    // Target-hint mode: the indicator takes the active colour and the overlay shows.
    Engine::Ref<Engine::Image> hintSelectIcon;
    Engine::Ref<Engine::GameObject> hintSelectOverlay;
    Engine::Ref<Engine::Button> hintButton;
    Engine::Ref<Engine::Button> multiHintButton;
    Engine::Ref<Engine::Button> targetHintButton;

    void OnNewLevelStarted() override;
    void UpdateUI() override;
    void UpdatePlayerSelectingHint() override;
    void UpdateHintButtons() override;

protected:
    void Awake() override;
    // Writes the hint prices and puts the indicator, overlay and buttons in step.
    void Start() override;
    void OnDestroy() override;

private:
    void UpdateLevelCaption();
};

}  // namespace Pelloran
