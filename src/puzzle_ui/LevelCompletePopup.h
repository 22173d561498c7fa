#pragma once
#include <string>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/Popup.h"

namespace Pelloran {

// The popup "level_complete": advances and saves the island position when it opens, shows the
// stage result, and closes with "play_next".
class LevelCompletePopup : public Quarnell::Popup {
public:
    static constexpr const char* PlayNextAction = "play_next";
    static constexpr const char* BackAction = "back";

    // What the last opening advanced.
    struct ClearData {
        int ClearedTaskId = 0;
        int ClearedStageIndex = 0;
        int ClearedAreaId = 0;
        bool IsClearTask = false;
        bool IsClearArea = false;
        bool IsClearAll = false;
    };

    Engine::Ref<Engine::Text> packNameText;
    Engine::Ref<Engine::Text> levelText;
    Engine::Ref<Engine::Text> categoryText;
    Engine::Ref<Engine::Text> extraWordsText;
    Engine::Ref<Engine::Text> gamePointsText;
    Engine::Ref<Engine::Text> nextLevelButtonText;
    Engine::Ref<Engine::Button> nextButton;

    void OnShowing(const Quarnell::PopupData& inData) override;
    void OnPlayNextClicked();
    const ClearData& clearData() const { return _clearData; }

protected:
    void Awake() override;

private:
    void AdvanceProgress(int stages);
    ClearData _clearData;
};

}  // namespace Pelloran
