/*
 * Builds the home screen's daily panel: a streak line above a button that starts today's puzzle
 * and one that opens the calendar. The click handlers look up the managers when pressed and do
 * nothing if one is missing. The streak line is filled once during the build and again through the
 * screen's show transition, from the record held by the game controller.
 */
#include <string>

#include "content/UIFactory.h"
#include "content/screens/Screens.h"
#include "core/DateUti.h"
#include "core/StringManager.h"
#include "puzzle/GameController.h"
#include "screens/PopupManager.h"
#include "screens/ScreenManager.h"

namespace Content {

using namespace Engine;
using Mivaro::StringManager;

void BuildDailyHomePanel(Quarnell::Screen* screen) {
    // Under the Play panel: today's puzzle, the calendar, the streak.
    GameObject* panel = UI::Node("DailyPanel", screen->transform(),
                                 Place::Anchor(Anchor::TOP).Pivot(Anchor::TOP).At({0, -850}).Size({860, 250}));
    UI::Panel(panel);
    Transform* p = panel->transform();
    Text* streak = UI::Label(UI::Node("DailyStreak", p, Place::Anchor(Anchor::TOP).At({0, -50}).Size({800, 60})), "",
                             Style::Type::BODY, Style::Palette::SECONDARY);
    // The two buttons share the 860-wide panel: this one spans x -400 to 120 around its centre at
    // -140, the calendar 140 to 400, which leaves 20 between them and 30 at each side. A wider
    // button needs both positions changed.
    Engine::Button* play = UI::Button("DailyButton", p, Place::Anchor(Anchor::BOTTOM).At({-140, 90}).Size({520, 130}),
                                      TextKey{"ui_daily_button"}, ButtonLook{.fill = Style::Palette::DAILY})
                               .button;
    UI::ClickSound(play);
    play->onClick.AddListener(play, [] {
        auto* gc = Pelloran::GameController::Instance();
        // The level is started before the screen changes; if StartDailyLevel returns false, the
        // player stays on the home screen.
        if (gc && gc->StartDailyLevel())
            if (auto* m = Quarnell::ScreenManager::Instance()) m->Show("game");
    });
    Engine::Button* calendar =
        UI::Button("CalendarButton", p, Place::Anchor(Anchor::BOTTOM).At({270, 90}).Size({260, 130}),
                   TextKey{"ui_daily_calendar"}, ButtonLook::OnWhite(Style::Type::BODY))
            .button;
    calendar->GetComponent<Image>()->outline = {true, Style::Palette::DAILY, 4};
    UI::ClickSound(calendar);
    calendar->onClick.AddListener(calendar, [] {
        if (auto* m = Quarnell::PopupManager::Instance()) m->Show(Mivaro::PopupId::DailyCalendar);
    });

    // The streak as it stands today, each time the screen shows.
    Ref<Text> streakRef(streak);
    // Holds the label through a Ref and checks it on each run, because the listener may be called
    // when the label is gone. Without a controller the text stays as it was.
    auto refresh = [streakRef] {
        auto* gc = Pelloran::GameController::Instance();
        Text* s = streakRef.Get();
        if (!gc || !s) return;
        // The date is read on each run, so a screen shown again after midnight counts the streak
        // for the new day.
        const auto today = Mivaro::DateUti::Today();
        const auto& record = gc->DailyRecord();
        const std::string count = std::to_string(record.StreakOn(today));
        s->text = record.IsSolved(today) ? StringManager::FormatArgs(StringManager::Find("ui_daily_home_solved"), {count})
                                         : StringManager::FormatArgs(StringManager::Find("ui_daily_home_streak"), {count});
    };
    // Fills the label, created empty, without waiting for the first transition.
    refresh();
    screen->showTransition.onTransition.AddListener(screen, refresh);
}

}  // namespace Content
