#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "puzzle/ActiveLevel.h"
#include "puzzle/WordData.h"

namespace Pelloran {

// What the game controller asks of the views around it. The letter wheel, the selected-letters
// strip, the menu controller and the boards (puzzle_ui/WordBoard.h) derive from these.

class WordBoardView : public Engine::Component {
public:
    virtual void Initialize() {}
    virtual void Setup(const ActiveLevel& level) = 0;
    virtual void Clear() = 0;
    // The word was found.
    virtual void ShowWord(const WordData& wordData) = 0;
    // One letter of the word revealed by a hint.
    virtual void ShowLetterForHint(const WordData& wordData, int index) = 0;
    // The word was entered again.
    virtual void ShakeWord(const WordData& wordData) = 0;
    // The board is full: a short celebration on it, over within `seconds` (the level-complete
    // popup opens then).
    virtual void Celebrate(float seconds) { (void)seconds; }
    // The board's cells as a JSON array of {"row","col","state","letter","coin"}, for scripted
    // play; a board without cells reports an empty array.
    virtual std::string StateJson() const { return "[]"; }
    // (row, col) of a tapped cell.
    Engine::Event<int, int> OnWordBoardCellClicked;
};

class LetterWheelView : public Engine::Component {
public:
    virtual void Initialize() {}
    virtual void Setup(const ActiveLevel& level) = 0;
    // The finished word on release; the selection after each added letter.
    Engine::Event<const std::string&> OnWordSelected;
    Engine::Event<const std::string&> OnSelectedLettersUpdated;
};

class SelectedLettersView : public Engine::Component {
public:
    virtual void SetSelectedLetters(const std::string& selectedLetters, Engine::Color packColor) = 0;
    virtual void SetCorrect() = 0;
    virtual void SetWrong() = 0;
    virtual void SetAlreadyFound() = 0;
    // The letters fly to `animateTo` (the extra-words counter).
    virtual void SetExtraWord(Engine::RectTransform* animateTo) = 0;
};

class UIControllerView : public Engine::Component {
public:
    virtual void OnNewLevelStarted() {}
    virtual void UpdateUI() {}
    // Target-hint mode turned on or off.
    virtual void UpdatePlayerSelectingHint() {}
    // The hint buttons follow GameController::HintsAvailable (a level started, a board filled).
    virtual void UpdateHintButtons() {}
};

}  // namespace Pelloran
