/*
 * Builds the card that shows a word, its meaning in the player's language and a fixed number of
 * dictionary senses, with an extra text for an unknown word. Every text is created once, empty,
 * and stored in the popup, whose layout places them afterwards. The root is switched off before
 * the component is added and is returned that way.
 */
#include "content/UIFactory.h"
#include "content/popups/Popups.h"
#include "core/StringManager.h"

namespace Content {

using namespace Engine;

namespace {
// The height follows the texts (DefinitionCardPopup::LayOut); the texts' heights too.
constexpr Vector2 PANEL_SIZE{900, 900};
// One width for all the texts, leaving 60 free on each side of the 900 wide panel.
constexpr float TEXT_WIDTH = 780;
}  // namespace

Pelloran::DefinitionCardPopup* BuildDefinitionCardPopup(Transform* parent) {
    GameObject* g = UI::Fill("definition_card", parent);
    g->SetActive(false);
    auto* popup = g->AddComponent<Pelloran::DefinitionCardPopup>();
    popup->animDuration = 0.25f;
    popup->animType = Quarnell::Popup::AnimType::Zoom;
    popup->animCurve = AnimationCurve{Keyframe(0, 0, 0, 2.8f), Keyframe(0.7f, 1.06f, 0, 0), Keyframe(1, 1, 0, 0)};
    // A tap beside the card closes it.
    GameObject* dim = UI::Fill("Dim", g->transform());
    dim->AddComponent<Image>()->color = Style::Palette::DIM;
    // The button covers the whole dim, and the panel is made after it, so the card lies on top.
    popup->outsideButton = dim->AddComponent<Engine::Button>();

    GameObject* panel = UI::Node("Panel", g->transform(), Place::Anchor(Anchor::CENTER).Size(PANEL_SIZE));
    UI::Panel(panel);
    popup->animContainer = panel->rectTransform();
    // The card that is resized and the container that zooms are the same rect.
    popup->card = panel->rectTransform();
    Transform* p = panel->transform();
    const Place top = Place::Anchor(Anchor::TOP);
    // The word alone gets an offset from the panel's top; the texts below it get only a size, as
    // their places depend on how high the others turn out.
    popup->wordText = UI::Label(UI::Node("Word", p, top.At({0, -100}).Size({TEXT_WIDTH, 100})), "", Style::Type::POPUP_TITLE);
    // The meaning in the player's language, large, right under the word.
    popup->japaneseText = UI::Label(UI::Node("Japanese", p, top.Size({TEXT_WIDTH, 90})), "", Style::Type::HEADLINE + 4, Style::Palette::INK);
    // Part and definition are added in pairs, so sense i has the same index in both lists, while
    // the node names count from 1: index 0 is "Part1" and "Definition1".
    for (size_t i = 0; i < Pelloran::DefinitionCardPopup::SENSES_SHOWN; ++i) {
        const std::string n = std::to_string(i + 1);
        popup->partTexts.emplace_back(UI::Label(UI::Node("Part" + n, p, top.Size({TEXT_WIDTH, 56})), "", Style::Type::CAPTION,
                                                Style::Palette::SECONDARY, TextAnchor::MiddleLeft));
        popup->definitionTexts.emplace_back(UI::Label(UI::Node("Definition" + n, p, top.Size({TEXT_WIDTH, 120})), "",
                                                      Style::Type::BODY, Style::Palette::INK, TextAnchor::UpperLeft));
    }
    popup->unknownText = UI::Label(UI::Node("Unknown", p, top.Size({TEXT_WIDTH, 120})), "", Style::Type::BODY,
                                   Style::Palette::SECONDARY);

    LabelledButton close = UI::Button("CardCloseButton", p, Place::Anchor(Anchor::BOTTOM).At({0, 120}).Size({440, 140}),
                                      TextKey{"ui_close"}, {.fill = Style::Palette::GO});
    UI::ClickSound(close.button);
    popup->closeButton = close.button;
    return popup;
}

}  // namespace Content
