#pragma once
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"

namespace Mivaro {

// A number label that counts to a new value over `_animationDuration` seconds of game time,
// optionally with thousands separators and inside a format ("x{0}").
class CountUpText : public Engine::Component {
public:
    bool ThousandSeparator = false;

    void SetAnimationDuration(float seconds) { _animationDuration = seconds; }
    float AnimationDuration() const { return _animationDuration; }

    // Sets the value counted from and the format (none or empty: the bare number); the text is
    // not rewritten.
    void Initialize(int initialValue, std::optional<std::string> format = std::nullopt);
    void UpdateTextWithAnimation(int targetValue);
    void UpdateColor(Engine::Color color);
    void ClearText();
    int Current() const { return _current; }

    // The text shown for a value.
    std::string Format(int value) const;
    // "1,234,567": groups of three digits separated by commas.
    static std::string WithThousandSeparator(long long value);

private:
    Engine::Text* TextElement();
    void Write(const std::string& text);
    Engine::Routine CountRoutine(int target);

    float _animationDuration = 0.5f;
    Engine::RoutineHandle _countRoutine;
    Engine::Ref<Engine::Text> _text;
    int _current = 0;
    std::optional<std::string> _format;
};

}  // namespace Mivaro
