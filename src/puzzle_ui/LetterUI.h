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

}  // namespace Pelloran
