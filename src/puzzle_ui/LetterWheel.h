#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/ui/EventSystem.h"
#include "puzzle/PuzzleViews.h"
#include "puzzle_ui/LetterUI.h"
#include "puzzle_ui/ObjectPool.h"
#include "puzzle_ui/ScaleInfo.h"
#include "puzzle_ui/UILine.h"

namespace Pelloran {

// The input of words: the level's letters on a circle. Pressing on a letter and dragging over
// others selects them in order; a line joins the selection; on release the selected letters are
// handed on as a word. Coordinates are local to the wheel's rectangle (origin at its pivot, y up).
//
// On a keyboard: typing a letter selects the next unselected wheel letter showing it, BackSpace
// takes the last one back, Return hands the word on like a release, Escape drops the selection
// (and only then keeps the back key for itself), space shuffles. Keys are ignored during a drag.
class LetterWheel : public LetterWheelView,
                    public Engine::IInitializePotentialDragHandler,
                    public Engine::IPointerDownHandler,
                    public Engine::IDragHandler,
                    public Engine::IPointerUpHandler {
public:
    enum class State { Idle = 0, Selecting = 1 };

    static constexpr int POOL_INITIAL_SIZE = 3;
    static constexpr float SHUFFLE_DURATION = 0.35f;

    // ---- set on the template ----
    Engine::Ref<UILine> uiLine;
    Engine::Prefab letterUIPrefab;
    float selectThreshold = 90.0f;
    bool lineFollowsFinger = true;
    // Samples of the tail's bend toward the finger (0: a straight tail). Between chosen letters
    // the line is always straight.
    int tailCurveSamples = 0;
    Engine::Color normalTextColor = Engine::Color::Black();
    Engine::Color selectedTextColor = Engine::Color::White();
    std::vector<ScaleInfo> scaleInfos;

    // ---- run time ----
    ObjectPool letterUIPool;
    std::vector<Engine::Ref<LetterUI>> letterUIs;          // in the order of the level's letters
    std::vector<Engine::Ref<LetterUI>> selectedLetterUIs;  // in selection order
    State state = State::Idle;
    bool isAnimatingLetters = false;

    void Initialize() override;
    void Setup(const ActiveLevel& level) override;
    // Animated shuffle; refused while selecting or while letters are moving.
    void Scramble() { Scramble(true); }
    void Scramble(bool animate);

    void OnInitializePotentialDrag(Engine::PointerEventData& eventData) override;
    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;

    // ---- the steps behind the operations above (public for the game screen and tests) ----
    void ResetLetterWheel();
    // The first row for `letterCount`; else the table's last row; none for an empty table.
    std::optional<ScaleInfo> GetScaleInfo(int letterCount) const;
    void CreateLetters(const std::string& characters, Engine::Color packColor, const std::optional<ScaleInfo>& scaleInfo);
    // n points on the circle of radius half the smaller side, from the top counter-clockwise.
    std::vector<Engine::Vector2> GetLetterPositions(int letterCount) const;
    // `screenPosition` is a canvas point, as pointer events carry it.
    void UpdateDrag(Engine::Vector2 screenPosition);
    void UpdateSelectedLetters(Engine::Vector2 localPosition);
    void AddSelectedLetter(LetterUI* letterUI);
    void UpdateLine();
    void UpdateLine(Engine::Vector2 lastPosition);
    // The tail from the last chosen letter `from` to the finger `to`: it leaves the letter along
    // the direction the line arrived in (`arriving`, a unit vector or zero) and bends to the
    // finger; a straight tail when that would swing back over the line. `samples` points after
    // `from`, the last one `to`.
    static std::vector<Engine::Vector2> TailPoints(Engine::Vector2 from, Engine::Vector2 to, Engine::Vector2 arriving,
                                                   int samples);
    std::vector<Engine::Vector2> GetSelectedLetterUIPositions() const;
    std::string GetSelectedWord() const;
    void ClearSelectedLetters();
    std::vector<Engine::Vector2> PickRandomPositionsForLetters() const;
    static void Swap(std::vector<Engine::Vector2>& letterPositions, int index1, int index2);
    void AnimateLettersToPositions(const std::vector<Engine::Vector2>& letterPositions);

    // A letter's centre in wheel coordinates.
    Engine::Vector2 LetterPosition(const LetterUI* letterUI) const;
    bool IsSelected(const LetterUI* letterUI) const;
    // Maps a canvas point into wheel coordinates.
    Engine::Vector2 ScreenToLocal(Engine::Vector2 screenPosition) const;
    Engine::RectTransform* rectTransform() const { return gameObject()->rectTransform(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Puts the letters at their positions at once, ending any shuffle still moving them.
    void PlaceLetters(const std::vector<Engine::Vector2>& letterPositions);
    void StopLetterAnimations();
    void FinishShuffle();
    Engine::Routine ShuffleRoutine();
    void SetLetterPosition(LetterUI* letterUI, Engine::Vector2 position);
    void PlayLetterSelectedSound();
    void DeselectLetter(LetterUI* letterUI);
    void SetLinePoints(const std::vector<Engine::Vector2>& points);

    // Keyboard play.
    void HandleKeyboard();
    bool ScreenFocusShown() const;
    bool KeyboardReachesWheel() const;
    void TypeLetter(const std::string& character);
    void RemoveLastSelectedLetter();
    void SubmitSelection();

    bool _initialized = false;
    int _activePointerId = -1;  // the pointer whose drag is being followed
    Engine::RoutineHandle _shuffleRoutine;
    std::vector<Engine::Vector2> _shuffleTargets;
    Engine::Application* _inputApp = nullptr;
    Engine::Event<>::ListenerId _inputListener = 0;
};

}  // namespace Pelloran
