/*
 * Creates UI nodes and dresses them with the shared look. Node and Fill make an object and set its
 * rect, while Panel, Label and Coin add a graphic to an object they are given and return it for
 * further tuning. Button chains these steps: a node, a rounded panel, the button component, and a
 * label on a child stretched over it. Text with a string-table key is first made empty and then
 * filled by Keyed.
 */
#include "content/UIFactory.h"

#include <algorithm>

#include "core/LocalizedFont.h"
#include "core/LocalizedText.h"
#include "core/SoundId.h"
#include "core/StringManager.h"
#include "audio/ButtonSound.h"
#include "content/prefabs/AudioPrefabs.h"

namespace Content {

using namespace Engine;

GameObject* UI::Node(const std::string& name, Transform* parent, const Place& place) {
    GameObject* g = GameObject::CreateUI(name, parent);
    RectTransform* rt = g->rectTransform();
    rt->anchorMin = place.anchorMin;
    rt->anchorMax = place.anchorMax;
    rt->pivot = place.pivot;
    // The position places the pivot relative to the anchor. A centred pivot anchored to TOP at {0,
    // -90} with a height of 90 covers 45 to 135 units below the parent's top edge.
    rt->anchoredPosition = place.position;
    rt->sizeDelta = place.size;
    return g;
}

GameObject* UI::Fill(const std::string& name, Transform* parent) {
    GameObject* g = GameObject::CreateUI(name, parent);
    g->rectTransform()->Stretch();
    return g;
}

namespace {

// The game's one font for every language: the engine's default, IPA P Gothic (an empty family).
std::shared_ptr<const Mivaro::LocalizedFontSetting> GameFonts() {
    // Built on the first call and then shared by the keyed labels; it is const so that no label
    // can change the fonts of the others.
    static const auto fonts = std::make_shared<const Mivaro::LocalizedFontSetting>(
        Mivaro::LocalizedFontSetting{"", "", "", "", "", ""});
    return fonts;
}

}  // namespace

Image* UI::Panel(GameObject* g, float radius, Color color) {
    Image* img = g->AddComponent<Image>();
    img->SetRounded(radius);
    img->color = color;
    img->shadow.enabled = true;
    return img;
}

Text* UI::Label(GameObject* g, const std::string& text, float size, Color color, TextAnchor align) {
    Text* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    // Lets a touch on the words reach what lies behind them, such as the button under its label.
    t->raycastTarget = false;
    return t;
}

Text* UI::Label(GameObject* g, const TextKey& key, float size, Color color, TextAnchor align) {
    return Keyed(Label(g, std::string(), size, color, align), key);
}

Text* UI::Keyed(Text* text, const TextKey& key) {
    // The text is there from the start (a layout built before the first frame measures it); the
    // key's component fills it again from the table when the object comes alive.
    text->text = Mivaro::StringManager::Find(key.key);
    GameObject* g = text->gameObject();
    // Components are added without checking for earlier ones, so key a text once.
    g->AddComponent<Mivaro::LocalizedText>(key.key);
    g->AddComponent<Mivaro::LocalizedFont>()->_fontSetting = GameFonts();
    return text;
}

LabelledButton UI::Button(const std::string& name, Transform* parent, const Place& place, const TextKey& label,
                          const ButtonLook& look) {
    // The std::string argument selects the plain-text overload, which builds the whole button
    // before the key fills its label.
    LabelledButton made = Button(name, parent, place, std::string(), look);
    Keyed(made.label, label);
    return made;
}

LabelledButton UI::Button(const std::string& name, Transform* parent, const Place& place, const std::string& label,
                          const ButtonLook& look) {
    GameObject* g = Node(name, parent, place);
    // A 420 by 130 button gets a radius of 65. The radius comes from the place's size, so a
    // stretched place with size 0 gets square corners.
    Panel(g, std::min(place.size.x, place.size.y) * 0.5f, look.fill);
    LabelledButton made;
    made.button = g->AddComponent<Engine::Button>();
    made.label = Label(Fill("Label", g->transform()), label, look.fontSize, look.textColor);
    return made;
}

Image* UI::Coin(GameObject* g, float rim) {
    Image* coin = g->AddComponent<Image>();
    coin->shape = Image::Shape::Circle;
    coin->color = Style::Palette::GOLD;
    coin->outline.enabled = true;
    coin->outline.color = Style::Palette::GOLD_RIM;
    coin->outline.width = rim;
    return coin;
}

void UI::ClickSound(Engine::Button* button) {
    button->gameObject()->AddComponent<Quarnell::ButtonSound>()->soundId = Mivaro::SoundIdString(Mivaro::SoundId::ButtonClick);
}

}  // namespace Content
