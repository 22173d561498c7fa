#include "puzzle_ui/LetterWheel.h"

#include <algorithm>
#include <cctype>

#include "audio/SoundManager.h"
#include "dialogs/RootCanvas.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/Utf8.h"
#include "engine/ui/Image.h"
#include "puzzle_ui/Vector2Extension.h"
#include "screens/PopupManager.h"
#include "screens/ScreenManager.h"
#include "screens/UIAnimation.h"
#include "ui_style/Contrast.h"

namespace Pelloran {

using Engine::Vector2;

namespace {

// The characters of a UTF-8 string, one string per code point.
std::vector<std::string> SplitCharacters(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        const size_t len = Engine::Utf8::Decode(s, i).length;  // an invalid byte stands alone
        out.push_back(s.substr(i, len));
        // Stepping by the decoded length keeps a multi-byte character whole: "aé" with a two-byte
        // é is three bytes and gives two entries.
        i += len;
    }
    return out;
}

std::string AsciiLower(std::string s) {
    // The cast is needed because std::tolower is undefined for negative values, and bytes of
    // multi-byte characters may be negative as plain char. In the "C" locale only A to Z change,
    // so other characters must match exactly.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// ---- set-up ---------------------------------------------------------------------------------

void LetterWheel::Initialize() {
    // Setup calls this as well, so the guard keeps a second call from replacing the pool while its
    // letters are in use.
    if (_initialized) return;
    _initialized = true;
    Engine::Transform* container = ObjectPool::CreatePoolContainer(transform(), "pool_container");
    letterUIPool = ObjectPool(letterUIPrefab, POOL_INITIAL_SIZE, container);
}

void LetterWheel::Setup(const ActiveLevel& level) {
    // Has to come before the reset, which returns letters to the pool created here.
    if (!_initialized) Initialize();
    ResetLetterWheel();
    if (level.categoryInfo)
        if (UILine* line = uiLine.Get()) line->color = Style::LetterFill(level.categoryInfo->color);
    // Without level data the wheel stays empty, as the reset has already taken the old letters
    // away.
    if (!level.levelData) return;
    // Reading the letters parses the level file on first use.
    const std::string& letters = level.levelData->Letters();
    const std::vector<std::string> characters = SplitCharacters(letters);
    const std::optional<ScaleInfo> scaleInfo = GetScaleInfo(int(characters.size()));
    // Sized before the letters are placed, because the circle's radius is read from this
    // rectangle.
    if (scaleInfo)
        rectTransform()->SetSizeWithCurrentAnchors({scaleInfo->rectTransformSize, scaleInfo->rectTransformSize});
    const Engine::Color packColor = level.categoryInfo ? level.categoryInfo->color : Engine::Color::White();
    CreateLetters(letters, packColor, scaleInfo);
    // Placed directly rather than through Scramble(false), which a drag still in progress would
    // refuse and leave the new letters wherever the pool kept them.
    PlaceLetters(PickRandomPositionsForLetters());
}

// The list is emptied last: the selection must restore colours and bubbles, and
// StopLetterAnimations walks letterUIs to find what to stop.
void LetterWheel::ResetLetterWheel() {
    ClearSelectedLetters();
    StopLetterAnimations();
    letterUIPool.ReturnAllObjectsToPool();
    letterUIs.clear();
}

std::optional<ScaleInfo> LetterWheel::GetScaleInfo(int letterCount) const {
    for (const ScaleInfo& s : scaleInfos)
        if (s.letterCount == letterCount) return s;
    if (scaleInfos.empty()) return std::nullopt;
    // With rows for 3, 4 and 5 letters in that order, a level of 7 letters gets the row for 5, and
    // so does one of 2.
    return scaleInfos.back();
}

void LetterWheel::CreateLetters(const std::string& characters, Engine::Color packColor,
                                const std::optional<ScaleInfo>& scaleInfo) {
    const float scale = scaleInfo ? scaleInfo->letterScale : 1.0f;
    for (const std::string& character : SplitCharacters(characters)) {
        Engine::GameObject* g = letterUIPool.GetObject(true, transform());
        // Ends the loop instead of skipping a character, so letterUIs may be shorter than the text
        // but still matches its beginning. Positions are therefore counted by letterUIs.size().
        if (!g) break;
        LetterUI* letter = g->GetComponent<LetterUI>();
        if (!letter) {
            letterUIPool.ReturnObjectToPool(g);
            break;
        }
        // A pooled object may carry the look of an earlier level, so character, colours, bubble
        // and scale are all set again.
        letter->SetLetter(character);
        letter->SetTextColor(normalTextColor);
        letter->SetIndicatorColor(Style::LetterFill(packColor));
        letter->SetIndicatorVisible(false);
        g->transform()->SetLocalScale({scale, scale, 1});
        letterUIs.emplace_back(letter);
    }
}

std::vector<Vector2> LetterWheel::GetLetterPositions(int letterCount) const {
    std::vector<Vector2> positions;
    if (letterCount <= 0) return positions;
    const Engine::Rect r = rectTransform()->rect();
    // A rectangle of 600 by 400 gives radius 200. Four letters then stand at 0, 90, 180 and 270
    // degrees, the first at (0, 200).
    const float radius = std::min(r.width, r.height) / 2.0f;
    positions.reserve(size_t(letterCount));
    for (int i = 0; i < letterCount; ++i)
        positions.push_back(Vector2Extension::Rotate({0, 1}, float(i) * 360.0f / float(letterCount)) * radius);
    return positions;
}

// ---- shuffle --------------------------------------------------------------------------------

void LetterWheel::Scramble(bool animate) {
    // A keyboard selection counts as selecting too: its line would be left behind.
    if (state == State::Selecting || isAnimatingLetters || !selectedLetterUIs.empty()) return;
    // Picked while the letters still stand at their old places, since the choice depends on where
    // the first one is now.
    const std::vector<Vector2> positions = PickRandomPositionsForLetters();
    if (animate)
        AnimateLettersToPositions(positions);
    else
        PlaceLetters(positions);
}

// Element k of the result is the new place of letterUIs[k]. Swaps neither add nor drop a point, so
// two letters never share a slot.
std::vector<Vector2> LetterWheel::PickRandomPositionsForLetters() const {
    const int n = int(letterUIs.size());
    std::vector<Vector2> positions = GetLetterPositions(n);
    if (n < 2) return positions;  // one letter stays at the top
    // Ten swaps per letter, so 50 for five letters; a slot swapped with itself does no harm. The
    // indices rely on Range leaving out its upper end, since n is past the last slot.
    for (int k = 0; k < 10 * n; ++k) {
        const int i = Engine::Random::Range(0, n);
        const int j = Engine::Random::Range(0, n);
        Swap(positions, i, j);
    }
    // The first letter always moves, so a shuffle is never seen to do nothing.
    if (const LetterUI* first = letterUIs[0].Get();
        first && Vector2::Distance(positions[0], LetterPosition(first)) < 1.0f)
        Swap(positions, 0, Engine::Random::Range(1, n));
    return positions;
}

void LetterWheel::Swap(std::vector<Vector2>& letterPositions, int index1, int index2) {
    std::swap(letterPositions[size_t(index1)], letterPositions[size_t(index2)]);
}

void LetterWheel::AnimateLettersToPositions(const std::vector<Vector2>& letterPositions) {
    // Must come first: it also clears the flag and the targets, which the next lines set for the
    // new shuffle.
    StopLetterAnimations();
    isAnimatingLetters = true;
    // Kept so that FinishShuffle can land the letters if the wheel is disabled before the routine
    // ends.
    _shuffleTargets = letterPositions;
    for (size_t k = 0; k < letterUIs.size() && k < letterPositions.size(); ++k) {
        LetterUI* letter = letterUIs[k].Get();
        if (!letter) continue;
        Engine::RectTransform* rt = letter->rect();
        // The target is given as an anchoredPosition, which counts from the letter's anchors, so
        // only the difference is taken in wheel coordinates: a letter at (0, 200) bound for (200,
        // 0) gets its present anchoredPosition plus (200, -200).
        const Vector2 target = rt->anchoredPosition + (letterPositions[k] - LetterPosition(letter));
        if (UIAnimation* x = UIAnimation::PositionX(rt, target.x, SHUFFLE_DURATION)) {
            x->style = UIAnimation::Style::EaseOut;
            x->Play();
        }
        if (UIAnimation* y = UIAnimation::PositionY(rt, target.y, SHUFFLE_DURATION)) {
            y->style = UIAnimation::Style::EaseOut;
            y->Play();
        }
    }
    _shuffleRoutine = StartRoutine(ShuffleRoutine());
}

Engine::Routine LetterWheel::ShuffleRoutine() {
    // Waits as long as the letters' animations are set to take instead of asking them. Until the
    // flag drops, drags and typing select nothing and Scramble is refused.
    co_await Engine::WaitForSeconds(SHUFFLE_DURATION);
    _shuffleRoutine = {};
    _shuffleTargets.clear();
    isAnimatingLetters = false;
}

void LetterWheel::PlaceLetters(const std::vector<Vector2>& letterPositions) {
    // Stopped before placing, or a running animation would carry the letters off again.
    StopLetterAnimations();
    for (size_t k = 0; k < letterUIs.size() && k < letterPositions.size(); ++k)
        if (LetterUI* letter = letterUIs[k].Get()) SetLetterPosition(letter, letterPositions[k]);
}

void LetterWheel::StopLetterAnimations() {
    if (_shuffleRoutine) StopRoutine(_shuffleRoutine);
    _shuffleRoutine = {};
    _shuffleTargets.clear();
    // A stopped routine never reaches its own reset, so the flag has to fall here or the wheel
    // would refuse input from then on.
    isAnimatingLetters = false;
    for (auto& r : letterUIs) {
        LetterUI* letter = r.Get();
        if (!letter) continue;
        for (auto type : {UIAnimation::Type::PositionX, UIAnimation::Type::PositionY})
            if (UIAnimation* a = UIAnimation::GetAnimation(letter->gameObject(), type)) a->Stop();
    }
}

void LetterWheel::FinishShuffle() {
    if (!isAnimatingLetters) return;
    // The wheel went away mid-shuffle: its routine is gone, so land the letters now.
    std::vector<Vector2> targets = std::move(_shuffleTargets);
    // The targets were moved to a local first because PlaceLetters clears _shuffleTargets before
    // it reads its argument; passing the member itself would leave nothing to place.
    PlaceLetters(targets);
}

void LetterWheel::SetLetterPosition(LetterUI* letterUI, Vector2 position) {
    Engine::RectTransform* rt = letterUI->rect();
    // Adds the difference instead of assigning the position, as anchoredPosition is not measured
    // from the wheel's pivot.
    rt->anchoredPosition += position - LetterPosition(letterUI);
}

// ---- selection ------------------------------------------------------------------------------

void LetterWheel::OnInitializePotentialDrag(Engine::PointerEventData& eventData) {
    // Every move after the press counts: a letter next to the pressed one is close by.
    eventData.useDragThreshold = false;
}

void LetterWheel::OnPointerDown(Engine::PointerEventData& eventData) {
    // One finger draws a word; others are ignored until it lifts.
    if (state == State::Selecting && eventData.pointerId != _activePointerId) return;
    state = State::Selecting;
    _activePointerId = eventData.pointerId;
    // The press itself can select a letter, by the same path as a move. Letters already chosen on
    // the keyboard are not cleared, so the drag goes on from them.
    UpdateDrag(eventData.position);
}

void LetterWheel::OnDrag(Engine::PointerEventData& eventData) {
    if (state != State::Selecting || eventData.pointerId != _activePointerId) return;
    UpdateDrag(eventData.position);
}

void LetterWheel::OnPointerUp(Engine::PointerEventData& eventData) {
    if (state == State::Selecting && eventData.pointerId != _activePointerId) return;
    state = State::Idle;
    _activePointerId = -1;
    const std::string word = GetSelectedWord();
    // Raised before the clear, so handlers can still read the selected letters, while state is
    // already Idle. A Scramble called from a handler is refused, because the selection still
    // stands.
    if (!word.empty()) OnWordSelected.Invoke(word);
    ClearSelectedLetters();
}

void LetterWheel::UpdateDrag(Vector2 screenPosition) {
    // A press during a shuffle selects nothing but still sets the state to Selecting, so the first
    // move after the letters land goes on as a normal drag.
    if (isAnimatingLetters) return;
    const Vector2 p = ScreenToLocal(screenPosition);
    // Letters come before the line, so that the tail starts from a letter reached by this very
    // move.
    UpdateSelectedLetters(p);
    if (lineFollowsFinger) UpdateLine(p);
}

void LetterWheel::UpdateSelectedLetters(Vector2 localPosition) {
    // A copy: the handlers raised for each letter may change the wheel.
    const std::vector<Engine::Ref<LetterUI>> letters = letterUIs;
    for (const auto& r : letters) {
        LetterUI* letter = r.Get();
        if (!letter || IsSelected(letter)) continue;
        // With a threshold of 90, a finger at (60, 150) is about 78 from a letter at (0, 200) and
        // selects it. Only this point is tested, not the path since the last move; if several
        // letters are in range, they are added in wheel order.
        if (Vector2::Distance(LetterPosition(letter), localPosition) <= selectThreshold) AddSelectedLetter(letter);
    }
}

void LetterWheel::AddSelectedLetter(LetterUI* letterUI) {
    // Each letter counts once per word, so dragging back over a chosen one leaves the selection as
    // it is.
    if (!letterUI || IsSelected(letterUI)) return;
    selectedLetterUIs.emplace_back(letterUI);
    letterUI->SetTextColor(selectedTextColor);
    letterUI->SetIndicatorVisible(true);
    // Joins the chosen letters only; in a drag, UpdateDrag may draw the line again with its tail
    // to the finger.
    UpdateLine();
    OnSelectedLettersUpdated.Invoke(GetSelectedWord());
    PlayLetterSelectedSound();
}

void LetterWheel::PlayLetterSelectedSound() {
    if (Quarnell::SoundManager* sounds = Quarnell::SoundManager::Instance()) sounds->Play(Mivaro::SoundId::LetterSelected);
}

void LetterWheel::UpdateLine() { SetLinePoints(GetSelectedLetterUIPositions()); }

void LetterWheel::UpdateLine(Vector2 lastPosition) {
    std::vector<Vector2> points = GetSelectedLetterUIPositions();
    // No tail is drawn while the finger is within the threshold of the last letter, nor while
    // nothing is selected.
    if (!points.empty() && Vector2::Distance(lastPosition, points.back()) > selectThreshold) {
        const size_t n = points.size();
        Vector2 arriving{};
        // With a single letter this stays zero, so the dot product in TailPoints is 0 and the tail
        // is straight.
        if (n >= 2) arriving = (points[n - 1] - points[n - 2]).Normalized();
        for (const Vector2& q : TailPoints(points.back(), lastPosition, arriving, tailCurveSamples)) points.push_back(q);
    }
    SetLinePoints(points);
}

std::vector<Vector2> LetterWheel::TailPoints(Vector2 from, Vector2 to, Vector2 arriving, int samples) {
    const Vector2 toFinger = to - from;
    const float length = toFinger.Magnitude();
    // Straight when asked, from a single letter, or when the finger is behind the arriving line
    // (a curve would loop back over it).
    if (samples < 2 || length <= 0 || Vector2::Dot(arriving, toFinger) <= 0) return {to};
    // A quadratic bend: its control point a third of the way out along the arriving direction.
    const Vector2 control = from + arriving * (length / 3);
    std::vector<Vector2> out;
    out.reserve(size_t(samples));
    // Starts at 1 because the line already ends in `from`. For from (0, 0), to (90, 120) and
    // arriving (1, 0), the length is 150 and the control point (50, 0); two samples give (47.5,
    // 30) and (90, 120).
    for (int k = 1; k <= samples; ++k) {
        const float t = float(k) / float(samples);
        const float u = 1 - t;
        out.push_back(from * (u * u) + control * (2 * u * t) + to * (t * t));
    }
    out.back() = to;
    return out;
}

void LetterWheel::SetLinePoints(const std::vector<Vector2>& points) {
    UILine* line = uiLine.Get();
    if (!line) return;
    // The line may sit anywhere under the wheel: hand it the points in its own space.
    Engine::RectTransform* wheel = rectTransform();
    std::vector<Vector2> linePoints;
    linePoints.reserve(points.size());
    for (const Vector2& p : points) linePoints.push_back(line->transform()->InverseTransformPoint(wheel->TransformPoint(p)));
    // An empty list is handed on too: that is how a cleared selection takes its line away.
    line->SetPoints(linePoints);
}

std::vector<Vector2> LetterWheel::GetSelectedLetterUIPositions() const {
    std::vector<Vector2> positions;
    positions.reserve(selectedLetterUIs.size());
    // Empty references are skipped here just as in GetSelectedWord, so the line and the word cover
    // the same letters.
    for (const auto& r : selectedLetterUIs)
        if (const LetterUI* letter = r.Get()) positions.push_back(LetterPosition(letter));
    return positions;
}

std::string LetterWheel::GetSelectedWord() const {
    std::string word;
    for (const auto& r : selectedLetterUIs)
        if (const LetterUI* letter = r.Get()) word += letter->Letter();
    return word;
}

// Undoes the look only; the callers take the letter out of selectedLetterUIs themselves.
void LetterWheel::DeselectLetter(LetterUI* letterUI) {
    if (!letterUI) return;
    letterUI->SetTextColor(normalTextColor);
    letterUI->SetIndicatorVisible(false);
}

// Raises no event. Escape reports the empty word itself, while a release or Return has already
// handed its word on.
void LetterWheel::ClearSelectedLetters() {
    for (const auto& r : selectedLetterUIs) DeselectLetter(r.Get());
    selectedLetterUIs.clear();
    UpdateLine();
}

Vector2 LetterWheel::LetterPosition(const LetterUI* letterUI) const {
    // Goes through world space, so the result does not depend on the letter's anchors.
    const Engine::Vector3 world = letterUI->transform()->position();
    return rectTransform()->InverseTransformPoint({world.x, world.y});
}

bool LetterWheel::IsSelected(const LetterUI* letterUI) const {
    // Compares objects, not characters, so two equal letters on the wheel can each be used once.
    return std::any_of(selectedLetterUIs.begin(), selectedLetterUIs.end(),
                       [letterUI](const Engine::Ref<LetterUI>& r) { return r.Get() == letterUI; });
}

Vector2 LetterWheel::ScreenToLocal(Vector2 screenPosition) const {
    // Canvas space is the UI's world space.
    return rectTransform()->InverseTransformPoint(screenPosition);
}

// ---- keyboard -------------------------------------------------------------------------------

void LetterWheel::OnEnable() {
    // Keys are read with the frame's input, before any Update, so Escape is marked used before
    // the back key looks at it.
    if (Engine::Application* app = Engine::Application::Current()) {
        _inputApp = app;
        _inputListener = app->onInput.AddListener(this, [this] { HandleKeyboard(); });
    }
}

void LetterWheel::OnDisable() {
    // The listener is removed only from the application it was added to, and only while that one
    // is still current; otherwise the kept pointer is not followed.
    if (_inputApp && Engine::Application::Current() == _inputApp) _inputApp->onInput.RemoveListener(_inputListener);
    _inputApp = nullptr;
    _inputListener = 0;
    FinishShuffle();
    // A drag cut short by the wheel going away hands no word on.
    state = State::Idle;
    _activePointerId = -1;
    ClearSelectedLetters();
}

bool LetterWheel::KeyboardReachesWheel() const {
    if (!isActiveAndEnabled() || !Engine::CanvasGroup::InheritedInteractable(gameObject())) return false;
    // An open popup or dialog has the keys, wherever it is drawn.
    if (Quarnell::PopupManager* popups = Quarnell::PopupManager::Instance(); popups && popups->TopPopup()) return false;
    if (Mivaro::RootCanvas* host = Mivaro::RootCanvas::Instance(); host && host->TakesKeys()) return false;
    // Something drawn over the wheel (a popup, its blocker) takes the keys away from it.
    const Engine::Vector3 centre = transform()->position();
    Engine::GameObject* top = Engine::EventSystem::Get().Raycast({centre.x, centre.y});
    // Just the point at the wheel's own position is probed. No hit, the wheel itself or something
    // below it leaves the keys to the wheel.
    return !top || top == gameObject() || top->transform()->IsChildOf(transform());
}

bool LetterWheel::ScreenFocusShown() const {
    const Quarnell::ScreenManager* screens = Quarnell::ScreenManager::Instance();
    return screens && screens->FocusRingShown();
}

void LetterWheel::HandleKeyboard() {
    if (state == State::Selecting) return;
    const std::vector<Engine::InputEvent> events = Engine::Input::Events();
    bool relevant = false;
    for (const auto& e : events)
        relevant = relevant || e.type == Engine::InputEvent::Type::Text || e.type == Engine::InputEvent::Type::KeyDown;
    if (!relevant || !KeyboardReachesWheel()) return;
    for (const auto& e : events) {
        // A handler raised below may have taken the wheel away, or a press may have begun.
        if (!isActiveAndEnabled() || state == State::Selecting) return;
        if (e.type == Engine::InputEvent::Type::Text) {
            for (const std::string& c : SplitCharacters(e.text)) TypeLetter(c);
        } else if (e.type == Engine::InputEvent::Type::KeyDown) {
            // Taken already this frame (Enter that pressed a popup's button and closed it).
            if (Engine::Input::KeyUsed(e.key)) continue;
            // Keys with Control or Alt are the game's (quit, mute, full screen), never the wheel's.
            if (e.ctrl || e.alt) continue;
            // While the screen's focus ring shows, Enter and Space press the button it shows.
            if ((e.key == Engine::Key::Return || e.key == Engine::Key::Space) && ScreenFocusShown()) continue;
            if (e.key == Engine::Key::Backspace) {
                RemoveLastSelectedLetter();
            } else if (e.key == Engine::Key::Return) {
                SubmitSelection();
            } else if (e.key == Engine::Key::Escape) {
                if (!selectedLetterUIs.empty()) {
                    ClearSelectedLetters();
                    OnSelectedLettersUpdated.Invoke(std::string());
                    Engine::Input::UseKey(Engine::Key::Escape);
                }
            } else if (e.key == Engine::Key::Space) {
                Scramble();
            }
        }
    }
}

void LetterWheel::TypeLetter(const std::string& character) {
    // Space shuffles through its KeyDown, so the text that comes with it is dropped here.
    if (isAnimatingLetters || character.empty() || character == " ") return;
    const std::string wanted = AsciiLower(character);
    for (const auto& r : letterUIs) {
        LetterUI* letter = r.Get();
        // Passing over chosen letters lets a repeated character reach the next one: with A, B, A
        // on the wheel, typing "aa" takes the first and the third letter, and another "a" finds
        // none and is ignored.
        if (!letter || IsSelected(letter)) continue;
        if (AsciiLower(letter->Letter()) == wanted) {
            AddSelectedLetter(letter);
            return;
        }
    }
}

void LetterWheel::RemoveLastSelectedLetter() {
    if (selectedLetterUIs.empty()) return;
    LetterUI* last = selectedLetterUIs.back().Get();
    selectedLetterUIs.pop_back();
    DeselectLetter(last);
    // The line and the word are rebuilt from the list, so the letter must be out of it by now.
    // Removing the only letter reports an empty word.
    UpdateLine();
    OnSelectedLettersUpdated.Invoke(GetSelectedWord());
}

void LetterWheel::SubmitSelection() {
    const std::string word = GetSelectedWord();
    // Same order as in OnPointerUp: handlers run while the letters are still selected, and an
    // empty selection hands nothing on.
    if (!word.empty()) OnWordSelected.Invoke(word);
    ClearSelectedLetters();
}

}  // namespace Pelloran
