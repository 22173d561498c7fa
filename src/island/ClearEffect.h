#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace Mivaro {

// A soft ring: full colour along its middle circle, fading to nothing inward and outward.
class SoftRing : public Engine::Graphic {
public:
    float thickness = 40;  // canvas units, across the ring
    void OnPopulateMesh(Engine::VertexHelper& vh) override;
    bool Raycast(Engine::Vector2) override { return false; }

protected:
    bool MeshParametersChanged() const override { return thickness != _builtThickness; }
    void OnMeshBuilt() override { _builtThickness = thickness; }

private:
    float _builtThickness = -1;
};

// The celebration of a cleared task: a soft ring spreads and a few sparkles rise and fade, on
// real time, over LENGTH seconds from each activation. No flashing: every change is a smooth fade.
class ClearEffect : public Engine::Component {
public:
    static constexpr float LENGTH = 3.0f;
    static constexpr int SPARKLES = 12;

    Engine::Color ringColor = Engine::Color(1, 1, 1, 0.85f);
    Engine::Color sparkleColor = Engine::Color::White();
    Engine::Color sparkleRim = Engine::Color::Hex("#F5B041");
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

    Engine::Ref<SoftRing> _ring;
    Engine::Ref<Engine::Image> _glow;
    std::vector<Sparkle> _sparkles;
    float _elapsed = 0;
};

}  // namespace Mivaro
