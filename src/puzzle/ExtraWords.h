#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"

namespace Pelloran {

// The counter of extra words on the game screen, and its sideways shake when an extra word is
// selected again.
class ExtraWords : public Engine::Component {
public:
    static constexpr float SHAKE_AMOUNT = 10;
    static constexpr float SHAKE_STEP_TIME = 0.05f;
    static constexpr int SHAKE_STEPS = 5;

    // Authored on the scene object.
    Engine::Ref<Engine::Text> extraWordsText;

    // Shows the count in decimal.
    void SetNumExtraWordsFound(int value);
    // The text last shown (also without a text element).
    const std::string& shownText() const { return _shownText; }

    // Moves the counter to +10, -10, +10, -10 and back to where it rests, over 0.25 s. Run it on
    // this counter's own object (Shake does), so it ends with the counter.
    Engine::Routine ShakeContainer();
    // Starts ShakeContainer on this object. A shake still under way is replaced; the new one
    // shakes about the same resting position.
    Engine::RoutineHandle Shake();
    bool IsShaking() const;

protected:
    void Update() override;
    void OnDisable() override;

private:
    // One horizontal move of the anchored position, stepped each frame on scaled time.
    void MoveXTo(float target, float duration);
    void SetX(float x);
    float X() const;

    std::string _shownText;
    Engine::RoutineHandle _shake;
    float _restX = 0;
    double _shakeEnd = -1;  // scaled time at which the last shake's steps are over
    bool _moving = false;
    float _moveFrom = 0, _moveTo = 0;
    double _moveElapsed = 0, _moveDuration = 0;
};

}  // namespace Pelloran
