#include "popups/LevelCompletePopup.h"

#include <cmath>
#include <vector>

#include "audio/SoundManager.h"
#include "core/StringManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "puzzle/GameController.h"
#include "puzzle_ui/CoinController.h"

namespace Pelloran {

using Mivaro::StringManager;

namespace {
void SetText(const Engine::Ref<Engine::Text>& t, const std::string& s) {
    if (auto* text = t.Get()) text->text = s;
}
}  // namespace

void SetStageClearTitle(Engine::Text* text, const std::string& format, const std::string& label) {
    if (!text) return;
    text->text = StringManager::Format(format, label);
    const float width = text->rectTransform() ? text->rectTransform()->rect().width : -1;
    if (width <= 0 || text->LayoutLines(width).size() <= 1) return;
    // Too long for one line: the task's name on its own line and the words round it on theirs, so
    // no word is cut (never "クリ / ア！").
    const size_t at = format.find("{0}");
    if (at == std::string::npos) return;
    auto trimmed = [](std::string t) {
        const char* blanks = " \t\n";
        const size_t b = t.find_first_not_of(blanks);
        if (b == std::string::npos) return std::string();
        t = t.substr(b);
        // An ideographic space (U+3000) at either end goes too.
        while (t.rfind("\u3000", 0) == 0) t = t.substr(3);
        while (t.size() >= 3 && t.compare(t.size() - 3, 3, "\u3000") == 0) t.resize(t.size() - 3);
        return t.substr(0, t.find_last_not_of(blanks) + 1);
    };
    const std::string before = trimmed(format.substr(0, at)), after = trimmed(format.substr(at + 3));
    text->text = (before.empty() ? "" : before + "\n") + label + (after.empty() ? "" : "\n" + after);
    // A name too long even for its own line: smaller type, not a cut inside the words.
    const size_t lines = size_t(1 + !before.empty() + !after.empty());
    while (text->fontSize > 30 && text->LayoutLines(width).size() > lines) text->fontSize -= 2;
}

namespace {
void SetShown(Engine::GameObject* g, bool shown) {
    if (g) g->SetActive(shown);
}
template <class T>
Engine::GameObject* ObjectOf(const Engine::Ref<T>& r) {
    T* c = r.Get();
    return c ? c->gameObject() : nullptr;
}
// Where a timed phase stands: 0 at its start, 1 from its end on.
float PhaseAt(double start) {
    return Engine::Mathf::Clamp01(float((Engine::Time::unscaledTime() - start) / LevelCompletePopup::PHASE_SECONDS));
}
}  // namespace

float LevelCompletePopup::ProgressValue(int64_t done, int count) {
    if (count <= 0) return 1;
    return Engine::Mathf::Lerp(PROGRESS_FLOOR, 1.0f, float(done) / float(count));
}

void LevelCompletePopup::Awake() {
    if (auto* b = nextButton.Get()) b->onClick.AddListener(this, [this] { OnPlayNextClicked(); });
}

bool LevelCompletePopup::Animating() const { return Engine::Scheduler::Get().IsRunning(animationEnumerator); }

void LevelCompletePopup::OnShowing(const Quarnell::PopupData& inData) {
    _clearData.reset();
    StopRoutine(animationEnumerator);
    std::string error;
    const std::optional<LevelCompleteInput> parsed = LevelCompleteInput::FromPopupData(inData, error);
    if (!parsed) {
        // The opener built the array wrongly: nothing is advanced and the popup shows nothing new.
        Engine::Log::Error("LevelCompletePopup: " + error);
        return;
    }
    const LevelCompleteInput& in = *parsed;
    const CategoryInfo& category = *in.level.categoryInfo;

    // The texts speak of the stage just finished: the position before the advance.
    const StagePosition before = StageProgress::Current();
    if (const auto step = StageProgress::Advance(int32_t(category.levelFiles.size()))) _clearData = step->clear;

    // 64 bits: a save written by hand may hold the largest index.
    const int64_t idx = before.stageIndex;
    const int count = int(category.LevelDatas.size());
    const std::string label = StringManager::GetTaskName(before.areaId, before.task) + std::to_string(idx + 1);
    SetText(packNameText, StringManager::GetAreaName(before.areaId));
    SetStageClearTitle(levelText.Get(), StringManager::Find("ui_stage_clear"), label);
    SetText(gamePointsText, std::to_string(in.currentGamePoints));
    SetText(nextLevelButtonText, StringManager::Find("ui_next"));

    SetShown(ObjectOf(categoryCoinPrizeIcon), true);
    SetShown(ObjectOf(extraWordsCoinMarker), true);
    if (auto* sounds = Quarnell::SoundManager::Instance()) sounds->Play(Mivaro::SoundId::Clear);
    SetShown(ObjectOf(categoryText), true);
    SetShown(ObjectOf(extraWordsText), in.extraWordsCoinsAwarded > 0);
    SetShown(ObjectOf(categoryProgressSlider), true);

    SetText(categoryText, StringManager::FormatArgs("{0} {1} / {2}", {label, std::to_string(idx + 1), std::to_string(count)}));
    SetText(extraWordsText, StringManager::Format(EXTRA_WORDS_FORMAT, std::to_string(in.extraWordsCoinsAwarded)));

    const float from = ProgressValue(idx, count), to = ProgressValue(idx + 1, count);
    if (auto* slider = categoryProgressSlider.Get()) slider->SetValueWithoutNotify(from);
    if (auto* bar = categoryProgressBar.Get()) bar->color = category.color;

    animationEnumerator = StartRoutine(Animate(in, from, to));
}

void LevelCompletePopup::FlyCoins(const Engine::Ref<Engine::RectTransform>& marker, int count, int from, int to) {
    Engine::RectTransform* source = marker.Get();
    if (auto* coins = CoinController::Instance()) coins->AnimateCoins(from, to, std::vector<Engine::RectTransform*>(size_t(count), source));
    SetShown(ObjectOf(marker), false);
}

Engine::Routine LevelCompletePopup::Animate(LevelCompleteInput in, float categoryProgressFromValue,
                                            float categoryProgressToValue) {
    co_await Engine::WaitForSecondsRealtime(animDuration + BETWEEN_DELAY);

    // The points count up (from 1, as the award is never less).
    for (const double start = Engine::Time::unscaledTime();;) {
        const float t = PhaseAt(start);
        const int value = int(Engine::Mathf::Lerp(1.0f, float(in.awardedGamePoints), t));
        SetText(gamePointsText, std::to_string(in.currentGamePoints + value));
        if (t >= 1) break;
        co_await Engine::NextFrame();
    }
    // The task's bar fills by the stage just finished.
    for (const double start = Engine::Time::unscaledTime();;) {
        const float t = PhaseAt(start);
        if (auto* slider = categoryProgressSlider.Get())
            slider->SetValueWithoutNotify(Engine::Mathf::Lerp(categoryProgressFromValue, categoryProgressToValue, t));
        if (t >= 1) break;
        co_await Engine::NextFrame();
    }
    if (in.categoryCoinsAwarded > 0)
        FlyCoins(categoryCoinPrizeIcon, in.categoryCoinsAwarded, in.categoryCoinsAmountFrom, in.categoryCoinsAmountTo);
    co_await Engine::WaitForSecondsRealtime(2 * BETWEEN_DELAY);
    if (in.extraWordsCoinsAwarded > 0)
        FlyCoins(extraWordsCoinMarker, in.extraWordsCoinsAwarded, in.extraWordsCoinsAmountFrom,
                 in.extraWordsCoinsAmountTo);
    animationEnumerator = {};
}

void LevelCompletePopup::OnPlayNextClicked() {
    if (!isShowing) return;
    // The result stops where it is; the balance shows what the player has.
    StopRoutine(animationEnumerator);
    animationEnumerator = {};
    if (auto* coins = CoinController::Instance())
        if (auto* gc = GameController::Instance()) coins->SetCoinsText(gc->Coins());
    HideWithAction(PlayNextAction);
}

void LevelCompletePopup::OnHiding() {
    Popup::OnHiding();
    if (!_clearData) return;
    const ClearData clear = *_clearData;
    _clearData.reset();
    if (auto* f = followUp.Get()) f->Run(clear);
}

}  // namespace Pelloran
