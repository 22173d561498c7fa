/*
 * Takes a snapshot of the menus as JSON by reading the live UI objects, without changing them.
 * DescribeMenus finds the controller and combines what the helpers return for each part. A part
 * that does not exist becomes null, an empty value or false, so the snapshot can be taken before
 * the menus are built.
 */
#include "app/MenuState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "popups/SettingsPopup.h"
#include "menus/UIController.h"
#include "screens/PopupManager.h"

namespace App {

using nlohmann::json;

namespace {

// Clamping keeps each channel to two digits, so "#RRGGBB" and its end mark just fill the 8 bytes.
// A channel of 0.5 gives 127.5, rounded to 128 and written as 80.
std::string Hex(Engine::Color c) {
    auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    char out[8];
    std::snprintf(out, sizeof out, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return out;
}

// Half transparent is the limit: a group fading in counts as shown once its alpha, parents
// included, is above 0.5.
bool Shown(const Engine::GameObject* g) {
    return g && g->activeInHierarchy() && Engine::CanvasGroup::InheritedAlpha(g) > 0.5f;
}

// The text is given even while it is hidden; "shown" tells the two cases apart.
json Caption(const Engine::Ref<Engine::Text>& ref) {
    const Engine::Text* t = ref.Get();
    if (!t) return nullptr;
    return {{"text", t->text}, {"shown", Shown(t->gameObject())}};
}

json TaskList(const Pelloran::UIController& ui) {
    const Pelloran::PackItemUI* pack = ui.PackItem();
    // Null means no pack is there, unlike a pack whose "rows" are empty.
    if (!pack) return nullptr;
    json rows = json::array();
    for (const Pelloran::CategoryItemUI* row : pack->Rows()) {
        const auto* levels = row->levelsButton.Get();
        // "levelsButton" reads the button's own active flag, so it can be true while a parent
        // hides the whole list.
        rows.push_back({{"name", row->Name()},
                        {"state", Pelloran::CategoryItemUI::StateName(row->RowState())},
                        {"tappable", row->Tappable()},
                        {"levelsButton", levels && levels->gameObject()->activeSelf()}});
    }
    const auto* header = pack->displayNameText.Get();
    return {{"header", header ? header->text : ""}, {"color", Hex(pack->HeaderColor())}, {"rows", rows}};
}

json LevelList(const Pelloran::UIController& ui) {
    json items = json::array();
    for (const Pelloran::LevelItemUI* item : ui.LevelItems())
        items.push_back({{"stage", item->StageIndex()},
                         {"state", Pelloran::LevelItemUI::StateName(item->ItemState())},
                         {"tappable", item->Tappable()},
                         {"letters", item->Letters()}});
    return items;
}

json Settings() {
    auto* popups = Quarnell::PopupManager::Instance();
    // The cast of a null popup is null too, so one test below covers no manager, no popup and a
    // popup of another type.
    auto* popup = popups ? dynamic_cast<Pelloran::SettingsPopup*>(popups->GetPopup(Mivaro::PopupId::Settings)) : nullptr;
    if (!popup) return nullptr;
    const auto* music = popup->musicToggle.Get();
    const auto* sound = popup->soundToggle.Get();
    const auto* version = popup->AppVersionText();
    return {{"open", popup->isShowing},
            {"music", music && music->isOn()},
            {"sound", sound && sound->isOn()},
            {"version", version ? version->text : ""}};
}

}  // namespace

json DescribeMenus() {
    const Pelloran::UIController* ui = Pelloran::UIController::Instance();
    if (!ui) return nullptr;
    const auto* back = ui->BackButton();
    const auto* background = ui->backgroundImage.Get();
    // "back" is true only if a tap would work: the button shows and is interactable. "background"
    // is the image's alpha in thousandths, with 0 also standing for no image.
    return {{"taskList", TaskList(*ui)},
            {"levels", LevelList(*ui)},
            {"topBar",
             {{"back", back && Shown(back->gameObject()) && back->interactable},
              {"pack", Caption(ui->topBarPackText)},
              {"category", Caption(ui->topBarCategoryText)},
              {"level", Caption(ui->topBarLevelText)}}},
            {"background", background ? std::round(background->color.a * 1000) / 1000 : 0.0},
            {"settings", Settings()}};
}

}  // namespace App
