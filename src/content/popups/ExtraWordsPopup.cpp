#include "content/UIFactory.h"
#include "content/popups/Popups.h"
#include "core/StringManager.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"

namespace Content {

using namespace Engine;

namespace {

constexpr Vector2 PANEL_SIZE{840, 960};
// The word area: three columns of rows between the count line and the close button; it shows
// four and a half lines, so a cut line says that more lie below.
constexpr Vector2 WORDS_SIZE{760, 500};
constexpr float WORDS_TOP = -230;
constexpr Vector2 ROW_SIZE{240, 92};
constexpr Vector2 ROW_SPACING{20, 20};
constexpr int COLUMNS = 3;

// One word of the list: a pill that can take a tap (the popup decides whether it does) with
// the word in the middle.
GameObject* BuildExtraWordRow(Transform* parent) {
    GameObject* row = GameObject::CreateUI("ExtraWordRow", parent, false);
    RectTransform* rt = row->rectTransform();
    rt->anchorMin = rt->anchorMax = Anchor::TOP_LEFT;
    rt->sizeDelta = ROW_SIZE;
    Image* pill = row->AddComponent<Image>();
    pill->SetRounded(ROW_SIZE.y / 2);
    pill->color = Style::Palette::WORD_ROW;
    auto* button = row->AddComponent<Engine::Button>();
    button->targetGraphic = pill;
    button->interactable = false;
    button->disabledColor = button->normalColor;  // a row that takes no tap looks the same
    UI::Label(UI::Fill("Word", rt), "", Style::Type::BODY, Style::Palette::INK)->raycastTarget = false;
    return row;
}

}  // namespace

Pelloran::ExtraWordsPopup* BuildExtraWordsPopup(Transform* parent) {
    GameObject* g = UI::Fill("extra_words", parent);
    g->SetActive(false);
    auto* popup = g->AddComponent<Pelloran::ExtraWordsPopup>();
    popup->animDuration = 0.25f;
    popup->animType = Quarnell::Popup::AnimType::Zoom;
    popup->animCurve = AnimationCurve{Keyframe(0, 0, 0, 2.8f), Keyframe(0.7f, 1.06f, 0, 0), Keyframe(1, 1, 0, 0)};
    popup->wordRowPrefab = Prefab{"Prefab/ExtraWordRow", &BuildExtraWordRow};

    // A tap on the dim beside the panel closes the popup, as the close button does.
    GameObject* dim = UI::Fill("Dim", g->transform());
    dim->AddComponent<Image>()->color = Style::Palette::DIM;
    popup->outside = dim->AddComponent<Quarnell::PopupOutside>();

    GameObject* panel = UI::Node("Panel", g->transform(), Place::Anchor(Anchor::CENTER).Size(PANEL_SIZE));
    UI::Panel(panel);
    popup->animContainer = panel->rectTransform();
    Transform* p = panel->transform();
    UI::Label(UI::Node("Title", p, Place::Anchor(Anchor::TOP).At({0, -90}).Size({760, 90})),
              TextKey{"ui_extra_words_title"}, Style::Type::POPUP_TITLE);
    popup->countText = UI::Label(UI::Node("Count", p, Place::Anchor(Anchor::TOP).At({0, -170}).Size({760, 60})), "",
                                 Style::Type::BODY, Style::Palette::INK);

    // The rows scroll inside the word area when there are more than it holds.
    GameObject* words =
        UI::Node("Words", p, Place::Anchor(Anchor::TOP).At({0, WORDS_TOP}).Size(WORDS_SIZE).Pivot(Anchor::TOP));
    GameObject* content =
        UI::Node("Content", words->transform(), Place::Span(Anchor::TOP_LEFT, Anchor::TOP_RIGHT).Size({0, 0}).Pivot(Anchor::TOP));
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = ROW_SIZE;
    grid->spacing = ROW_SPACING;
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = COLUMNS;
    grid->childAlignment = TextAnchor::UpperCenter;
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = words->AddComponent<ScrollRect>();
    scroll->content = content->rectTransform();
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    popup->wordsContent = content->rectTransform();
    popup->wordsScroll = scroll;

    GameObject* empty = UI::Node("Empty", words->transform(), Place::Anchor(Anchor::CENTER).Size({720, 260}));
    UI::Label(empty, TextKey{"ui_extra_words_empty"}, Style::Type::BODY, Style::Palette::INK)->raycastTarget = false;
    popup->emptyState = empty;

    LabelledButton close = UI::Button("CloseButton", p, Place::Anchor(Anchor::BOTTOM).At({0, 110}).Size({440, 140}),
                                      TextKey{"ui_close"}, {.fill = Style::Palette::GO});
    UI::ClickSound(close.button);
    popup->closeButton = close.button;
    // Enter closes the list; Tab reaches the words when they can be tapped.
    popup->Focus()->defaultButton = close.button;
    return popup;
}

}  // namespace Content
