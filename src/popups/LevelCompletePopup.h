#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "puzzle/LevelCompleteInput.h"
#include "puzzle/StageProgress.h"
#include "popups/StageClearFollowUp.h"
#include "screens/Popup.h"

namespace Pelloran {

// The level-complete title in `text`: `format` ("{0} クリア！") with the stage's label, on one line
// when it fits; otherwise broken between the label and the words round it, never inside a word.
void SetStageClearTitle(Engine::Text* text, const std::string& format, const std::string& label);

// The popup "level_complete": on opening it moves and saves the island position (StageProgress),
// shows the stage result with a count-up, the task's progress bar and the coin flights, and
// closes with "play_next"; its close hands what was finished to the island follow-up.
class LevelCompletePopup : public Quarnell::Popup {
public:
    static constexpr const char* PlayNextAction = "play_next";
    static constexpr const char* BackAction = "back";
    static constexpr const char* EXTRA_WORDS_FORMAT = "+ {0} Extra Words";
    // The progress bar never shows less than this.
    static constexpr float PROGRESS_FLOOR = 0.095f;
    // Each timed phase of the result (points, then progress), in unscaled seconds.
    static constexpr float PHASE_SECONDS = 0.5f;
    static constexpr float BETWEEN_DELAY = 0.25f;

    using ClearData = Pelloran::ClearData;

    // Template authoring.
    Engine::Ref<Engine::Image> backgroundImage;
    Engine::Ref<Engine::Text> packNameText;
    Engine::Ref<Engine::Text> levelText;
    Engine::Ref<Engine::Text> categoryText;
    Engine::Ref<Engine::Text> extraWordsText;
    Engine::Ref<Engine::RectTransform> extraWordsCoinMarker;
    Engine::Ref<Engine::Text> nextLevelButtonText;
    Engine::Ref<Engine::Text> gamePointsText;
    Engine::Ref<Engine::Slider> categoryProgressSlider;
    Engine::Ref<Engine::Image> categoryProgressBar;
    Engine::Ref<Engine::RectTransform> categoryCoinPrizeIcon;
    Engine::Ref<Engine::Button> nextButton;
    // Where the island follow-up runs once the popup has closed.
    Engine::Ref<StageClearFollowUp> followUp;

    // The progress bar's value for `done` of `count` stages: from PROGRESS_FLOOR to 1.
    static float ProgressValue(int64_t done, int count);

    void OnShowing(const Quarnell::PopupData& inData) override;
    void OnHiding() override;
    void OnPlayNextClicked();
    void OnBackClicked() {}

    // The result animation of the level `in` tells of, the task's bar going from one value to the
    // other; its handle is kept in animationEnumerator while it runs. (It takes the popup's input
    // as read once where it enters, not its values one by one.)
    Engine::Routine Animate(LevelCompleteInput in, float categoryProgressFromValue, float categoryProgressToValue);
    bool Animating() const;

    // What the last opening finished, until the close takes it.
    const std::optional<ClearData>& clearData() const { return _clearData; }

protected:
    void Awake() override;

private:
    void FlyCoins(const Engine::Ref<Engine::RectTransform>& marker, int count, int from, int to);

    Engine::RoutineHandle animationEnumerator;
    std::optional<ClearData> _clearData;
};

}  // namespace Pelloran
