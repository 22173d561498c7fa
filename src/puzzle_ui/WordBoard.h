#pragma once
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "puzzle/ActiveLevel.h"
#include "puzzle/PuzzleViews.h"
#include "puzzle/WordData.h"

namespace Quarnell {
class UIAnimation;
}

namespace Pelloran {

// One letter cell of a board. Its look comes from the cell template (content/prefabs/WordBoardCellPrefab.cpp).
class WordBoardCell : public Engine::Component {
public:
    enum class State { Blank = 0, Hint = 1, Found = 2 };

    Engine::Ref<Engine::Text> letterText;
    // The task-coloured fill, shown only once the word is found.
    Engine::Ref<Engine::Image> letterBackground;
    // Shown while the cell carries a coin that nobody has collected.
    Engine::Ref<Engine::GameObject> coinObject;
    Engine::Color normalTextColor = Engine::Color::White();  // while hinted
    Engine::Color foundTextColor = Engine::Color::White();

    // Grid: board row and column; list: word index and letter index.
    int Row = 0;
    int Col = 0;
    bool HasCoin = false;
    State CurrentState = State::Blank;
    Engine::Action<int, int> OnCellClicked;

    void SetState(State state);
    // Gives or takes the coin; the marker shows while the cell has one and is still blank.
    void SetHasCoin(bool hasCoin);
    void SetLetter(const std::string& letter);
    // The letter the cell holds (also while hidden).
    std::string Letter() const;
    void SetBackgroundColor(Engine::Color color);
    // Lifts the fill toward white by `amount` (0: its own colour), keeping its opacity.
    void SetGlow(float amount);
    float Glow() const { return _glow; }
    // Raises OnCellClicked with (Row, Col); bound to the Button on the cell's object.
    void OnClick();

    Engine::RectTransform* rect() const { return gameObject()->rectTransform(); }
    bool IsCoinMarkerShown() const;

protected:
    void Awake() override;

private:
    Engine::Color _backgroundColor = Engine::Color::White();
    float _glow = 0;
};

// What a board reports of one cell, for scripted play and tests.
struct BoardCellInfo {
    int row = 0;
    int col = 0;
    std::string state;   // "blank", "hinted" or "revealed"
    std::string letter;  // the letter shown; empty while hidden
    bool coin = false;   // the coin marker is shown
};

const char* StateName(WordBoardCell::State state);

// The coin display of the word screen: told after the board has credited coins so it can show
// them arriving. The board finds it as a scene singleton.
class CoinDisplay : public Engine::Component {
public:
    // The display recorded on creation, else the first one in the loaded scenes (or nullptr).
    static CoinDisplay* Instance();
    // `coins` are the collected coin markers, where the flight starts.
    virtual void AnimateCoins(int fromBalance, int toBalance, const std::vector<Engine::RectTransform*>& coins) = 0;

protected:
    void Awake() override;
    void OnDestroy() override;
};

// The common part of the grid and list boards: revealing found words and hinted letters (with
// their animations), collecting coin cells, shaking a word entered again, restoring progress.
// Every cell's click raises OnWordBoardCellClicked.
class WordBoard : public WordBoardView {
public:
    bool animateInCells = true;
    float animationDuration = 0.5f;
    float delayBetweenCells = 0.01f;
    // Easing of the cell animations; an ease-out by default.
    Engine::AnimationCurve animationCurve{Engine::Keyframe(0, 0, 2, 2), Engine::Keyframe(1, 1, 0, 0)};

    // Shake: cells move by SHAKE_AMOUNT, SHAKE_STEPS moves of SHAKE_STEP_TIME seconds.
    static constexpr float SHAKE_AMOUNT = 10.0f;
    static constexpr float SHAKE_STEP_TIME = 0.05f;
    static constexpr int SHAKE_STEPS = 5;
    // A word entered again also brightens once, softly, while it shakes: this far toward white at
    // the top.
    static constexpr float SHAKE_GLOW = 0.35f;

    // The cells of a word in letter order (empty for a word not on this board).
    virtual std::vector<WordBoardCell*> GetWordGridCells(const WordData& wordData);
    // The word was found: animated, coins collected.
    void ShowWord(const WordData& wordData) override;
    // One letter revealed by a hint: animated, a coin on it collected.
    void ShowLetterForHint(const WordData& wordData, int index) override;
    // The word was entered again: its cells shake and brighten once.
    void ShakeWord(const WordData& wordData) override;
    // The board is full: its found cells pulse once and a few sparkles rise (BoardCelebration).
    void Celebrate(float seconds) override;
    bool IsCelebrating() const;

    // The keyboard's stops on the board: the first cell of each found word (Enter opens its
    // card), or, in target mode, every hidden cell (Enter reveals it).
    void SetTargetFocus(bool targetMode);
    void UpdateFocusStops();

    // Every cell on the board in board order (grid: row by row; list: word by word).
    virtual std::vector<WordBoardCell*> AllCells() const { return {}; }
    std::vector<BoardCellInfo> CellStates() const;
    // CellStates as a JSON array of {"row","col","state","letter","coin"}.
    std::string StateJson() const override;
    bool IsShaking() const { return bool(_shake); }
    // The board's rect (nullptr on a non-UI object).
    Engine::RectTransform* rectTransform() const { return gameObject()->rectTransform(); }

protected:
    void OnDisable() override;

    // Shows what the level's progress record holds, without animation or coins.
    void ShowFoundWords(const ActiveLevel& level);
    void ShowWord(const WordData& wordData, bool animate, bool awardCoins);
    void ShowLetterForHint(const WordData& wordData, int index, bool animate, bool awardCoins);
    Engine::Routine ShakeWordOnBoard(WordData wordData);
    Engine::Routine GlowWordOnBoard();
    void SetWordBoardState(WordBoardCell* cell, WordBoardCell::State state, bool animate, float startDelay);
    void AnimateCell(WordBoardCell* cell, WordBoardCell::State fromState, WordBoardCell::State toState, float startDelay);
    void FadeInLetterText(WordBoardCell* cell, float startDelay);
    void FadeInLetterBackground(WordBoardCell* cell, float startDelay);
    void FadeLetterTextColor(WordBoardCell* cell, float startDelay);
    void ScaleLetterText(WordBoardCell* cell, float startDelay);
    void SetupAndPlay(Quarnell::UIAnimation* animation, float startDelay);
    // Credits one coin per marker through the game controller, then shows them on the coin display.
    void AwardCoins(const std::vector<Engine::RectTransform*>& coinRects);

    // Prepares a cell taken from a pool: no animation left on it, unscaled letter, in place,
    // blank, no coin, clicks raising OnWordBoardCellClicked.
    void ResetCell(WordBoardCell* cell, int row, int col);
    // Ends a running shake and puts its cells back in place.
    void StopShake();

private:
    Engine::RoutineHandle _shake;
    Engine::RoutineHandle _glow;
    std::vector<Engine::Ref<WordBoardCell>> _shakenCells;
    std::vector<Engine::Ref<WordBoardCell>> _glowCells;
    std::vector<Engine::Ref<WordBoardCell>> _wordStarts;
    bool _targetFocus = false;
};

}  // namespace Pelloran
