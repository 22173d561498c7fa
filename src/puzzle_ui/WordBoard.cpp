/*
 * Reveals words and hinted letters on a puzzle board by moving cells from Blank to Hint or Found,
 * with animations, coin credits, keyboard stops and a JSON report following from those states. A
 * reveal looks up the word's cells, notes coins on those still blank, then calls
 * SetWordBoardState, which applies the final look before AnimateCell plays the way there. A shake
 * and its glow are two routines over cell lists kept in the board, so StopShake can cut both short
 * and restore the cells. ResetCell has to run before a cell is reused.
 */
#include "puzzle_ui/WordBoard.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Accessibility.h"
#include "engine/Scene.h"
#include "engine/SceneSingleton.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "puzzle_ui/BoardCelebration.h"
#include "puzzle/GameController.h"
#include "puzzle/LevelSaveData.h"
#include "screens/UIAnimation.h"

namespace Pelloran {

using CellState = WordBoardCell::State;

// ---- WordBoardCell ----------------------------------------------------------------------------

void WordBoardCell::Awake() {
    // The listener goes through OnClick, which reads OnCellClicked at the time of the click, so
    // ResetCell can replace that callback without binding the button again.
    if (auto* button = GetComponent<Engine::Button>()) button->onClick.AddListener(this, [this] { OnClick(); });
}

// Applies the whole look at once and accepts any change, also back to Blank. The rule that a found
// cell stays found is kept by WordBoard::SetWordBoardState, not here.
void WordBoardCell::SetState(CellState state) {
    CurrentState = state;
    if (Engine::Image* bg = letterBackground.Get()) bg->gameObject()->SetActive(state == CellState::Found);
    if (Engine::Text* t = letterText.Get()) {
        const Engine::Color c = state == CellState::Found ? foundTextColor : normalTextColor;
        // A blank cell is hidden by alpha alone. The text keeps its letter, which is why Letter()
        // can answer for a hidden cell.
        t->color = c.WithAlpha(state == CellState::Blank ? 0.0f : 1.0f);
    }
    // HasCoin stays true after the marker is hidden, so it doesn't say that the coin is still to
    // be had. The board's reveals also test for Blank before they pay.
    if (state != CellState::Blank && HasCoin)
        if (Engine::GameObject* coin = coinObject.Get()) coin->SetActive(false);
}

void WordBoardCell::SetHasCoin(bool hasCoin) {
    HasCoin = hasCoin;
    // The state counts too: a coin given to a cell that is already hinted or found shows no
    // marker.
    if (Engine::GameObject* coin = coinObject.Get()) coin->SetActive(hasCoin && CurrentState == CellState::Blank);
}

bool WordBoardCell::IsCoinMarkerShown() const {
    const Engine::GameObject* coin = coinObject.Get();
    return coin && coin->activeSelf();
}

void WordBoardCell::SetLetter(const std::string& letter) {
    if (Engine::Text* t = letterText.Get()) t->SetText(letter);
}

std::string WordBoardCell::Letter() const {
    const Engine::Text* t = letterText.Get();
    return t ? t->text : std::string();
}

void WordBoardCell::SetBackgroundColor(Engine::Color color) {
    // The plain colour is kept apart from the image's colour because SetGlow mixes from it every
    // time. Mixing from the image would add up frame after frame until the fill was white.
    _backgroundColor = color;
    _glow = 0;
    if (Engine::Image* bg = letterBackground.Get()) bg->color = color;
}

void WordBoardCell::SetGlow(float amount) {
    _glow = amount;
    Engine::Image* bg = letterBackground.Get();
    if (!bg) return;
    const Engine::Color& c = _backgroundColor;
    // Each channel covers the share `amount` of its way to white: at 0.35 a channel of 0.2 becomes
    // 0.2 + 0.8 * 0.35 = 0.48. Alpha comes from the image itself, not from the stored colour.
    bg->color = {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, bg->color.a};
}

void WordBoardCell::OnClick() { Engine::Invoke(OnCellClicked, Row, Col); }

const char* StateName(CellState state) {
    switch (state) {
        case CellState::Blank: return "blank";
        case CellState::Hint: return "hinted";
        case CellState::Found: return "revealed";
    }
    // Reached only by a value outside the enum.
    return "blank";
}

// ---- CoinDisplay ------------------------------------------------------------------------------

CoinDisplay* CoinDisplay::Instance() { return Engine::SceneSingleton<CoinDisplay>::Instance(); }

// A subclass that overrides Awake or OnDestroy has to call the base version, or this registration
// is skipped.
void CoinDisplay::Awake() { Engine::SceneSingleton<CoinDisplay>::Register(this); }

void CoinDisplay::OnDestroy() { Engine::SceneSingleton<CoinDisplay>::Unregister(this); }

// ---- WordBoard: reveals -----------------------------------------------------------------------

std::vector<WordBoardCell*> WordBoard::GetWordGridCells(const WordData&) { return {}; }

void WordBoard::ShowWord(const WordData& wordData) { ShowWord(wordData, true, true); }

void WordBoard::ShowLetterForHint(const WordData& wordData, int index) { ShowLetterForHint(wordData, index, true, true); }

void WordBoard::ShakeWord(const WordData& wordData) {
    // A shake still running (this word or another) ends first, so no cell is left displaced.
    StopShake();
    _shake = StartRoutine(ShakeWordOnBoard(wordData));
    // The list is filled before the glow routine starts, since the routine takes its cells from
    // there.
    for (WordBoardCell* c : GetWordGridCells(wordData)) _glowCells.emplace_back(c);
    _glow = StartRoutine(GlowWordOnBoard());
}

Engine::Routine WordBoard::GlowWordOnBoard() {
    // Up and back down once over the shake's time: a soft swell, no flash.
    const float length = SHAKE_STEP_TIME * float(SHAKE_STEPS);
    float t = 0;
    while (t < length) {
        co_await Engine::NextFrame();
        t = std::min(length, t + Engine::Time::deltaTime());
        // Half a sine wave: with a length of 5 * 0.05 = 0.25 s the glow peaks at SHAKE_GLOW after
        // 0.125 s. The clamp above makes the last pass land on t == length, where a plain 0 is set
        // in place of the sine's rounding residue.
        const float amount = SHAKE_GLOW * std::sin(3.14159265f * t / length);
        for (const auto& r : _glowCells)
            if (WordBoardCell* c = r.Get()) c->SetGlow(t >= length ? 0 : amount);
    }
    _glowCells.clear();
    _glow = {};
}

void WordBoard::Celebrate(float seconds) {
    BoardCelebration* celebration = GetComponent<BoardCelebration>();
    // The component is added on first use and found again by later calls. IsCelebrating reports
    // false until then.
    if (!celebration) celebration = gameObject()->AddComponent<BoardCelebration>();
    celebration->Play(AllCells(), seconds);
}

bool WordBoard::IsCelebrating() const {
    const BoardCelebration* celebration = GetComponent<BoardCelebration>();
    return celebration && celebration->Playing();
}

void WordBoard::ShowFoundWords(const ActiveLevel& level) {
    if (!level.levelData || !level.levelSaveData) return;
    const LevelSaveData& save = *level.levelSaveData;
    for (const WordData& word : level.levelData->Words()) {
        // A found word shows all its letters, so its hint record is not needed. The order of words
        // doesn't matter where they share a cell: a hint can't lower a found cell, and a found
        // word raises a hinted one.
        if (std::find(save.foundWords.begin(), save.foundWords.end(), word.Word) != save.foundWords.end()) {
            ShowWord(word, false, false);
            continue;
        }
        auto it = save.hintIndicesUsed.find(word.Word);
        if (it == save.hintIndicesUsed.end()) continue;
        for (size_t i = 0; i < it->second.size(); ++i)
            if (it->second[i]) ShowLetterForHint(word, int(i), false, false);
    }
}

void WordBoard::ShowWord(const WordData& wordData, bool animate, bool awardCoins) {
    std::vector<WordBoardCell*> cells = GetWordGridCells(wordData);
    std::vector<Engine::RectTransform*> coins;
    for (size_t i = 0; i < cells.size(); ++i) {
        WordBoardCell* cell = cells[i];
        if (!cell) continue;
        // Tested before the state changes below, which would make the cell look collected. A
        // shared cell that another word or a hint has already opened therefore pays nothing.
        if (awardCoins && cell->HasCoin && cell->CurrentState == CellState::Blank)
            if (Engine::GameObject* coin = cell->coinObject.Get()) coins.push_back(coin->rectTransform());
        // The delay grows along the word: at 0.01 s per cell the third letter starts 0.02 s after
        // the first. A missing cell still uses up its turn.
        SetWordBoardState(cell, CellState::Found, animate, delayBetweenCells * float(i));
    }
    // Showing the same word twice adds its first cell twice, which is harmless because the list is
    // only searched for membership.
    if (!cells.empty() && cells.front()) _wordStarts.emplace_back(cells.front());
    // Has to follow the loop, because target mode picks its stops by the cells' new states.
    UpdateFocusStops();
    if (!coins.empty()) AwardCoins(coins);
}

void WordBoard::SetTargetFocus(bool targetMode) {
    _targetFocus = targetMode;
    UpdateFocusStops();
}

// Recomputes every cell's stop from scratch, so it can be called after any change of state or
// mode. Entries whose cell is gone are dropped first.
void WordBoard::UpdateFocusStops() {
    std::erase_if(_wordStarts, [](const Engine::Ref<WordBoardCell>& r) { return !r; });
    for (WordBoardCell* cell : AllCells()) {
        auto* button = cell ? cell->GetComponent<Engine::Button>() : nullptr;
        if (!button) continue;
        const bool start = std::any_of(_wordStarts.begin(), _wordStarts.end(),
                                       [cell](const Engine::Ref<WordBoardCell>& r) { return r.Get() == cell; });
        button->focusable = _targetFocus ? cell->CurrentState == CellState::Blank : start;
    }
}

void WordBoard::ShowLetterForHint(const WordData& wordData, int index, bool animate, bool awardCoins) {
    std::vector<WordBoardCell*> cells = GetWordGridCells(wordData);
    // An index outside the word, or a word that is not on this board, is ignored before any coin
    // is paid.
    if (index < 0 || size_t(index) >= cells.size() || !cells[size_t(index)]) return;
    WordBoardCell* cell = cells[size_t(index)];
    // The coin is credited whether or not a coin display is there to show it: the hint hides the
    // marker, so a coin skipped here could never be collected later.
    if (awardCoins && cell->HasCoin && cell->CurrentState == CellState::Blank)
        if (Engine::GameObject* coin = cell->coinObject.Get()) AwardCoins({coin->rectTransform()});
    SetWordBoardState(cell, CellState::Hint, animate, 0);
    UpdateFocusStops();
}

void WordBoard::SetWordBoardState(WordBoardCell* cell, CellState state, bool animate, float startDelay) {
    // Found is final here. A hint on a crossing cell that another word has already revealed
    // neither changes nor animates it.
    if (!cell || cell->CurrentState == CellState::Found) return;
    const CellState old = cell->CurrentState;
    // The final look is set first, so a cell that isn't animated is already right, and the fades
    // can read their target colours from it.
    cell->SetState(state);
    if (animateInCells && animate) AnimateCell(cell, old, state, startDelay);
}

// Plays only what changes between the two states. A hinted letter is already visible, so finding
// its word fades in the fill and shifts the text colour without fading or scaling the letter
// again. Other pairs, such as Hint to Hint, play nothing.
void WordBoard::AnimateCell(WordBoardCell* cell, CellState fromState, CellState toState, float startDelay) {
    if (fromState == CellState::Blank && toState == CellState::Found) {
        FadeInLetterText(cell, startDelay);
        FadeInLetterBackground(cell, startDelay);
        ScaleLetterText(cell, startDelay);
    } else if (fromState == CellState::Blank && toState == CellState::Hint) {
        FadeInLetterText(cell, startDelay);
        ScaleLetterText(cell, startDelay);
    } else if (fromState == CellState::Hint && toState == CellState::Found) {
        FadeInLetterBackground(cell, startDelay);
        FadeLetterTextColor(cell, startDelay);
    }
}

void WordBoard::FadeInLetterText(WordBoardCell* cell, float startDelay) {
    Engine::Text* t = cell->letterText.Get();
    if (!t) return;
    // SetState has already given the text the colour of its new state, so only the alpha has to
    // run, from 0 to 1.
    const Engine::Color c = t->color;
    SetupAndPlay(UIAnimation::Color(t, c.WithAlpha(0), c.WithAlpha(1), animationDuration), startDelay);
}

void WordBoard::FadeInLetterBackground(WordBoardCell* cell, float startDelay) {
    Engine::Image* bg = cell->letterBackground.Get();
    if (!bg) return;
    const Engine::Color c = bg->color;
    SetupAndPlay(UIAnimation::Color(bg, c.WithAlpha(0), c.WithAlpha(1), animationDuration), startDelay);
}

void WordBoard::FadeLetterTextColor(WordBoardCell* cell, float startDelay) {
    Engine::Text* t = cell->letterText.Get();
    if (!t) return;
    SetupAndPlay(UIAnimation::Color(t, cell->normalTextColor, cell->foundTextColor, animationDuration), startDelay);
}

void WordBoard::ScaleLetterText(WordBoardCell* cell, float startDelay) {
    Engine::Text* t = cell->letterText.Get();
    if (!t) return;
    Engine::RectTransform* rt = t->rectTransform();
    SetupAndPlay(UIAnimation::ScaleX(rt, 0, 1, animationDuration), startDelay);
    SetupAndPlay(UIAnimation::ScaleY(rt, 0, 1, animationDuration), startDelay);
}

void WordBoard::SetupAndPlay(UIAnimation* animation, float startDelay) {
    if (!animation) return;
    animation->style = UIAnimation::Style::Custom;
    animation->animationCurve = animationCurve;
    animation->startDelay = startDelay;
    // A staggered letter stays invisible until its turn.
    animation->startOnFirstFrame = true;
    animation->Play();
}

void WordBoard::AwardCoins(const std::vector<Engine::RectTransform*>& coinRects) {
    GameController* gc = GameController::Instance();
    if (!gc || coinRects.empty()) return;
    // The balance is read on both sides of the credit, so the display gets the controller's own
    // figures and not a sum worked out here. Without a display the coins are still credited.
    const int before = gc->Coins();
    gc->GiveCoins(int32_t(coinRects.size()), true);
    const int after = gc->Coins();
    if (CoinDisplay* display = CoinDisplay::Instance()) display->AnimateCoins(before, after, coinRects);
}

// ---- WordBoard: shake -------------------------------------------------------------------------

Engine::Routine WordBoard::ShakeWordOnBoard(WordData wordData) {
    // With reduced motion the word only brightens.
    if (Engine::Accessibility::ReducedMotion()) {
        _shake = {};
        co_return;
    }
    std::vector<WordBoardCell*> cells = GetWordGridCells(wordData);
    // Kept in the board and not in the routine, so that StopShake can reach the cells when the
    // shake is cut short.
    _shakenCells.assign(cells.begin(), cells.end());
    std::vector<float> offsets(cells.size(), 0.0f);
    // Cells move across the word's direction: sideways for a vertical word, up and down for a
    // horizontal one.
    const bool alongX = wordData.IsVerticalOnBoard;
    float direction = 1;
    for (int step = 0; step < SHAKE_STEPS; ++step) {
        for (size_t j = 0; j < _shakenCells.size(); ++j) {
            WordBoardCell* cell = _shakenCells[j].Get();
            if (!cell) continue;
            // Neighbours move in opposite directions and swap at each step; the last step leads
            // home. An even cell goes 0, 10, -10, 10, -10, 0, and an odd one mirrors it. The
            // positions are absolute, so a cell's place at rest has to be 0.
            const float to = step == SHAKE_STEPS - 1 ? 0.0f : (j % 2 == 0 ? 1.0f : -1.0f) * SHAKE_AMOUNT * direction;
            Engine::RectTransform* rt = cell->rect();
            UIAnimation* move = alongX ? UIAnimation::PositionX(rt, offsets[j], to, SHAKE_STEP_TIME)
                                       : UIAnimation::PositionY(rt, offsets[j], to, SHAKE_STEP_TIME);
            offsets[j] = to;
            if (move) move->Play();
        }
        direction = -direction;
        // Also waits after the last step, giving the move back to 0 its time before the cells are
        // forgotten.
        co_await Engine::WaitForSeconds(SHAKE_STEP_TIME);
    }
    _shakenCells.clear();
    _shake = {};
}

void WordBoard::StopShake() {
    // The routines are stopped before the cells are put back; otherwise a later step could move or
    // brighten them again.
    if (_shake) StopRoutine(_shake);
    _shake = {};
    if (_glow) StopRoutine(_glow);
    _glow = {};
    for (const auto& r : _glowCells)
        if (WordBoardCell* c = r.Get()) c->SetGlow(0);
    _glowCells.clear();
    for (auto& ref : _shakenCells) {
        WordBoardCell* cell = ref.Get();
        if (!cell) continue;
        // The shake uses only one axis, but which one isn't recorded, so both are stopped. This
        // comes before the position is reset, as a move still running would overwrite it.
        for (auto type : {UIAnimation::Type::PositionX, UIAnimation::Type::PositionY})
            if (UIAnimation* a = UIAnimation::GetAnimation(cell->gameObject(), type)) a->Stop();
        cell->rect()->anchoredPosition = {0, 0};
    }
    _shakenCells.clear();
}

void WordBoard::OnDisable() {
    // Routines end with the object's deactivation; put the cells back before they would stay
    // displaced.
    StopShake();
}

// ---- WordBoard: cells -------------------------------------------------------------------------

void WordBoard::ResetCell(WordBoardCell* cell, int row, int col) {
    if (!cell) return;
    // A celebration still running gives the cells their own sizes back before they are reused.
    if (BoardCelebration* celebration = GetComponent<BoardCelebration>()) celebration->Stop();
    for (Engine::Component* part : {static_cast<Engine::Component*>(cell->letterText.Get()),
                                    static_cast<Engine::Component*>(cell->letterBackground.Get())})
        if (part) UIAnimation::DestroyAllAnimations(part->gameObject());
    // Animations go before the scale, position and state are reset, because one left running would
    // write over those values.
    UIAnimation::DestroyAllAnimations(cell->gameObject());
    // A letter whose scaling was cut off could otherwise stay shrunken, or at 0 and out of sight.
    if (Engine::Text* t = cell->letterText.Get()) t->transform()->SetLocalScale({1, 1, 1});
    cell->rect()->anchoredPosition = {0, 0};
    cell->Row = row;
    cell->Col = col;
    // Calls SetState directly, because SetWordBoardState would refuse to take a found cell back to
    // blank.
    cell->SetState(CellState::Blank);
    cell->SetHasCoin(false);
    // A reused cell starts as no stop of the keyboard's focus.
    if (auto* button = cell->GetComponent<Engine::Button>()) button->focusable = false;
    // Without this a reused cell would still count as the start of its former word and become a
    // keyboard stop at the next UpdateFocusStops.
    std::erase_if(_wordStarts, [cell](const Engine::Ref<WordBoardCell>& r) { return !r || r.Get() == cell; });
    // The callback holds a reference that can be tested, not a bare `this`, so a click that comes
    // after the board is gone does nothing.
    Engine::Ref<WordBoard> self(this);
    cell->OnCellClicked = [self](int r, int c) {
        if (WordBoard* board = self.Get()) board->OnWordBoardCellClicked.Invoke(r, c);
    };
}

// ---- state for scripted play ------------------------------------------------------------------

std::vector<BoardCellInfo> WordBoard::CellStates() const {
    std::vector<BoardCellInfo> out;
    for (WordBoardCell* cell : AllCells()) {
        BoardCellInfo info;
        info.row = cell->Row;
        info.col = cell->Col;
        info.state = StateName(cell->CurrentState);
        // A hidden letter is left empty, so the report doesn't give away the answer.
        if (cell->CurrentState != CellState::Blank) info.letter = cell->Letter();
        info.coin = cell->IsCoinMarkerShown();
        out.push_back(std::move(info));
    }
    return out;
}

std::string WordBoard::StateJson() const {
    // Starting from an explicit array makes a board without cells give "[]"; a default json value
    // would give "null".
    nlohmann::json cells = nlohmann::json::array();
    for (const BoardCellInfo& c : CellStates())
        cells.push_back({{"row", c.row}, {"col", c.col}, {"state", c.state}, {"letter", c.letter}, {"coin", c.coin}});
    return cells.dump();
}

}  // namespace Pelloran
