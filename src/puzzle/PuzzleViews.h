#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "puzzle/ActiveLevel.h"
#include "puzzle/WordBoard.h"
#include "puzzle/WordData.h"

namespace Pelloran {

// What the game controller asks of the views around it. The letter wheel, the selected-letters
// strip and the menu controller derive from these; the boards from WordBoard (puzzle/WordBoard.h).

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
    virtual void UpdatePlayerSelectingHint() {}
};

}  // namespace Pelloran
