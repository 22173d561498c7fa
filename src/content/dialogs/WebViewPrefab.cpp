/*
 * Builds the document viewer as one inactive tree, wires it, and then switches it on. A dimmed
 * backdrop and a card hold the title, a clipped scroll area and the close button. The dialog
 * component receives these parts through Bind and its animator through SetAnimator. The title and
 * body are created without text of their own.
 */
#include "content/UIFactory.h"
#include "content/dialogs/Dialogs.h"
#include "core/StringManager.h"
#include "dialogs/SafeButton.h"
#include "dialogs/WebViewDialog.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

namespace Content {

using namespace Engine;

GameObject* BuildWebView(Transform* parent) {
    constexpr Vector2 kCard{920, 1560};
    // The text area starts 170 below the card's top and ends at 1350, leaving 210 of the card's
    // 1560. The close button's top edge is 175 above the bottom, so a gap of 35 remains; changing
    // one of these sizes means checking the others.
    constexpr Vector2 kText{800, 1180};
    GameObject* g = UI::Fill("WebView", parent);
    // Keeps the components from waking until Bind and SetAnimator have given the dialog its parts.
    g->SetActive(false);
    auto* canvas = g->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayerName = "UI";
    g->AddComponent<CanvasGroup>()->alpha = 0;  // the open fades it in
    auto* dialog = g->AddComponent<Mivaro::WebViewDialog>();
    UI::Fill("Backdrop", g->transform())->AddComponent<Image>()->color = Style::Palette::DIM;

    GameObject* card = UI::Node("Card", g->transform(), Place::Anchor(Anchor::CENTER).Size(kCard));
    UI::Panel(card);
    Transform* c = card->transform();
    Text* title = UI::Label(UI::Node("Title", c, Place::Anchor(Anchor::TOP).At({0, -90}).Size({800, 90})), "",
                            Style::Type::POPUP_TITLE, Style::Palette::INK);
    title->fontStyle = FontStyle::Bold;

    // The text scrolls inside a clipped area by drag and mouse wheel.
    GameObject* view = UI::Node("Document", c, Place::Anchor(Anchor::TOP).At({0, -170}).Size(kText).Pivot(Anchor::TOP));
    view->AddComponent<RectMask2D>();
    // Spans the view's width and hangs from its top edge, so it grows downwards as the text gets
    // longer. Its height of 0 is a starting value that the size fitter replaces with the text's
    // preferred height.
    GameObject* content =
        UI::Node("Content", view->transform(), Place::Span(Anchor::TOP_LEFT, Anchor::TOP_RIGHT).Size({0, 0}).Pivot(Anchor::TOP));
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->childForceExpandWidth = true;
    column->childForceExpandHeight = false;
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Text* body = UI::Label(UI::Node("Text", content->transform(), Place::Anchor(Anchor::TOP)), "", Style::Type::SMALL,
                           Style::Palette::INK, TextAnchor::UpperLeft);
    body->lineSpacing = 1.15f;
    body->raycastTarget = false;
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = content->rectTransform();
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->scrollSensitivity = 120;

    LabelledButton close = UI::Button("CloseButton", c, Place::Anchor(Anchor::BOTTOM).At({0, 110}).Size({420, 130}),
                                      TextKey{"ui_close"}, {.fill = Style::Palette::GO});
    UI::ClickSound(close.button);
    auto* closeButton = close.button->gameObject()->AddComponent<Mivaro::SafeButton>();
    dialog->Bind(title, body, scroll, closeButton);

    auto* animator = g->AddComponent<Animator>();
    // Unscaled time lets the dialog open and close even while the game's time scale is 0.
    animator->updateMode = Animator::UpdateMode::UnscaledTime;
    // "Card" is the path of the node made above, so renaming that node means changing this string
    // too.
    animator->SetController(DialogAnimations("Card", 0.22f, 0.16f));
    dialog->SetAnimator(animator);
    g->SetActive(true);
    return g;
}

}  // namespace Content
