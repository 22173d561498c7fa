#include "content/UIFactory.h"
#include "content/screens/Screens.h"
#include "core/StringManager.h"
#include "puzzle_ui/RewardAdButton.h"

namespace Content {

using namespace Engine;

void BuildPackScreen(Quarnell::Screen* screen, Pelloran::UIController* ui) {
    Transform* t = screen->transform();
    UI::Label(UI::Node("Title", t, Place::Anchor(Anchor::TOP).At({0, -70}).Size({600, 120})),
              TextKey{"ui_pack_title"}, Style::Pairs::SKY_TITLE.size, Style::Pairs::SKY_TITLE.text)
        ->fontStyle = FontStyle::Bold;
    // The task list hangs from here (the menu controller puts the list item in it).
    GameObject* list = UI::Node("PackList", t, Place::Anchor(Anchor::TOP).At({0, -180}).Size({960, 0}));
    ui->packListContainer = list->transform();

    // Free coins through the framework's ad manager: hidden unless it has an ad (or in test mode).
    LabelledButton reward =
        UI::Button("RewardAdButton", t, Place::Anchor(Anchor::BOTTOM).At({0, 150}).Size({520, 130}),
                   TextKey{"ui_free_coins"}, {.fill = Style::Palette::GOLD});
    UI::ClickSound(reward.button);
    reward.button->gameObject()->AddComponent<Pelloran::RewardAdButton>()->coinsToReward = 25;
}

}  // namespace Content
