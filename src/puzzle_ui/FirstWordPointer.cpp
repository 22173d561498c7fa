#include "puzzle_ui/FirstWordPointer.h"

#include <algorithm>

#include "core/GameSettings.h"
#include "core/UserData.h"
#include "dialogs/RootCanvas.h"
#include "engine/FrameRequest.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "puzzle/GameController.h"
#include "puzzle_ui/LetterWheel.h"
#include "screens/PopupManager.h"
#include "screens/ScreenManager.h"

namespace Pelloran {

namespace {
const std::string GAME_SCREEN = "game";
}

bool FirstWordPointer::ShouldStart() const {
    const GameController* gc = GameController::Instance();
    const LetterWheel* w = wheel.Get();
    if (!gc || !w || !dot || !gc->CurrentActiveLevel() || gc->CurrentDailyDate()) return false;
    const auto& stage = Mivaro::UserData::Instance().stage;
    if (stage.current_area_id != 1 || stage.current_task != 0 || stage.current_stage_index != 0) return false;
    const ActiveLevel& level = *gc->CurrentActiveLevel();
    if (!level.levelSaveData->foundWords.empty() || level.levelData->Words().empty()) return false;
    const auto* screens = Quarnell::ScreenManager::Instance();
    if (!screens || screens->CurrentScreenId() != GAME_SCREEN) return false;
    if (auto* popups = Quarnell::PopupManager::Instance(); popups && popups->TopPopup()) return false;
    if (auto* host = Mivaro::RootCanvas::Instance(); host && host->TakesKeys()) return false;
    return !w->isAnimatingLetters && w->selectedLetterUIs.empty();
}

void FirstWordPointer::Begin() {
    const ActiveLevel& level = *GameController::Instance()->CurrentActiveLevel();
    const std::string word = level.levelData->Words().front().Word;
    // One bubble per letter, in the word's order; a letter the wheel has twice takes each once.
    std::vector<const LetterUI*> used;
    std::vector<Engine::Vector2> points;
    Engine::Transform* space = dot->transform()->parent();
    for (char c : word) {
        const LetterUI* found = nullptr;
        for (const auto& r : wheel->letterUIs) {
            const LetterUI* l = r.Get();
            if (!l || std::find(used.begin(), used.end(), l) != used.end()) continue;
            const std::string letter = l->Letter();
            if (letter.size() == 1 && (letter[0] & ~0x20) == (c & ~0x20)) {
                found = l;
                break;
            }
        }
        if (!found) return;  // a word the wheel cannot spell: nothing to show
        used.push_back(found);
        const Engine::Vector3 p = found->transform()->position();
        points.push_back(space->InverseTransformPoint({p.x, p.y}));
    }
    _word = word;
    _points = std::move(points);
    _time = 0;
    _phase = Phase::Tracing;
    // Seen from now on, even if the game closes while it moves.
    Mivaro::GameSettings::Get().SetBool(SEEN_KEY, true);
    dot->gameObject()->SetActive(true);
    dot->transform()->SetAsLastSibling();
}

void FirstWordPointer::Place(Engine::Vector2 at, float alpha) {
    Engine::Image* d = dot.Get();
    if (!d) return;
    d->rectTransform()->anchoredPosition = at;
    d->color = d->color.WithAlpha(std::clamp(alpha, 0.0f, 1.0f) * 0.7f);
}

void FirstWordPointer::BeginFade(float seconds) {
    _phase = Phase::Fading;
    _fade = 0;
    _fadeFor = seconds;
}

void FirstWordPointer::Update() {
    if (_phase == Phase::Done) return;
    if (_phase == Phase::Idle) {
        if (!ShouldStart() || Mivaro::GameSettings::Get().GetBool(SEEN_KEY)) {
            _waited = 0;
            return;
        }
        // The screen settles first (its swipe, the wheel's letters coming in).
        _waited += Engine::Time::unscaledDeltaTime();
        Engine::FrameRequest::Next();
        if (_waited < startDelay) return;
        Begin();
        return;  // the key or tap that got here is no interruption
    }
    // The player's first touch or key: the pointer steps aside at once.
    if (_phase == Phase::Tracing)
        for (const Engine::InputEvent& e : Engine::Input::Events())
            if (e.type == Engine::InputEvent::Type::PointerDown || e.type == Engine::InputEvent::Type::KeyDown ||
                e.type == Engine::InputEvent::Type::Text) {
                BeginFade(stopSeconds);
                break;
            }
    const float dt = Engine::Time::unscaledDeltaTime();
    Engine::FrameRequest::Next();
    if (_phase == Phase::Tracing) {
        _time += dt;
        // A short fade in on the first letter, then letter to letter, easing in and out.
        const float along = _time / secondsPerLetter;
        const int last = int(_points.size()) - 1;
        const int i = std::min(int(along), last);
        const float f = i >= last ? 0.0f : along - float(i);
        const float s = f * f * (3 - 2 * f);
        const Engine::Vector2 at = i >= last ? _points.back() : Engine::Vector2::Lerp(_points[size_t(i)], _points[size_t(i) + 1], s);
        Place(at, std::min(1.0f, _time / 0.2f));
        if (along >= float(last) + 0.5f) BeginFade(fadeSeconds);  // a moment on the last letter
        return;
    }
    // Fading.
    _fade += dt;
    Engine::Image* d = dot.Get();
    if (d) d->color = d->color.WithAlpha(std::max(0.0f, d->color.a * (1 - dt / std::max(0.01f, _fadeFor - _fade + dt))));
    if (_fade >= _fadeFor) {
        _phase = Phase::Done;
        if (d) d->gameObject()->SetActive(false);
    }
}

}  // namespace Pelloran
