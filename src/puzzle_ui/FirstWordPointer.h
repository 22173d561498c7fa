#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"

namespace Pelloran {

class LetterWheel;

// The first level's pointer, for a player who has not seen it: a soft white dot that traces the
// level's first word over the wheel once, slowly, then fades. The player's first touch or key
// stops it. It shows once per copy of the game (GameSettings SEEN_KEY), whatever happens after.
class FirstWordPointer : public Engine::Component {
public:
    static constexpr const char* SEEN_KEY = "first_level_pointer_seen";
    Engine::Ref<LetterWheel> wheel;
    Engine::Ref<Engine::Image> dot;
    float secondsPerLetter = 0.4f;
    float fadeSeconds = 0.3f;
    // Faster when the player cuts it short.
    float stopSeconds = 0.15f;
    // How long the first level shows, untouched, before the pointer starts.
    float startDelay = 0.6f;

    bool Shown() const { return _phase != Phase::Idle && _phase != Phase::Done; }
    // The word it traces (empty before it starts).
    const std::string& Word() const { return _word; }

protected:
    void Update() override;

private:
    enum class Phase { Idle, Tracing, Fading, Done };
    // Whether the first level is on screen with nothing over it and nothing spelled yet.
    bool ShouldStart() const;
    void Begin();
    void Place(Engine::Vector2 at, float alpha);
    void BeginFade(float seconds);

    Phase _phase = Phase::Idle;
    std::string _word;
    std::vector<Engine::Vector2> _points;  // in the dot parent's space
    float _time = 0;
    float _waited = 0;
    float _fade = 0, _fadeFor = 0;
};

}  // namespace Pelloran
