#pragma once
#include <cstdint>
#include <string>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/Popup.h"

namespace Pelloran {

// The popup "daily_complete" that ends a daily level (the task levels' "level_complete" is not
// used for it): the puzzle solved, the streak, the coins earned. Input, as the game controller
// sends it: [date "YYYY-MM-DD" (string), first time (bool), streak, reward, extra words, coins
// before, coins after, best streak (int32)]. OK closes it with ["home"], Calendar with
// ["calendar"]; the back key cancels.
class DailyCompletePopup : public Quarnell::Popup {
public:
    // Template authoring.
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Text> dateText;
    Engine::Ref<Engine::Text> streakText;
    Engine::Ref<Engine::Text> rewardText;
    Engine::Ref<Engine::GameObject> rewardRow;  // the coin and its count; hidden without a reward
    Engine::Ref<Engine::Text> bestText;
    Engine::Ref<Engine::Button> okButton;
    Engine::Ref<Engine::Button> calendarButton;

    static constexpr const char* HOME_ACTION = "home";
    static constexpr const char* CALENDAR_ACTION = "calendar";

    void OnShowing(const Quarnell::PopupData& inData) override;
    // Whether the last opening had the controller's data (else a plain "solved" is shown).
    bool Complete() const { return _complete; }

protected:
    void Awake() override;

private:
    bool _complete = false;
};

}  // namespace Pelloran
