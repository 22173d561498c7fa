#pragma once
#include <cstdint>
#include <string>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/Popup.h"

namespace Pelloran {

// The popup "ladder_complete" that ends a ladder level (the task levels' "level_complete" is not
// used for it): the rung solved and the coins it brought. Input, as the game controller sends it:
// [rung from 1 (int32), first time (bool), the level's coins (int32), extra words (int32), coins
// before, coins after (int32), a following level is shipped (bool)]. Next closes it with ["next"],
// Home with ["home"]; the back key cancels (home).
class LadderCompletePopup : public Quarnell::Popup {
public:
    // Template authoring.
    Engine::Ref<Engine::Text> rungText;
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Text> extraWordsText;
    Engine::Ref<Engine::Text> rewardText;
    Engine::Ref<Engine::GameObject> rewardRow;  // the coin and its count; hidden without coins
    Engine::Ref<Engine::Button> nextButton;
    Engine::Ref<Engine::Button> homeButton;

    static constexpr const char* NEXT_ACTION = "next";
    static constexpr const char* HOME_ACTION = "home";
    static constexpr size_t INPUT_SIZE = 7;

    void OnShowing(const Quarnell::PopupData& inData) override;
    // Whether the last opening had the controller's data (else a plain "cleared" is shown).
    bool Complete() const { return _complete; }

protected:
    void Awake() override;

private:
    bool _complete = false;
};

}  // namespace Pelloran
