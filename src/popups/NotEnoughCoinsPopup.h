#pragma once
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/Popup.h"

namespace Pelloran {

// The popup "not_enough_coins": says how many coins a hint is missing. Its input data is
// [int coins missing]; OK (or the back key) closes it.
class NotEnoughCoinsPopup : public Quarnell::Popup {
public:
    Engine::Ref<Engine::Text> messageText;
    Engine::Ref<Engine::Button> okButton;

    void OnShowing(const Quarnell::PopupData& inData) override;
    // The shortfall of the last opening (0 when the data carried none).
    int Missing() const { return _missing; }

protected:
    void Awake() override;

private:
    int _missing = 0;
};

}  // namespace Pelloran
