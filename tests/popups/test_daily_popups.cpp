/*
 * Shows the two daily popups, built from the game's own templates, and reads back their texts,
 * colours and closing choices. The completion popup takes its numbers from the data passed to
 * Show; the calendar gets none and draws on the controller's daily record and on DateUti's current
 * day. Show comes before the reads, with Step() letting frames pass, and a button press reports
 * through the Recorder callback into the fixture's two fields.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "content/popups/Popups.h"
#include "core/DateUti.h"
#include "core/StringManager.h"
#include "puzzle/DailyProgressStore.h"
#include "puzzle/GameController.h"
#include "support/ShippedUITest.h"
#include "ui_style/Style.h"

using Mivaro::DateUti;
using Mivaro::StringManager;

namespace {

// The parse result is dereferenced unchecked, so this is for well-formed literal dates only.
DateUti::Date D(const char* text) { return *DateUti::ParseDate(text); }

// The daily popups as the game's templates build them, on the shipped string table.
class DailyPopupsTest : public ShippedUITest {
protected:
    DailyPopupsTest() : ShippedUITest("wi_daily_ui") {}
    void TearDown() override {
        // DateUti's clock is shared by the whole process, so the day fixed by a test is dropped
        // here and does not reach the next one.
        DateUti::SetClock(nullptr);
        ShippedUITest::TearDown();
    }
    Quarnell::Popup::PopupClosed Recorder() {
        return [this](bool cancelled, const Quarnell::PopupData& out) {
            closedCancelled = cancelled;
            // The pointer form of any_cast gives null for another type instead of throwing, so
            // anything but exactly one string is recorded as "".
            closedWith = out.size() == 1 && std::any_cast<std::string>(&out[0]) ? *std::any_cast<std::string>(&out[0]) : "";
        };
    }
    static Quarnell::PopupData Result(bool first, int32_t streak, int32_t reward, int32_t best) {
        // The popup reads these by position and exact type, hence the explicit std::string and
        // int32_t. A reward of 25 puts 40 and 65 in the sixth and seventh places.
        return {std::any(std::string("2027-03-14")), std::any(first), std::any(streak), std::any(reward),
                std::any(int32_t(0)), std::any(int32_t(40)), std::any(int32_t(40 + reward)), std::any(best)};
    }
    // A game controller whose daily record has `days` solved (in order).
    Pelloran::GameController* Controller(const std::vector<const char*>& days) {
        // The object is made inactive and switched on last, so the empty word file and the daily
        // store are in place before the controller becomes active.
        auto* g = Engine::GameObject::Create("gc", nullptr, false);
        auto* gc = g->AddComponent<Pelloran::GameController>();
        gc->wordFile = "";
        gc->dailyStore = std::make_shared<Pelloran::DailyProgressStore>(dirs->data());
        for (const char* d : days) gc->dailyStore->Solve(D(d));
        g->SetActive(true);
        return gc;
    }
    static std::string Fmt(const char* key, std::vector<std::string> args) {
        return StringManager::FormatArgs(StringManager::Find(key), args);
    }

    // Starts as true, so the first check for false can only pass if the callback really ran.
    bool closedCancelled = true;
    std::string closedWith;
};

TEST_F(DailyPopupsTest, CompletionShowsTheStreakAndTheCoinsAndClosesWithItsChoice) {
    auto* popup = Content::BuildDailyCompletePopup(canvas->transform());
    Step();
    popup->Show(Result(true, 3, 25, 5), Recorder());
    Step(20);
    EXPECT_TRUE(popup->Complete());
    EXPECT_EQ(popup->titleText->text, StringManager::Find("ui_daily_solved"));
    EXPECT_EQ(popup->dateText->text, Fmt("ui_daily_date", {"2027", "3", "14"}));
    EXPECT_EQ(popup->streakText->text, Fmt("ui_daily_streak", {"3"}));
    EXPECT_EQ(popup->bestText->text, Fmt("ui_daily_best", {"5"}));
    EXPECT_EQ(popup->rewardText->text, "+25");
    EXPECT_TRUE(popup->rewardRow->activeInHierarchy());
    popup->calendarButton->onClick.Invoke();
    EXPECT_FALSE(closedCancelled);
    // The choice is known as soon as the click returns; the frames stepped afterwards let this
    // popup finish before it is shown again.
    EXPECT_EQ(closedWith, "calendar");
    Step(20);

    // A day solved before: said so, and no coins shown.
    popup->Show(Result(false, 3, 0, 5), Recorder());
    Step(20);
    EXPECT_EQ(popup->titleText->text, StringManager::Find("ui_daily_solved_again"));
    EXPECT_FALSE(popup->rewardRow->activeInHierarchy());
    popup->okButton->onClick.Invoke();
    EXPECT_EQ(closedWith, "home");
    Step(20);

    // Without the controller's data: a plain headline and a log line, no numbers made up.
    logs.clear();
    // One number is not the expected list. Complete() turns false and the texts of the previous
    // showing must be cleared, or the old streak would stay on screen.
    popup->Show({std::any(3)}, Recorder());
    EXPECT_FALSE(popup->Complete());
    EXPECT_EQ(popup->streakText->text, "");
    EXPECT_FALSE(popup->rewardRow->activeInHierarchy());
    ASSERT_FALSE(logs.empty());
}

TEST_F(DailyPopupsTest, CalendarMarksTheSolvedDaysOfThisMonthAndRingsToday) {
    // The 12th to the 14th make a run of three, longer than 28 February and 1 March together, so
    // both the current and the best streak are 3. The February day must not appear among March's
    // marks.
    Controller({"2027-02-28", "2027-03-01", "2027-03-12", "2027-03-13", "2027-03-14"});
    auto* popup = Content::BuildDailyCalendarPopup(canvas->transform());
    Step();
    DateUti::SetToday(D("2027-03-14"));
    popup->Show({}, Recorder());
    Step(20);
    using namespace std::chrono;
    EXPECT_EQ(popup->ShownMonth(), year(2027) / March);
    EXPECT_EQ(popup->ShownSolvedDays(), (std::vector<unsigned>{1, 12, 13, 14}));
    EXPECT_EQ(popup->monthText->text, Fmt("ui_daily_month", {"2027", "3"}));
    EXPECT_EQ(popup->streakText->text, Fmt("ui_daily_calendar_streak", {"3", "3"}));
    // 1 March 2027 is a Monday: the first row starts with an empty Sunday.
    EXPECT_EQ(popup->CellOfDay(1), 1);
    EXPECT_EQ(popup->dayTexts[0]->text, "");
    // CellOfDay gives -1 for a day outside the month, which the cast would turn into a huge index,
    // so these two helpers are only for days of the shown month.
    auto mark = [&](unsigned day) { return popup->dayMarks[size_t(popup->CellOfDay(day))].Get(); };
    auto text = [&](unsigned day) { return popup->dayTexts[size_t(popup->CellOfDay(day))].Get(); };
    for (unsigned day : {1u, 12u, 13u, 14u}) {
        EXPECT_TRUE(mark(day)->gameObject()->activeSelf()) << day;
        EXPECT_EQ(mark(day)->color, Style::Palette::DAILY) << day;
        EXPECT_EQ(text(day)->color, Style::Palette::WHITE) << day;
        EXPECT_EQ(text(day)->text, std::to_string(day));
    }
    EXPECT_TRUE(mark(14)->outline.enabled) << "today is ringed";
    EXPECT_FALSE(mark(13)->outline.enabled);
    EXPECT_FALSE(mark(15)->gameObject()->activeSelf());
    EXPECT_EQ(text(15)->color, Style::Palette::INK);
    // The 31st is in cell 31, so cell 32 would be 1 April and has to stay blank.
    EXPECT_EQ(popup->dayTexts[size_t(popup->CellOfDay(31)) + 1]->text, "") << "April is not shown";
    popup->closeButton->onClick.Invoke();
    EXPECT_FALSE(closedCancelled);
    Step(20);

    // Two days on, the 15th missed: the streak shows 0, today is ringed on white, unsolved.
    DateUti::SetToday(D("2027-03-16"));
    popup->Show({}, Recorder());
    Step(20);
    // The missed 15th ends the run, so the current streak falls to 0 while the best stays 3.
    EXPECT_EQ(popup->streakText->text, Fmt("ui_daily_calendar_streak", {"0", "3"}));
    // The mark now shows for an unsolved day because it carries today's ring; its white fill and
    // ink text tell it from a solved day.
    EXPECT_TRUE(mark(16)->gameObject()->activeSelf());
    EXPECT_TRUE(mark(16)->outline.enabled);
    EXPECT_EQ(mark(16)->color, Style::Palette::WHITE);
    EXPECT_EQ(text(16)->color, Style::Palette::INK);
    EXPECT_FALSE(mark(14)->outline.enabled);
    popup->closeButton->onClick.Invoke();
    Step(20);

    // A month over six rows, and the year's end: October 2027 starts on a Friday.
    DateUti::SetToday(D("2027-10-31"));
    popup->Show({}, Recorder());
    Step(20);
    EXPECT_EQ(popup->CellOfDay(1), 5);
    // Friday is column 5, so the 31st lands in cell 5 + 30 = 35, the first cell of the sixth row;
    // a grid of five rows ends at cell 34.
    EXPECT_EQ(popup->CellOfDay(31), 35);
    EXPECT_EQ(popup->CellOfDay(32), -1);
    EXPECT_TRUE(popup->ShownSolvedDays().empty());
    EXPECT_EQ(popup->dayTexts[35]->text, "31");
}

}  // namespace
