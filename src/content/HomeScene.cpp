#include "content/HomeScene.h"

#include <nlohmann/json.hpp>

#include "content/UIFactory.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Content {

using namespace Engine;

void BuildHomeScene(Scene&) {
    // Everything is built under an inactive root and woken at the end, so every component's
    // fields are set before its Awake runs.
    GameObject* root = GameObject::CreateUI("RootCanvas", nullptr, false);
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;
    UI::Fill("Background", root->transform())->AddComponent<Gradient>()->raycastTarget = false;

    GameObject* title = UI::Node("Title", root->transform(), {0.5f, 1}, {0.5f, 1}, {0, -300}, {900, 160});
    UI::Label(title, "ワードアイランド", 110, Color::White());
    GameObject* panel = UI::Node("Panel", root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {860, 600});
    UI::Panel(panel);
    UI::Label(UI::Fill("Text", panel->transform()), "島を元どおりにしよう！\nWord Island", 64);
    root->SetActive(true);
}

std::string DescribeHomeState() {
    nlohmann::json j;
    j["screen"] = "";
    return j.dump();
}

}  // namespace Content
