#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Pelloran {

class WordBoardCell;

// A full board's celebration: every found cell pulses once (a wave across the board) and a few
// sparkles rise and fade over it. It lives on the board and is over before the time it is given.
class BoardCelebration : public Engine::Component {
public:
    // How much a cell grows at the top of its pulse, and the share of the time one pulse takes.
    static constexpr float PULSE_SCALE = 0.12f;
    static constexpr float PULSE_SHARE = 0.6f;
    // Of the time given, this much is left free before it ends (the popup's own fade starts then).
    static constexpr float MARGIN = 0.05f;
    static constexpr int SPARKLES = 8;
    static constexpr float SPARKLE_SIZE = 34;
    static constexpr float SPARKLE_RISE = 70;

    // Starts the celebration over `cells` (those not found are left out), ending within `seconds`.
    void Play(const std::vector<WordBoardCell*>& cells, float seconds);
    // Ends it at once, every cell back at its size and no sparkle left.
    void Stop();
    bool Playing() const { return bool(_routine); }
    // Sparkles shown now.
    int SparkleCount() const;

protected:
    void OnDisable() override;

private:
    struct Pulse {
        Engine::Ref<WordBoardCell> cell;
        float scale = 1;   // the cell's own scale, restored at the end
        float delay = 0;
    };
    Engine::Routine Run(float seconds);
    void MakeSparkles(float seconds);

    std::vector<Pulse> _pulses;
    std::vector<Engine::Ref<Engine::GameObject>> _sparkles;
    Engine::RoutineHandle _routine;
};

}  // namespace Pelloran
