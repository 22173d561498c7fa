#pragma once
#include <chrono>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/Popup.h"

namespace Pelloran {

// The popup "daily_calendar": this month's days, weeks from Sunday, with the days whose daily
// puzzle was solved filled and today ringed, and the streak under it. It reads the game
// controller's daily record and the date utility's today each time it opens (no input data).
class DailyCalendarPopup : public Quarnell::Popup {
public:
    static constexpr int CELLS = 42;  // six weeks of seven days

    // Template authoring: CELLS day cells in reading order, each a mark with a number on it.
    Engine::Ref<Engine::Text> monthText;
    Engine::Ref<Engine::Text> streakText;
    std::vector<Engine::Ref<Engine::Image>> dayMarks;
    std::vector<Engine::Ref<Engine::Text>> dayTexts;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Color solvedColor = Engine::Color::Hex("#8E44AD");
    Engine::Color todayColor = Engine::Color::Hex("#F1C40F");
    Engine::Color dayTextColor = Engine::Color::Hex("#2C3E50");
    Engine::Color solvedTextColor = Engine::Color::White();

    void OnShowing(const Quarnell::PopupData& inData) override;

    // What the last opening shows: the month, its solved days, today's day of the month.
    std::chrono::year_month ShownMonth() const { return _month; }
    const std::vector<unsigned>& ShownSolvedDays() const { return _solved; }
    unsigned ShownToday() const { return _today; }
    // The cell of day `day` of the shown month (0..CELLS-1), or -1 when it has none.
    int CellOfDay(unsigned day) const;

protected:
    void Awake() override;

private:
    std::chrono::year_month _month{std::chrono::year(2027), std::chrono::January};
    std::vector<unsigned> _solved;
    unsigned _today = 0;
    int _firstCell = 0;
};

}  // namespace Pelloran
