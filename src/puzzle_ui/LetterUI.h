#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Pelloran {

// One letter of the wheel: its character and the bubble shown behind it while it is selected.
class LetterUI : public Engine::Component {
public:
    Engine::Ref<Engine::Text> letterText;
    Engine::Ref<Engine::Image> selectedIndicator;

    void SetLetter(const std::string& letter);
    // The character shown ("" without a text).
    std::string Letter() const;
    void SetTextColor(Engine::Color color);
    void SetIndicatorColor(Engine::Color color);
    void SetIndicatorVisible(bool visible);
    bool IsIndicatorVisible() const;

    Engine::RectTransform* rect() const { return gameObject()->rectTransform(); }
};

// Diameter of the letter bubble before the wheel's letter scale, and the letter's text size.
inline constexpr float LETTER_BUBBLE_SIZE = 170.0f;
inline constexpr float LETTER_FONT_SIZE = 110.0f;

// The template of one wheel letter under `parent`: a LetterUI with a round indicator (hidden) and
// a centred text of size LETTER_FONT_SIZE.
Engine::GameObject* BuildLetterUI(Engine::Transform* parent);

}  // namespace Pelloran
