/*
 * Builds the menu's three list items: an area block with a header and an empty column for rows, a
 * task row, and a level tile. Each function lays out the parts, adds the item's component and
 * hands it pointers to the parts; texts that depend on the item stay empty. The state icons of a
 * row or tile are stacked on one spot and all left active, so the choice between them is made
 * after building. Locked items rely on the button's disabled tint, which the padlock's colours are
 * matched to.
 */
#include "content/prefabs/MenuPrefabs.h"

#include "content/UIFactory.h"
#include "core/StringManager.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutElement.h"
#include "menus/CategoryItemUI.h"
#include "menus/LevelItemUI.h"
#include "menus/PackItemUI.h"

namespace Content {

using namespace Engine;
using Mivaro::StringManager;

namespace {

constexpr float LIST_WIDTH = 960;
constexpr float HEADER_HEIGHT = 150;
constexpr float ROW_HEIGHT = 150;
constexpr float ICON = 96;
// Locked things: a quiet grey.
constexpr Color LOCKED = Style::Rgb(0xBDC3C7);
constexpr Color LOCKED_DARK = Style::Rgb(0x95A5A6);
// A locked row or tile: a light grey face (the button's disabled tint on its white panel).
constexpr Color LOCKED_FACE = Style::Rgb(0xE5E8EA);

// Changes only the tint used while the button is disabled; nothing in these builders disables it.
void LockedLook(Engine::Button* button) { button->disabledColor = LOCKED_FACE; }

// A disc with a white symbol on it.
GameObject* Badge(const std::string& name, Transform* parent, const Place& place, Color fill, const char* symbolKey) {
    GameObject* g = UI::Node(name, parent, place);
    auto* disc = g->AddComponent<Image>();
    disc->shape = Image::Shape::Circle;
    disc->color = fill;
    disc->raycastTarget = false;
    // The symbol scales with the disc: a 96 wide badge gets a size of about 60, a 64 wide one
    // about 40.
    UI::Label(UI::Fill("Symbol", g->transform()), StringManager::Find(symbolKey), place.size.x * 0.62f, Style::Palette::WHITE);
    return g;
}

// A padlock drawn from three shapes: the shackle (a grey arch with the row's white inside it)
// over the body.
GameObject* Padlock(Transform* parent, const Place& place) {
    GameObject* g = UI::Node("LockedIcon", parent, place);
    // Heights relative to the icon's centre: the shackle spans -12 to 40, its hole -8 to 28 and
    // the body -37 to 9. The body is added last, so it covers the lower ends of both and leaves an
    // arch 10 thick at the sides.
    GameObject* shackle = UI::Node("Shackle", g->transform(), Place::Anchor(Anchor::CENTER).At({0, 14}).Size({42, 52}));
    auto* arch = shackle->AddComponent<Image>();
    arch->SetRounded(21);
    arch->color = LOCKED_DARK;
    arch->raycastTarget = false;
    GameObject* inside = UI::Node("Inside", shackle->transform(), Place::Anchor(Anchor::CENTER).At({0, -4}).Size({22, 36}));
    auto* hole = inside->AddComponent<Image>();
    hole->SetRounded(11);
    // The hole is painted, not cut out, so it must have the same colour as the disabled face
    // behind it. With another tint it would show as a patch.
    hole->color = LOCKED_FACE;
    hole->raycastTarget = false;
    GameObject* body = UI::Node("Body", g->transform(), Place::Anchor(Anchor::CENTER).At({0, -14}).Size({60, 46}));
    auto* b = body->AddComponent<Image>();
    b->SetRounded(10);
    b->color = LOCKED_DARK;
    b->raycastTarget = false;
    return g;
}

}  // namespace

GameObject* BuildPackItemUI(Transform* parent) {
    // Height starts at 0 and is set by the fitter below. The pivot at the top makes the block grow
    // downwards as rows are added.
    GameObject* g = UI::Node("PackItem", parent, Place::Anchor(Anchor::TOP).Pivot(Anchor::TOP).Size({LIST_WIDTH, 0}));
    auto* column = g->AddComponent<VerticalLayoutGroup>();
    column->spacing = 28;
    column->childAlignment = TextAnchor::UpperCenter;
    column->childForceExpandWidth = true;
    // Children keep their preferred heights instead of sharing out spare room.
    column->childForceExpandHeight = false;
    g->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* pack = g->AddComponent<Pelloran::PackItemUI>();

    GameObject* header = UI::Node("Header", g->transform(), Place::Anchor(Anchor::CENTER).Size({LIST_WIDTH, HEADER_HEIGHT}));
    // The column reads this preferred height. With three rows the block comes to 150 + 28 + (3 *
    // 150 + 2 * 20) = 668.
    header->AddComponent<LayoutElement>()->preferredHeightValue = HEADER_HEIGHT;
    Image* band = UI::Panel(header, Style::Space::PANEL_RADIUS, Style::Palette::TASK);
    band->raycastTarget = false;
    Text* name = UI::Label(UI::Fill("AreaName", header->transform()), "", Style::Type::SCREEN_TITLE, Style::Palette::WHITE);
    name->fontStyle = FontStyle::Bold;

    // Needs no fitter of its own: its layout group reports the height of its rows to the outer
    // column. It starts empty and is handed over as the container for the rows.
    GameObject* list = UI::Node("Tasks", g->transform(), Place::Anchor(Anchor::CENTER).Size({LIST_WIDTH, 0}));
    auto* rows = list->AddComponent<VerticalLayoutGroup>();
    rows->spacing = 20;
    rows->childAlignment = TextAnchor::UpperCenter;
    rows->childForceExpandWidth = true;
    rows->childForceExpandHeight = false;

    pack->displayNameText = name;
    pack->categoryListContainer = list->transform();
    pack->coloredGraphics.emplace_back(band);
    return g;
}

GameObject* BuildCategoryItemUI(Transform* parent) {
    GameObject* g = UI::Node("TaskRow", parent, Place::Anchor(Anchor::CENTER).Size({LIST_WIDTH, ROW_HEIGHT}));
    // Tells the task column how tall the row is, since that column does not stretch its children.
    g->AddComponent<LayoutElement>()->preferredHeightValue = ROW_HEIGHT;
    UI::Panel(g, 36, Style::Palette::PANEL);
    auto* button = g->AddComponent<Engine::Button>();
    LockedLook(button);
    UI::ClickSound(button);
    auto* row = g->AddComponent<Pelloran::CategoryItemUI>();
    Transform* t = g->transform();

    GameObject* stripe = UI::Node("Stripe", t, Place::Anchor(Anchor::LEFT).At({38, 0}).Size({20, 96}));
    auto* stripeImage = stripe->AddComponent<Image>();
    stripeImage->SetRounded(10);
    stripeImage->raycastTarget = false;
    // Stretched over the row, starting 80 from the left and ending 340 before the right edge. On a
    // 960 wide row that is 80 to 620, which stays clear of the levels button that starts at 638.
    Text* name = UI::Label(UI::Node("Name", t, Place::Span(Anchor::BOTTOM_LEFT, Anchor::TOP_RIGHT)
                                                    .Pivot(Anchor::LEFT)
                                                    .At({80, 0})
                                                    .Size({-80 - 340, 0})),
                           "", Style::Type::BODY, Style::Palette::INK, TextAnchor::MiddleLeft);

    // The three state icons share one place, 832 to 928 on a 960 wide row; two shown at once would
    // cover each other. The levels button ends at 808, 24 short of them.
    GameObject* play = Badge("PlayIcon", t, Place::Anchor(Anchor::RIGHT).At({-80, 0}).Size({ICON, ICON}), Style::Palette::TASK,
                             "ui_play_icon");
    GameObject* done = Badge("CompletedIcon", t, Place::Anchor(Anchor::RIGHT).At({-80, 0}).Size({ICON, ICON}),
                             Style::Palette::GOLD, "ui_cleared_icon");
    GameObject* locked = Padlock(t, Place::Anchor(Anchor::RIGHT).At({-80, 0}).Size({ICON, ICON}));

    // Left of the state icon with a clear gap, wide enough that its word keeps off the round ends.
    LabelledButton levels =
        UI::Button("LevelsButton", t, Place::Anchor(Anchor::RIGHT).At({-237, 0}).Size({170, 84}),
                   TextKey{"ui_levels_button"}, {Style::Rgb(0xECF0F1), Style::Palette::INK, Style::Type::SMALL});
    levels.button->gameObject()->GetComponent<Image>()->shadow.enabled = false;
    UI::ClickSound(levels.button);

    row->uiButton = button;
    row->categoryNameText = name;
    row->playIcon = play;
    row->completedIcon = done;
    row->lockedIcon = locked;
    row->levelsButton = levels.button;
    // Only the stripe and the play disc are listed for recolouring. The gold disc and the grey
    // padlock stay out, so their colours keep meaning cleared and locked.
    row->coloredGraphics.emplace_back(stripeImage);
    row->coloredGraphics.emplace_back(play->GetComponent<Image>());
    return g;
}

GameObject* BuildLevelItemUI(Transform* parent) {
    GameObject* g = UI::Node("LevelTile", parent, Place::Anchor(Anchor::CENTER).Size({290, 250}));
    UI::Panel(g, 36, Style::Palette::PANEL);
    auto* button = g->AddComponent<Engine::Button>();
    LockedLook(button);
    UI::ClickSound(button);
    auto* item = g->AddComponent<Pelloran::LevelItemUI>();
    Transform* t = g->transform();

    // The disc covers 25 to 135 from the tile's top and the letters 168 to 228, so the 250 high
    // tile holds both without overlap.
    GameObject* disc = UI::Node("Number", t, Place::Anchor(Anchor::TOP).At({0, -80}).Size({110, 110}));
    auto* discImage = disc->AddComponent<Image>();
    discImage->shape = Image::Shape::Circle;
    discImage->raycastTarget = false;
    Text* number = UI::Label(UI::Fill("Value", disc->transform()), "", Style::Type::SUBTITLE, Style::Palette::WHITE);
    number->fontStyle = FontStyle::Bold;
    Text* letters = UI::Label(UI::Node("Letters", t, Place::Anchor(Anchor::BOTTOM).At({0, 52}).Size({270, 60})), "",
                              Style::Type::SMALL, Style::Palette::INK);

    // One corner for all three state icons. It spans 214 to 278 across the 290 wide tile, just
    // clear of the number disc that ends at 200.
    const Place corner = Place::Anchor(Anchor::TOP_RIGHT).At({-44, -44}).Size({64, 64});
    GameObject* play = Badge("PlayIcon", t, corner, Style::Palette::GO, "ui_play_icon");
    GameObject* done = Badge("CompletedIcon", t, corner, Style::Palette::GOLD, "ui_cleared_icon");
    GameObject* locked = Padlock(t, corner);
    // The padlock's shapes have fixed sizes that ignore the given place. Scaled by 0.7, its 60 by
    // 77 outline becomes about 42 by 54 and fits the 64 wide corner.
    locked->transform()->SetLocalScale({0.7f, 0.7f, 1});

    item->uiButton = button;
    item->numberText = number;
    item->levelPreviewText = letters;
    item->playIcon = play;
    item->completedIcon = done;
    item->lockedIcon = locked;
    item->lockedColor = LOCKED;
    // The disc gets no colour here; it is listed so that the item can colour it.
    item->coloredGraphics.emplace_back(discImage);
    return g;
}

}  // namespace Content
