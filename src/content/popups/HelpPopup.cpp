/*
 * Builds the help popup: one panel whose title, body and page number are shared by all pages, and
 * a picture drawn from shapes and texts for each page. The picture functions make their drawing
 * directly under the panel, all in the same place and all switched off. The builder pairs each
 * with its title and body in the popup's page list, where the order of the calls is the order of
 * the pages. The hints page also gives the popup two price texts to fill in. The popup is returned
 * switched off.
 */
#include <string>

#include "content/UIFactory.h"
#include "content/popups/Popups.h"
#include "core/StringManager.h"
#include "engine/ui/Image.h"

namespace Content {

using namespace Engine;
using Mivaro::StringManager;

namespace {

// Pictures and body text are both 120 narrower than this, 800, so their edges line up.
constexpr float PANEL_WIDTH = 920;
constexpr float PICTURE_HEIGHT = 300;

// A round face with a symbol or a letter, as the game screen draws its buttons and bubbles; never
// a button itself (a picture takes no tap and no focus).
GameObject* Disc(const std::string& name, Transform* parent, Vector2 at, float side, const std::string& label,
                 Color fill, Color ink, float size) {
    // The position is measured from the parent's centre, so a drawing keeps its form if the
    // parent's size changes.
    GameObject* g = UI::Node(name, parent, Place::Anchor(Anchor::CENTER).At(at).Size({side, side}));
    auto* image = g->AddComponent<Image>();
    image->shape = Image::Shape::Circle;
    image->color = fill;
    image->shadow.enabled = true;
    image->raycastTarget = false;
    Text* t = UI::Label(UI::Fill("Label", g->transform()), label, size, ink);
    t->raycastTarget = false;
    return g;
}

// A small pill under or over a picture's part (a price, a count, a key's name).
GameObject* Tag(const std::string& name, Transform* parent, Vector2 at, Vector2 size, const std::string& label, Color fill,
                Color ink, float fontSize) {
    GameObject* g = UI::Node(name, parent, Place::Anchor(Anchor::CENTER).At(at).Size(size));
    // A radius of half the height makes the ends half circles: a 200 by 64 strip gets 32.
    Image* image = UI::Panel(g, size.y / 2, fill);
    image->shadow.enabled = false;
    image->raycastTarget = false;
    UI::Label(UI::Fill("Label", g->transform()), label, fontSize, ink)->raycastTarget = false;
    return g;
}

// A page's picture on a patch of the sky, so the game's white faces show on the white panel.
GameObject* Picture(const std::string& name, Transform* panel) {
    // Centred 400 below the panel's top and 300 high, it covers -250 to -550; the body text begins
    // at -600.
    GameObject* g = UI::Node(name, panel, Place::Anchor(Anchor::TOP).At({0, -400}).Size({PANEL_WIDTH - 120, PICTURE_HEIGHT}));
    Image* sky = UI::Panel(g, 30, Style::Palette::SKY);
    sky->shadow.enabled = false;
    sky->raycastTarget = false;
    // All the pictures overlap, so each starts hidden and no more than the current page's should
    // be on.
    g->SetActive(false);
    return g;
}

// Spelling: three letters on a small wheel, two of them chosen, the strip above spelling them.
GameObject* SpellingPicture(Transform* panel) {
    GameObject* g = Picture("SpellingPicture", panel);
    Transform* t = g->transform();
    // With its centre at -35 and a radius of 110 the wheel reaches up to 75, just where the
    // strip's lower edge lies at 73.
    GameObject* wheel = UI::Node("Wheel", t, Place::Anchor(Anchor::CENTER).At({0, -35}).Size({220, 220}));
    auto* disc = wheel->AddComponent<Image>();
    disc->shape = Image::Shape::Circle;
    disc->color = Style::Palette::WHITE;
    disc->shadow.enabled = true;
    disc->raycastTarget = false;
    const Color chosen = Style::Palette::TASK_DEEP;
    Disc("C", wheel->transform(), {0, 55}, 80, "C", chosen, Style::Palette::WHITE, 48);
    Disc("A", wheel->transform(), {-58, -40}, 80, "A", chosen, Style::Palette::WHITE, 48);
    // The letter not chosen gets a pale face and dark ink; the strip's "CA" has to match the two
    // coloured discs.
    Disc("T", wheel->transform(), {58, -40}, 80, "T", Style::Rgb(0xECF0F1), Style::Palette::INK, 48);
    Tag("Strip", t, {0, 105}, {200, 64}, "CA", chosen, Style::Palette::WHITE, 44);
    return g;
}

// The hints: the three buttons with their prices.
GameObject* HintsPicture(Transform* panel, Pelloran::HelpPopup* popup) {
    GameObject* g = Picture("HintsPicture", panel);
    Transform* t = g->transform();
    struct Face {
        const char* symbolKey;
        std::string price;
        float x;
    };
    // The first price is a fixed symbol; the two left empty are filled through the popup. The x
    // also tells the faces apart in the loop, so moving a button to another side changes which
    // price text is stored.
    const Face faces[] = {{"ui_hint_icon", "▶", -250}, {"ui_multi_hint_icon", "", 0}, {"ui_target_hint_icon", "", 250}};
    for (const Face& f : faces) {
        Disc(std::string("Hint") + f.symbolKey, t, {f.x, -10}, 140, StringManager::Find(f.symbolKey), Style::Palette::WHITE,
             Style::Palette::INK, Style::Type::SYMBOL);
        GameObject* tag = Tag(std::string("Price") + f.symbolKey, t, {f.x + 55, 70}, {90, 54}, f.price, Style::Palette::GOLD,
                              Style::Palette::INK, Style::Type::SMALL);
        // The picture above it is still switched off, so the search has to include inactive
        // objects.
        Text* price = tag->GetComponentInChildren<Text>(true);
        // The middle button at 0 is the multi hint and the one at 250 the target hint; -250 meets
        // neither test and keeps its symbol.
        if (f.x == 0) popup->multiHintPriceText = price;
        if (f.x > 0) popup->targetHintPriceText = price;
    }
    return g;
}

// Extra words: the ★ button with its count, and the coins they turn into.
GameObject* ExtraWordsPicture(Transform* panel) {
    GameObject* g = Picture("ExtraWordsPicture", panel);
    Transform* t = g->transform();
    Disc("Star", t, {-150, -10}, 140, StringManager::Find("ui_extra_words_icon"), Style::Palette::WHITE, Style::Palette::INK,
         Style::Type::SYMBOL);
    // A sample count, not the player's; it overlaps the star's upper right edge, as the price tags
    // do on the hint buttons.
    Tag("Count", t, {-95, 70}, {64, 54}, "3", Style::Palette::TASK_DEEP, Style::Palette::WHITE, Style::Type::SMALL);
    UI::Label(UI::Node("Arrow", t, Place::Anchor(Anchor::CENTER).At({0, -10}).Size({100, 100})), "→", Style::Type::SYMBOL,
              Style::Palette::SECONDARY)
        ->raycastTarget = false;
    UI::Coin(UI::Node("Coin", t, Place::Anchor(Anchor::CENTER).At({150, -10}).Size({120, 120})), 10)->raycastTarget = false;
    return g;
}

// The keys: a few key caps.
GameObject* KeysPicture(Transform* panel) {
    GameObject* g = Picture("KeysPicture", panel);
    Transform* t = g->transform();
    struct Cap {
        const char* label;
        Vector2 at;
        float width;
    };
    // Places are cap centres: the upper row covers -310 to -150, -100 to 100 and 150 to 310, well
    // inside the 800 wide picture. Widths are set by hand, so a longer label needs a wider cap.
    const Cap caps[] = {{"Tab", {-230, 60}, 160}, {"Enter", {0, 60}, 200}, {"Esc", {230, 60}, 160},
                        {"1 2 3", {-170, -70}, 220}, {"F1", {80, -70}, 120}, {"Ctrl+M", {260, -70}, 200}};
    for (const Cap& c : caps) {
        GameObject* cap = UI::Node(std::string("Key") + c.label, t, Place::Anchor(Anchor::CENTER).At(c.at).Size({c.width, 100}));
        Image* face = UI::Panel(cap, 20, Style::Rgb(0xECF0F1));
        face->raycastTarget = false;
        face->outline.enabled = true;
        face->outline.color = Style::Rgb(0xBDC3C7);
        face->outline.width = 4;
        UI::Label(UI::Fill("Label", cap->transform()), c.label, Style::Type::SUBTITLE, Style::Palette::INK)->raycastTarget = false;
    }
    return g;
}

}  // namespace

Pelloran::HelpPopup* BuildHelpPopup(Transform* parent) {
    GameObject* g = UI::Fill("help", parent);
    g->SetActive(false);
    auto* popup = g->AddComponent<Pelloran::HelpPopup>();
    popup->animDuration = 0.25f;
    popup->animType = Quarnell::Popup::AnimType::Zoom;
    // The scale peaks at 1.06 after 0.175 s and comes to rest at 1 after 0.25 s.
    popup->animCurve = AnimationCurve{Keyframe(0, 0, 0, 2.8f), Keyframe(0.7f, 1.06f, 0, 0), Keyframe(1, 1, 0, 0)};
    UI::Fill("Dim", g->transform())->AddComponent<Image>()->color = Style::Palette::DIM;

    GameObject* panel = UI::Node("Panel", g->transform(), Place::Anchor(Anchor::CENTER).Size({PANEL_WIDTH, 1320}));
    UI::Panel(panel);
    popup->animContainer = panel->rectTransform();
    Transform* p = panel->transform();
    UI::Label(UI::Node("Heading", p, Place::Anchor(Anchor::TOP).At({0, -70}).Size({760, 60})), TextKey{"ui_help_title"},
              Style::Type::BODY, Style::Palette::SECONDARY);
    // Title and body stay empty here, because their words change with the page.
    Text* title = UI::Label(UI::Node("Title", p, Place::Anchor(Anchor::TOP).At({0, -140}).Size({800, 90})), "",
                            Style::Type::POPUP_TITLE);
    title->fontStyle = FontStyle::Bold;
    popup->titleText = title;
    Text* body = UI::Label(UI::Node("Body", p, Place::Anchor(Anchor::TOP).At({0, -820}).Size({PANEL_WIDTH - 120, 440})), "",
                           Style::Type::BODY, Style::Palette::INK, TextAnchor::UpperLeft);
    body->lineSpacing = 1.15f;
    popup->bodyText = body;

    // Builds both string keys from one short name: "spell" gives "ui_help_spell_title" and
    // "ui_help_spell_body". The strings are looked up now, while the popup is built, and the page
    // holds the results, not the keys.
    auto page = [&](GameObject* picture, const char* key) {
        popup->pages.push_back({picture, StringManager::Find(std::string("ui_help_") + key + "_title"),
                                StringManager::Find(std::string("ui_help_") + key + "_body")});
    };
    page(SpellingPicture(p), "spell");
    // The only picture that needs the popup itself, to store its price texts.
    page(HintsPicture(p, popup), "hints");
    page(ExtraWordsPicture(p), "extra");
    page(KeysPicture(p), "keys");

    // ← 1 / 4 → over the close button.
    LabelledButton previous = UI::Button("PreviousPageButton", p, Place::Anchor(Anchor::BOTTOM).At({-300, 230}).Size({130, 120}),
                                         "←", ButtonLook::OnWhite(Style::Type::SYMBOL));
    LabelledButton next = UI::Button("NextPageButton", p, Place::Anchor(Anchor::BOTTOM).At({300, 230}).Size({130, 120}), "→",
                                     ButtonLook::OnWhite(Style::Type::SYMBOL));
    // The number's box reaches from -150 to 150 and the arrow buttons begin at -235 and 235, so
    // the three never touch.
    popup->pageText = UI::Label(UI::Node("Page", p, Place::Anchor(Anchor::BOTTOM).At({0, 230}).Size({300, 80})), "",
                                Style::Type::SUBTITLE, Style::Palette::SECONDARY);
    LabelledButton close = UI::Button("CloseButton", p, Place::Anchor(Anchor::BOTTOM).At({0, 100}).Size({420, 120}),
                                      TextKey{"ui_close"}, ButtonLook::OnWhite(Style::Type::BUTTON));
    // The stored fields are plain buttons, so the click sound is added here for all three at once.
    for (Engine::Button* b : {previous.button, next.button, close.button}) UI::ClickSound(b);
    popup->previousButton = previous.button;
    popup->nextButton = next.button;
    popup->closeButton = close.button;
    // Enter closes it from any page; the arrows turn them.
    popup->Focus()->defaultButton = close.button;
    return popup;
}

}  // namespace Content
