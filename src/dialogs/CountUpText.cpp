/*
 * Counts a label toward a target in a routine that rewrites the text each frame. Initialize sets
 * the starting value and the format; an animated update then stops a count still running and
 * starts another from the value that one had reached, so a new target midway does not make the
 * number jump.
 */
#include "dialogs/CountUpText.h"

#include <cmath>
#include <cstdlib>

#include "core/StringManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace Mivaro {

Engine::Text* CountUpText::TextElement() {
    if (!_text) _text = GetComponent<Engine::Text>();
    return _text.Get();
}

void CountUpText::Write(const std::string& text) {
    if (Engine::Text* t = TextElement()) t->text = text;
}

std::string CountUpText::WithThousandSeparator(long long value) {
    const bool negative = value < 0;
    // The magnitude as unsigned, so the most negative value has one too.
    unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, this one included, are a multiple of
        // three: 1234567 has 6 left at i = 1 and 3 at i = 4.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string CountUpText::Format(int value) const {
    const std::string number = ThousandSeparator ? WithThousandSeparator(value) : std::to_string(value);
    if (_format && !_format->empty()) return StringManager::Format(*_format, number);
    return number;
}

void CountUpText::Initialize(int initialValue, std::optional<std::string> format) {
    _format = std::move(format);
    _current = initialValue;
}

void CountUpText::UpdateTextWithAnimation(int targetValue) {
    // Two counts running together would both write _current and the text.
    if (_countRoutine) StopRoutine(_countRoutine);
    _countRoutine = StartRoutine(CountRoutine(targetValue));
}

Engine::Routine CountUpText::CountRoutine(int target) {
    if (_animationDuration <= 0) {
        Write(Format(target));
        co_return;
    }
    const int start = _current;
    float elapsed = 0;
    while (elapsed < _animationDuration) {
        const float t = Engine::Mathf::Clamp01(elapsed / _animationDuration);
        // Computed in double because the difference of two ints can overflow int. The cast cuts
        // toward zero: from 0 to 10 at t = 0.55 shows 5.
        const int v = int(std::trunc(double(start) + (double(target) - double(start)) * double(t)));
        _current = v;
        Write(Format(v));
        co_await Engine::NextFrame();
        elapsed += Engine::Time::deltaTime();
    }
    // The loop ends before showing t = 1, so the exact target is written here.
    _current = target;
    Write(Format(target));
    _countRoutine = {};
}

void CountUpText::UpdateColor(Engine::Color color) {
    if (Engine::Text* t = TextElement()) t->color = color;
}

void CountUpText::ClearText() { Write(""); }

}  // namespace Mivaro
