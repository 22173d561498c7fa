#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Content {

// The game's palette (see the look guide).
namespace Palette {
inline Engine::Color Sky() { return Engine::Color::Hex("#8FD3F4"); }
inline Engine::Color Sea() { return Engine::Color::Hex("#2E86C1"); }
inline Engine::Color Panel() { return Engine::Color(1, 1, 1, 0.96f); }
inline Engine::Color Ink() { return Engine::Color::Hex("#2C3E50"); }
inline Engine::Color Secondary() { return Engine::Color::Hex("#7F8C8D"); }
inline Engine::Color Gold() { return Engine::Color::Hex("#F1C40F"); }
inline Engine::Color GoldRim() { return Engine::Color::Hex("#D4AC0D"); }
inline Engine::Color Accent() { return Engine::Color::Hex("#E67E22"); }
}  // namespace Palette

// A vertical two-colour gradient over its rect.
class Gradient : public Engine::Graphic {
public:
    Engine::Color top = Palette::Sky();
    Engine::Color bottom = Palette::Sea();
    void OnPopulateMesh(Engine::VertexHelper& vh) override;
};

// Small builders for the look every screen shares.
struct UI {
    // A UI object anchored and sized: anchors min/max, pivot, position and size in reference units.
    static Engine::GameObject* Node(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchorMin,
                                    Engine::Vector2 anchorMax, Engine::Vector2 position, Engine::Vector2 size,
                                    Engine::Vector2 pivot = {0.5f, 0.5f});
    // Stretched over the whole parent.
    static Engine::GameObject* Fill(const std::string& name, Engine::Transform* parent);
    // A white rounded panel with the soft shadow.
    static Engine::Image* Panel(Engine::GameObject* g, float radius = 40, Engine::Color color = Palette::Panel());
    static Engine::Text* Label(Engine::GameObject* g, const std::string& text, float size,
                               Engine::Color color = Palette::Ink(),
                               Engine::TextAnchor align = Engine::TextAnchor::MiddleCenter);
    // A rounded button with a centred label.
    static Engine::Button* Button(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchor,
                                  Engine::Vector2 position, Engine::Vector2 size, const std::string& label,
                                  Engine::Color fill = Palette::Accent(), Engine::Color textColor = Engine::Color::White(),
                                  float fontSize = 52);
};

}  // namespace Content
