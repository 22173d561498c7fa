#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "puzzle/ActiveLevel.h"
#include "puzzle/DailyProgress.h"
#include "puzzle/DailyProgressStore.h"
#include "puzzle/DailyPuzzle.h"

namespace Pelloran {

// The daily puzzle as the game controller plays it: the day's level read as a task of one level,
// the date it was opened for, and the days solved (the store's, or this run's without one).
class DailyLevel {
public:
    // The daily level of `day` as a one-level task in `color`, with no progress record yet;
    // nothing (with a log line) when its file is missing, does not parse, is another day's or has
    // no words.
    static std::optional<ActiveLevel> Read(DailyPuzzle::Date day, Engine::Color color);

    // The level on screen is the daily level of `day` (Begin) or a task level (End).
    void Begin(DailyPuzzle::Date day) { _date = day; }
    void End() { _date.reset(); }
    const std::optional<DailyPuzzle::Date>& Date() const { return _date; }

    // The days solved: `store`'s when there is one, else this run's.
    const DailyProgress& Record(const DailyProgressStore* store) const { return store ? store->progress() : _memory; }
    // Solves the day the level was opened for (so a puzzle finished after midnight counts for
    // its own day), or `today` when none is on screen.
    // `pay` gives what solving brought before the store writes the day with its save.
    DailyProgress::Solved Solve(DailyProgressStore* store, DailyPuzzle::Date today,
                                const std::function<void(const DailyProgress::Solved&)>& pay = nullptr);

    // The popup "daily_complete"'s 8 values (see DailyCompletePopup).
    static std::vector<std::any> PopupData(DailyPuzzle::Date day, const DailyProgress::Solved& solved,
                                           int32_t extraWords, int32_t coinsBefore, int32_t coinsAfter,
                                           int32_t bestStreak);

private:
    std::optional<DailyPuzzle::Date> _date;
    DailyProgress _memory;
};

}  // namespace Pelloran
