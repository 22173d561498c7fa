#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"

namespace Mivaro {

// The celebration of a cleared task: a soft ring spreads and a few sparkles rise and fade, on
// real time, over LENGTH seconds from each activation. No flashing: every change is a smooth fade.
class ClearEffect : public Engine::Component {
public:
    static constexpr float LENGTH = 3.0f;
    static constexpr int SPARKLES = 12;

    Engine::Color ringColor = Engine::Color(1, 1, 1, 0.85f);
    Engine::Color sparkleColor = Engine::Color::Hex("#FFF3B0");
    float ringRadius = 320;  // canvas units, at its widest

    // Seconds since the effect was shown.
    float Elapsed() const { return _elapsed; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    struct Sparkle {
        Engine::Ref<Engine::Image> image;
        Engine::Vector2 direction;
        float delay, speed, size;
    };
    void Pose();

    Engine::Ref<Engine::Image> _ring, _glow;
    std::vector<Sparkle> _sparkles;
    float _elapsed = 0;
};

}  // namespace Mivaro
