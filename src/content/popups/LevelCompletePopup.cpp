#include <string>

#include "content/UIFactory.h"
#include "content/popups/Popups.h"
#include "core/StringManager.h"

namespace Content {

using namespace Engine;

Pelloran::LevelCompletePopup* BuildLevelCompletePopup(Transform* parent) {
    GameObject* g = UI::Fill("level_complete", parent);
    g->SetActive(false);
    auto* popup = g->AddComponent<Pelloran::LevelCompletePopup>();
    popup->canAndroidBackClosePopup = false;
    popup->animDuration = 0.35f;
    popup->animType = Quarnell::Popup::AnimType::Zoom;
    popup->animCurve = AnimationCurve{Keyframe(0, 0, 0, 2.8f), Keyframe(0.7f, 1.06f, 0, 0), Keyframe(1, 1, 0, 0)};
    UI::Fill("Dim", g->transform())->AddComponent<Image>()->color = Style::Palette::DIM;

    GameObject* panel = UI::Node("Panel", g->transform(), Place::Anchor(Anchor::CENTER).Size({860, 900}));
    UI::Panel(panel);
    popup->animContainer = panel->rectTransform();
    Transform* p = panel->transform();
    auto line = [p](const char* name, const Place& place, float size, Color color = Style::Palette::INK,
                    const std::string& text = "") { return UI::Label(UI::Node(name, p, place), text, size, color); };
    const Place top = Place::Anchor(Anchor::TOP), middle = Place::Anchor(Anchor::CENTER);
    popup->packNameText =
        line("PackName", top.At({0, -90}).Size({780, 70}), Style::Type::BODY, Style::Palette::SECONDARY);
    popup->levelText = line("LevelText", top.At({0, -215}).Size({800, 150}), Style::Type::HEADLINE);
    popup->categoryText =
        line("Category", top.At({0, -300}).Size({780, 70}), Style::Type::BODY, Style::Palette::SECONDARY);
    line("PointsCaption", middle.At({0, 60}).Size({780, 60}), Style::Type::BODY, Style::Palette::SECONDARY,
         Mivaro::StringManager::Find("ui_score"));
    popup->gamePointsText =
        line("Points", middle.At({0, -20}).Size({780, 110}), Style::Type::SCORE, Style::Palette::TASK, "0");
    popup->extraWordsText = line("Extra", middle.At({0, -130}).Size({780, 70}), Style::Type::BODY);

    LabelledButton next = UI::Button("NextButton", p, Place::Anchor(Anchor::BOTTOM).At({0, 130}).Size({520, 150}), "",
                                     {.fill = Style::Palette::GO});
    UI::ClickSound(next.button);
    popup->nextButton = next.button;
    popup->nextLevelButtonText = next.label;
    return popup;
}

}  // namespace Content
