#include <string>

#include "content/UIFactory.h"
#include "content/screens/Screens.h"
#include "core/StringManager.h"
#include "core/UserData.h"
#include "dialogs/SafeButton.h"
#include "puzzle/GameController.h"
#include "menus/UIController.h"
#include "screens/PopupManager.h"

namespace Content {

using namespace Engine;
using Mivaro::StringManager;

void BuildMainScreen(Quarnell::Screen* screen, Pelloran::UIController* ui) {
    Transform* t = screen->transform();
    UI::Label(UI::Node("Title", t, Place::Anchor(Anchor::TOP).At({0, -245}).Size({1000, 180})),
              TextKey{"ui_title"}, Style::Type::HERO, Style::Pairs::SKY_TITLE.text);
    UI::Label(UI::Node("Subtitle", t, Place::Anchor(Anchor::TOP).At({0, -355}).Size({1000, 80})),
              TextKey{"ui_subtitle"}, Style::Pairs::SKY_SUBTITLE.size, Style::Pairs::SKY_SUBTITLE.text);

    // Over the sky and the sea: the island's land below stays in view.
    GameObject* panel =
        UI::Node("Panel", t, Place::Anchor(Anchor::TOP).Pivot(Anchor::TOP).At({0, -420}).Size({860, 400}));
    UI::Panel(panel);
    Transform* p = panel->transform();
    Text* area = UI::Label(UI::Node("AreaName", p, Place::Anchor(Anchor::TOP).At({0, -80}).Size({780, 90})), "",
                           Style::Type::POPUP_TITLE);
    Text* task = UI::Label(UI::Node("TaskName", p, Place::Anchor(Anchor::TOP).At({0, -165}).Size({780, 70})), "",
                           Style::Type::BODY, Style::Palette::SECONDARY);
    LabelledButton play = UI::Button("PlayButton", p, Place::Anchor(Anchor::BOTTOM).At({0, 105}).Size({560, 140}),
                                     StringManager::Find("ui_play"));
    UI::ClickSound(play.button);
    // Play opens the task list; the current task's row starts the level.
    play.button->onClick.AddListener(play.button, [] {
        if (auto* c = Pelloran::UIController::Instance()) c->OnMainScreenPlayClicked();
    });
    ui->playButton = play.button->gameObject();
    ui->playButtonText = play.label;

    // The settings popup, in the top-right corner: the sun has the top-left one, and the title
    // keeps a margin below both buttons.
    Engine::Button* settings =
        UI::Button("SettingsButton", t, Place::Anchor(Anchor::TOP_RIGHT).At({-150, -85}).Size({220, 120}),
                   TextKey{"ui_settings_button"}, ButtonLook::OnWhite(Style::Type::BODY))
            .button;
    UI::ClickSound(settings);
    settings->onClick.AddListener(settings, [] {
        if (auto* p = Quarnell::PopupManager::Instance()) p->Show(Mivaro::PopupId::Settings);
    });

    // How to play, left of the island button (clear of the sun).
    Engine::Button* help =
        UI::Button("HelpButton", t, Place::Anchor(Anchor::TOP_RIGHT).At({-705, -85}).Size({220, 120}),
                   TextKey{"ui_help_button"}, ButtonLook::OnWhite(Style::Type::BODY))
            .button;
    UI::ClickSound(help);
    help->onClick.AddListener(help, [] {
        if (auto* p = Quarnell::PopupManager::Instance()) p->Show(Mivaro::PopupId::Help);
    });

    BuildDailyHomePanel(screen);
    BuildLadderHomeButton(screen);

    // The player's record, in the bottom-right corner over the island's beach.
    Engine::Button* record =
        UI::Button("RecordButton", t, Place::Anchor(Anchor::BOTTOM_RIGHT).At({-150, 110}).Size({220, 120}),
                   TextKey{"ui_record_button"}, ButtonLook::OnWhite(Style::Type::BODY))
            .button;
    UI::ClickSound(record);
    record->onClick.AddListener(record, [] {
        if (auto* gc = Pelloran::GameController::Instance()) gc->ShowRecord();
    });

    // The way back to the finished areas, from area 2 on, left of the settings button (the game
    // controller gives it its action).
    Engine::Button* island =
        UI::Button("IslandButton", t, Place::Anchor(Anchor::TOP_RIGHT).At({-425, -85}).Size({290, 120}),
                   TextKey{"ui_island_button"}, ButtonLook::OnWhite(Style::Type::BODY))
            .button;
    UI::ClickSound(island);
    auto* islandSafe = island->gameObject()->AddComponent<Mivaro::SafeButton>();
    islandSafe->OnClicked = [] {
        if (auto* gc = Pelloran::GameController::Instance(); gc && gc->islandButtonAction) gc->islandButtonAction();
    };
    ui->SetIslandButton(islandSafe);

    // The position shown follows the saved one each time the screen shows.
    Ref<Text> areaRef(area), taskRef(task);
    Ref<GameObject> islandRef(island->gameObject());
    auto refresh = [areaRef, taskRef, islandRef] {
        const auto& stage = Mivaro::UserData::Instance().stage;
        if (GameObject* b = islandRef.Get()) b->SetActive(stage.current_area_id > 1);
        if (auto* a = areaRef.Get()) a->text = StringManager::GetAreaName(stage.current_area_id);
        if (auto* k = taskRef.Get())
            k->text = StringManager::FormatArgs(StringManager::Find("ui_main_position"),
                                                {StringManager::GetTaskName(stage.current_area_id, stage.current_task),
                                                 std::to_string(int64_t{stage.current_stage_index} + 1)});
    };
    refresh();
    screen->showTransition.onTransition.AddListener(screen, refresh);
}

}  // namespace Content
