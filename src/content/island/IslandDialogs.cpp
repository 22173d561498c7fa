/*
 * Builds the two island dialogs as object trees and hands each window component its parts through
 * Bind. Both builders follow one order: DialogRoot makes an inactive, fully clear root over a dim
 * backdrop, the window and its card go on it, Bind passes the widgets, Animate adds the open and
 * close animations, and only then is the root switched on. The list window gets a row template and
 * a parent for the rows instead of finished rows. Texts that depend on the area start empty.
 */
#include "content/UIFactory.h"
#include "content/dialogs/Dialogs.h"
#include "content/island/Island.h"
#include "core/StringManager.h"
#include "dialogs/SafeButton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask2D.h"
#include "island/AreaClearWindow.h"
#include "island/ClearedAreaListCell.h"
#include "island/ClearedAreaListWindow.h"

namespace Content {

using namespace Engine;
using Mivaro::StringManager;

namespace {

constexpr float kOpenSeconds = 0.25f;
constexpr float kCloseSeconds = 0.18f;
constexpr float kCardWidth = 900;
// Used for the row's rect and for its LayoutElement, so the two agree; the picture frame inside is
// 40 less, 260.
constexpr float kRowHeight = 300;
// The row's picture: the whole portrait area at this scale.
constexpr float kPictureScale = 0.14f;

// A dialog object over the whole host: its own canvas on the "UI" layer, faded by its animator.
GameObject* DialogRoot(const std::string& name, Transform* parent) {
    GameObject* g = UI::Fill(name, parent);
    // Stays off until the builder has bound the window and added the animator; both builders
    // switch it on as their last step.
    g->SetActive(false);
    auto* canvas = g->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayerName = "UI";
    g->AddComponent<CanvasGroup>()->alpha = 0;  // the open fades it in
    UI::Fill("Backdrop", g->transform())->AddComponent<Image>()->color = Style::Palette::DIM;
    return g;
}

// Runs on unscaled time, so a dialog still opens and closes while game time is stopped. "Card" is
// also the name both builders give their panel node; change them together.
void Animate(GameObject* g, Mivaro::RootCanvasDialog* dialog) {
    auto* animator = g->AddComponent<Animator>();
    animator->updateMode = Animator::UpdateMode::UnscaledTime;
    animator->SetController(DialogAnimations("Card", kOpenSeconds, kCloseSeconds));
    dialog->SetAnimator(animator);
}

Mivaro::SafeButton* AddButton(const std::string& name, Transform* parent, const Place& place, const TextKey& label,
                              const ButtonLook& look) {
    Engine::Button* b = UI::Button(name, parent, place, label, look).button;
    UI::ClickSound(b);
    // The SafeButton sits on the same object as the Engine::Button, and it is the one the windows
    // are given.
    return b->gameObject()->AddComponent<Mivaro::SafeButton>();
}

// A row: the finished area small on the left, its name beside it; the whole row is the button.
GameObject* BuildClearedAreaCell(Transform* parent) {
    GameObject* row = UI::Node("ClearedArea", parent, Place::Anchor(Anchor::CENTER).Size({kCardWidth - 100, kRowHeight}));
    // Off until the cell has been bound, then on again before the row is returned.
    row->SetActive(false);
    UI::Panel(row, 32, Style::Palette::WHITE);
    row->AddComponent<Engine::Button>();
    auto* button = row->AddComponent<Mivaro::SafeButton>();
    auto* element = row->AddComponent<LayoutElement>();
    // The same 800 by 300 as the row's own rect, so a layout gets one answer from either.
    element->preferredHeightValue = kRowHeight;
    element->preferredWidthValue = kCardWidth - 100;
    UI::ClickSound(row->GetComponent<Engine::Button>());

    // The frame takes the picture's scale for its width, so the scaled area fits it exactly from
    // side to side, and the mask cuts what reaches above or below its 260 units.
    const float pictureWidth = Style::REFERENCE_SIZE.x * kPictureScale;
    GameObject* frame = UI::Node("Frame", row->transform(),
                                 Place::Anchor(Anchor::LEFT).Pivot(Anchor::LEFT).At({24, 0}).Size({pictureWidth, kRowHeight - 40}));
    frame->AddComponent<RectMask2D>();
    // The area at its full reference size, scaled down: its drawings share the home view's.
    GameObject* picture = UI::Node("Picture", frame->transform(), Place::Anchor(Anchor::CENTER).Size(Style::REFERENCE_SIZE));
    picture->transform()->SetLocalScale({kPictureScale, kPictureScale, 1});
    // Whatever is put into the picture lets taps through to the row's button.
    picture->AddComponent<CanvasGroup>()->blocksRaycasts = false;

    // The frame starts at 24 and ends at pictureWidth + 24, so a name starting at pictureWidth +
    // 60 leaves a gap of 36.
    Text* name = UI::Label(UI::Node("AreaName", row->transform(),
                                    Place::Anchor(Anchor::LEFT).Pivot(Anchor::LEFT).At({pictureWidth + 60, 0}).Size({520, 100})),
                           "", Style::Type::POPUP_TITLE * 0.8f, Style::Palette::INK, TextAnchor::MiddleLeft);
    row->AddComponent<Mivaro::ClearedAreaListCell>()->Bind(button, name, picture->transform());
    row->SetActive(true);
    return row;
}

// The row template the list holds (not loaded by path).
const Prefab CLEARED_AREA_CELL{"ClearedArea/Row", &BuildClearedAreaCell};

}  // namespace

GameObject* BuildAreaClear(Transform* parent) {
    GameObject* g = DialogRoot("AreaClear", parent);
    auto* window = g->AddComponent<Mivaro::AreaClearWindow>();
    GameObject* card = UI::Node("Card", g->transform(), Place::Anchor(Anchor::CENTER).Size({kCardWidth, 700}));
    UI::Panel(card);
    Text* title = UI::Label(UI::Node("Title", card->transform(), Place::Anchor(Anchor::TOP).At({0, -110}).Size({800, 100})),
                            TextKey{"ui_area_clear_title"}, Style::Type::POPUP_TITLE, Style::Palette::TASK);
    title->fontStyle = FontStyle::Bold;
    Text* body = UI::Label(UI::Node("Body", card->transform(), Place::Anchor(Anchor::CENTER).At({0, 30}).Size({800, 240})),
                           "", Style::Type::BODY);
    body->lineSpacing = 1.2f;
    Mivaro::SafeButton* ok = AddButton("OkButton", card->transform(), Place::Anchor(Anchor::BOTTOM).At({0, 120}).Size({420, 140}),
                                       TextKey{"ui_ok"}, {.fill = Style::Palette::GO});
    // Bound while the root is still off, so the window has its text and button before it becomes
    // active.
    window->Bind(body, ok);
    Animate(g, window);
    g->SetActive(true);
    return g;
}

GameObject* BuildClearedAreaList(Transform* parent) {
    GameObject* g = DialogRoot("ClearedAreaList", parent);
    auto* window = g->AddComponent<Mivaro::ClearedAreaListWindow>();
    GameObject* card = UI::Node("Card", g->transform(), Place::Anchor(Anchor::CENTER).Size({kCardWidth, 1500}));
    UI::Panel(card);
    UI::Label(UI::Node("Title", card->transform(), Place::Anchor(Anchor::TOP).At({0, -100}).Size({800, 100})),
              TextKey{"ui_cleared_area_title"}, Style::Type::POPUP_TITLE)
        ->fontStyle = FontStyle::Bold;
    // Made before the rows' node, because later siblings are drawn on top.
    Text* empty = UI::Label(UI::Node("Empty", card->transform(), Place::Anchor(Anchor::CENTER).Size({780, 200})),
                            TextKey{"ui_cleared_area_empty"}, Style::Type::BODY, Style::Palette::SECONDARY);
    // The rows, top down, over the "none yet" line.
    GameObject* rows = UI::Node("Rows", card->transform(),
                                Place::Span(Anchor::BOTTOM_LEFT, Anchor::TOP_RIGHT).At({0, 10}).Size({0, -420}));
    // Stretched over the 1500 high card less 420, the rows get 1080: 200 below the card's top and
    // 220 above its bottom, clear of title and button. The fill is replaced at once by a fully
    // clear white, so the area itself doesn't show.
    UI::Panel(rows, 32, Style::Palette::PANEL)->color = Style::Palette::WHITE.WithAlpha(0);
    auto* column = rows->AddComponent<VerticalLayoutGroup>();
    // Three rows, for example, take 3 × 300 + 2 × 30 = 960.
    column->spacing = 30;
    column->childAlignment = TextAnchor::UpperCenter;
    // Control and expansion are both off, so the column only places the rows and each keeps its
    // own size.
    column->childControlWidth = column->childControlHeight = false;
    column->childForceExpandWidth = column->childForceExpandHeight = false;
    Mivaro::SafeButton* back =
        AddButton("CloseButton", card->transform(), Place::Anchor(Anchor::BOTTOM).At({0, 110}).Size({420, 140}),
                  TextKey{"ui_close"}, {.fill = Style::Palette::SECONDARY});
    // The template is passed by address; it is a constant at namespace scope, so the pointer stays
    // valid as long as the program runs.
    window->Bind(back, &CLEARED_AREA_CELL, rows->transform(), empty->gameObject());
    Animate(g, window);
    g->SetActive(true);
    return g;
}

}  // namespace Content
