/*
 * Builds both message boxes with one routine, whose flag decides whether there is a Cancel button.
 * An inactive full-size object gets the canvas, the alpha group and the box component; under it go
 * the backdrop and a card that stacks title, body and button row. The parts are then bound to the
 * box and the animation is attached, and only after that is the object activated. Title and body
 * start empty, while the button labels are read from the string table during the build.
 */
#include "content/UIFactory.h"
#include "content/dialogs/Dialogs.h"
#include "core/StringManager.h"
#include "dialogs/MessageBox.h"
#include "dialogs/SafeButton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"

namespace Content {

using namespace Engine;

namespace {

constexpr float kCardWidth = 860;
constexpr float kButtonHeight = 140;
constexpr float kOpenSeconds = 0.22f;
constexpr float kCloseSeconds = 0.16f;

// Hands back two things, because Bind needs both: the SafeButton as the result and its label
// through `labelOut`.
Mivaro::SafeButton* AddButton(const std::string& name, Transform* row, float width, const std::string& label,
                              Color fill, Text*& labelOut) {
    // Only the fill is named; the label's colour and size keep the defaults of ButtonLook.
    LabelledButton b = UI::Button(name, row, Place::Anchor(Anchor::CENTER).Size({width, kButtonHeight}), label,
                                  {.fill = fill});
    UI::ClickSound(b.button);
    labelOut = b.label;
    return b.button->gameObject()->AddComponent<Mivaro::SafeButton>();
}

// The line is created empty and without a size, as the card's column lays it out.
Text* AddLine(const std::string& name, Transform* card, float size, Color color) {
    Text* t = UI::Label(UI::Node(name, card, Place::Anchor(Anchor::CENTER)), "", size, color);
    t->lineSpacing = 1.15f;
    return t;
}

GameObject* BuildMessageBox(Transform* parent, bool withCancel) {
    GameObject* g = UI::Fill(withCancel ? "MessageBoxOkCancel" : "MessageBoxOk", parent);
    g->SetActive(false);
    auto* canvas = g->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayerName = "UI";
    g->AddComponent<CanvasGroup>()->alpha = 0;  // the open fades it in
    auto* box = g->AddComponent<Mivaro::MessageBox>();

    UI::Fill("Backdrop", g->transform())->AddComponent<Image>()->color = Style::Palette::DIM;

    // The card grows with its text: title, body and the row of buttons in a column.
    GameObject* card = UI::Node("Card", g->transform(), Place::Anchor(Anchor::CENTER).Size({kCardWidth, 0}));
    UI::Panel(card);
    auto* column = card->AddComponent<VerticalLayoutGroup>();
    column->padding = {60, 60, 70, 60};
    column->spacing = 44;
    column->childAlignment = TextAnchor::UpperCenter;
    column->childForceExpandWidth = true;  // texts wrap at the card's inner width
    column->childForceExpandHeight = false;
    // Takes the height from the column's content, which is why the card is created with a height
    // of 0. The width stays at kCardWidth.
    card->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Text* title = AddLine("Title", card->transform(), Style::Type::POPUP_TITLE, Style::Palette::INK);
    title->fontStyle = FontStyle::Bold;
    Text* body = AddLine("Body", card->transform(), Style::Type::BODY, Style::Palette::INK);

    GameObject* row = UI::Node("Buttons", card->transform(), Place::Anchor(Anchor::CENTER));
    auto* rowLayout = row->AddComponent<HorizontalLayoutGroup>();
    rowLayout->spacing = 40;
    rowLayout->childAlignment = TextAnchor::MiddleCenter;
    // The row places the buttons without resizing them, so they keep the width and height given in
    // AddButton.
    rowLayout->childControlWidth = rowLayout->childControlHeight = false;
    rowLayout->childForceExpandWidth = rowLayout->childForceExpandHeight = false;
    auto* rowSize = row->AddComponent<LayoutElement>();
    rowSize->preferredHeightValue = kButtonHeight;
    // The card's inner width: 860 less 60 of padding on either side is 740. Two buttons of 340 and
    // the gap of 40 take 720, so they fit; wider buttons or padding need this sum redone.
    rowSize->preferredWidthValue = kCardWidth - 120;

    // In the box without Cancel these two stay null and reach Bind that way.
    Text* cancelText = nullptr;
    Text* okText = nullptr;
    Mivaro::SafeButton* cancel = nullptr;
    // Added before OK because the row lays its children out in order, which puts Cancel on the
    // left.
    if (withCancel)
        cancel = AddButton("CancelButton", row->transform(), 340, Mivaro::StringManager::Find("ui_cancel"),
                           Style::Palette::SECONDARY, cancelText);
    Mivaro::SafeButton* ok = AddButton("OkButton", row->transform(), withCancel ? 340 : 420,
                                       Mivaro::StringManager::Find("ui_ok"), Style::Palette::GO, okText);
    box->Bind(title, body, ok, cancel, okText, cancelText);

    auto* animator = g->AddComponent<Animator>();
    // Runs on unscaled time, so the box still opens and closes while the game's time is stopped.
    animator->updateMode = Animator::UpdateMode::UnscaledTime;
    // "Card" is the path from this object to the card, so it must stay equal to the name of the
    // node created above.
    animator->SetController(DialogAnimations("Card", kOpenSeconds, kCloseSeconds));
    box->SetAnimator(animator);
    g->SetActive(true);
    return g;
}

}  // namespace

GameObject* BuildMessageBoxOk(Transform* parent) { return BuildMessageBox(parent, false); }
GameObject* BuildMessageBoxOkCancel(Transform* parent) { return BuildMessageBox(parent, true); }

}  // namespace Content
