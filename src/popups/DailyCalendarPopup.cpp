/*
 * Fills a grid of day cells for the current month each time the popup shows, marking solved days
 * and today and writing the month and streak texts. OnShowing sets the month and its first cell,
 * which CellOfDay relies on, so that method gives meaningful answers only after a showing.
 */
#include "popups/DailyCalendarPopup.h"

#include <algorithm>
#include <string>

#include "core/DateUti.h"
#include "core/StringManager.h"
#include "engine/GameObject.h"
#include "puzzle/GameController.h"
#include "core/DailyDateText.h"

namespace Pelloran {

using Mivaro::StringManager;
using namespace std::chrono;

void DailyCalendarPopup::Awake() {
    if (auto* b = closeButton.Get()) b->onClick.AddListener(this, [this] { Hide(false); });
}

int DailyCalendarPopup::CellOfDay(unsigned day) const {
    const unsigned last = unsigned((_month / std::chrono::last).day());
    if (day < 1 || day > last) return -1;
    // In a month starting on a Wednesday the first cell is 3, so day 1 is cell 3 and day 15 is
    // cell 17.
    return _firstCell + int(day) - 1;
}

void DailyCalendarPopup::OnShowing(const Quarnell::PopupData&) {
    // Read once, so the month, the ringed day and the streak agree even around midnight.
    const year_month_day today = Mivaro::DateUti::Today();
    _month = today.year() / today.month();
    _today = unsigned(today.day());
    _firstCell = int(weekday(sys_days(_month / 1)).c_encoding());  // 0: Sunday
    const GameController* gc = GameController::Instance();
    // Without a game controller the calendar still shows, with no solved days and streaks of 0.
    _solved = gc ? gc->DailyRecord().DaysSolvedIn(_month) : std::vector<unsigned>{};

    if (auto* t = monthText.Get()) t->text = DailyMonthText(_month);
    if (auto* t = streakText.Get()) {
        const int32_t streak = gc ? gc->DailyRecord().StreakOn(today) : 0;
        const int32_t best = gc ? gc->DailyRecord().BestStreak() : 0;
        t->text = StringManager::FormatArgs(StringManager::Find("ui_daily_calendar_streak"),
                                            {std::to_string(streak), std::to_string(best)});
    }
    const unsigned last = unsigned((_month / std::chrono::last).day());
    for (int cell = 0; cell < CELLS; ++cell) {
        // The inverse of CellOfDay: with a first cell of 3, cell 0 gives -2 and stays blank, and
        // cell 3 gives 1.
        const int day = cell - _firstCell + 1;
        const bool inMonth = day >= 1 && unsigned(day) <= last;
        // The binary search relies on the solved days being in ascending order.
        const bool solved = inMonth && std::binary_search(_solved.begin(), _solved.end(), unsigned(day));
        const bool isToday = inMonth && unsigned(day) == _today;
        Engine::Image* mark = size_t(cell) < dayMarks.size() ? dayMarks[size_t(cell)].Get() : nullptr;
        Engine::Text* text = size_t(cell) < dayTexts.size() ? dayTexts[size_t(cell)].Get() : nullptr;
        if (mark) {
            mark->gameObject()->SetActive(solved || isToday);
            // Today is ringed, solved or not (on white when not: a ring takes its fill's alpha).
            mark->color = solved ? solvedColor : Engine::Color::White();
            mark->outline.enabled = isToday;
            mark->outline.color = todayColor;
        }
        if (text) {
            text->text = inMonth ? std::to_string(day) : "";
            text->color = solved ? solvedTextColor : dayTextColor;
        }
    }
}

}  // namespace Pelloran
