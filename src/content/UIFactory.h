#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui_style/Style.h"

namespace Content {

// Points of a parent rect, as anchors (0..1 each way, y up).
namespace Anchor {
inline constexpr Engine::Vector2 CENTER{0.5f, 0.5f};
inline constexpr Engine::Vector2 TOP{0.5f, 1};
inline constexpr Engine::Vector2 BOTTOM{0.5f, 0};
inline constexpr Engine::Vector2 LEFT{0, 0.5f};
inline constexpr Engine::Vector2 RIGHT{1, 0.5f};
inline constexpr Engine::Vector2 TOP_LEFT{0, 1};
inline constexpr Engine::Vector2 TOP_RIGHT{1, 1};
inline constexpr Engine::Vector2 BOTTOM_LEFT{0, 0};
inline constexpr Engine::Vector2 BOTTOM_RIGHT{1, 0};
}  // namespace Anchor

// Where a node sits in its parent, in reference units:
//   Place::Anchor(Anchor::TOP).At({0, -330}).Size({1000, 180})
struct Place {
    Engine::Vector2 anchorMin = Anchor::CENTER;
    Engine::Vector2 anchorMax = Anchor::CENTER;
    Engine::Vector2 pivot = Anchor::CENTER;
    Engine::Vector2 position{0, 0};
    Engine::Vector2 size{0, 0};

    // Both anchors on one point of the parent; the size is the node's own.
    static constexpr Place Anchor(Engine::Vector2 point) {
        Place p;
        p.anchorMin = p.anchorMax = point;
        return p;
    }
    // Stretched from one point of the parent to another; the size is added to that span.
    static constexpr Place Span(Engine::Vector2 min, Engine::Vector2 max) {
        Place p;
        p.anchorMin = min;
        p.anchorMax = max;
        return p;
    }
    constexpr Place At(Engine::Vector2 anchoredPosition) const {
        Place p = *this;
        p.position = anchoredPosition;
        return p;
    }
    constexpr Place Size(Engine::Vector2 sizeDelta) const {
        Place p = *this;
        p.size = sizeDelta;
        return p;
    }
    constexpr Place Pivot(Engine::Vector2 point) const {
        Place p = *this;
        p.pivot = point;
        return p;
    }
};

// How a button looks: its fill, its label's colour and size.
struct ButtonLook {
    Engine::Color fill = Style::Palette::TASK_DEEP;
    Engine::Color textColor = Style::Palette::WHITE;
    float fontSize = Style::Type::BUTTON;

    // A white button with an ink label (symbols: back, shuffle, hints).
    static constexpr ButtonLook OnWhite(float fontSize) {
        return {Style::Palette::WHITE, Style::Palette::INK, fontSize};
    }
};

// A button and its centred label.
struct LabelledButton {
    Engine::Button* button = nullptr;
    Engine::Text* label = nullptr;
};

// A string-table key for a template's text: the label shows the key's text and carries the key
// (LocalizedText) and the language's font (LocalizedFont), so the string table, not code, fills it.
struct TextKey {
    std::string key;
};

// Small builders for the look every screen shares.
struct UI {
    static Engine::GameObject* Node(const std::string& name, Engine::Transform* parent, const Place& place);
    // Stretched over the whole parent.
    static Engine::GameObject* Fill(const std::string& name, Engine::Transform* parent);
    // A white rounded panel with the soft shadow.
    static Engine::Image* Panel(Engine::GameObject* g, float radius = Style::Space::PANEL_RADIUS,
                                Engine::Color color = Style::Palette::PANEL);
    static Engine::Text* Label(Engine::GameObject* g, const std::string& text, float size,
                               Engine::Color color = Style::Palette::INK,
                               Engine::TextAnchor align = Engine::TextAnchor::MiddleCenter);
    static Engine::Text* Label(Engine::GameObject* g, const TextKey& key, float size,
                               Engine::Color color = Style::Palette::INK,
                               Engine::TextAnchor align = Engine::TextAnchor::MiddleCenter);
    // Gives a text made elsewhere its key's text, and the key and font components (see TextKey).
    static Engine::Text* Keyed(Engine::Text* text, const TextKey& key);
    // A pill-shaped button (radius half its shorter side) with a centred label.
    static LabelledButton Button(const std::string& name, Engine::Transform* parent, const Place& place,
                                 const std::string& label, const ButtonLook& look = {});
    static LabelledButton Button(const std::string& name, Engine::Transform* parent, const Place& place,
                                 const TextKey& label, const ButtonLook& look = {});
    // A gold coin with its darker rim, outlined `rim` wide.
    static Engine::Image* Coin(Engine::GameObject* g, float rim);
    // The button plays the click sound.
    static void ClickSound(Engine::Button* button);
};

}  // namespace Content
