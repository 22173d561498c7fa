/*
 * Loads a day's puzzle as a playable level, records that it was solved and packs the result for a
 * popup. Read gives nothing when the file cannot be used; Solve goes through the store when there
 * is one and otherwise through progress held in this object.
 */
#include "puzzle/DailyLevel.h"

#include "core/DateUti.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace Pelloran {

using Mivaro::DateUti;

std::optional<ActiveLevel> DailyLevel::Read(DailyPuzzle::Date day, Engine::Color color) {
    const int32_t index = DailyPuzzle::LevelIndexOf(day);
    const std::string path = DailyPuzzle::LevelPath(index);
    auto text = Engine::Resources::LoadText(path);
    auto data = text ? std::make_shared<LevelData>(*text, path) : nullptr;
    // A level that does not parse, or is another day's, has nothing to play.
    if (!data || data->IsRefused() || data->Id() != DailyPuzzle::LevelId(index) || data->Words().empty()) {
        Engine::Log::Error("the daily level " + path + " of " + DateUti::FormatDate(day) +
                           (text ? " is broken" : " is missing"));
        return std::nullopt;
    }
    return ActiveLevel::OneLevelTask(std::move(data), path, color, index, 1);
}

DailyProgress::Solved DailyLevel::Solve(DailyProgressStore* store, DailyPuzzle::Date today,
                                        const std::function<void(const DailyProgress::Solved&)>& pay) {
    // A date that is set outranks today, so a solve after midnight still goes to that date.
    const DailyPuzzle::Date day = _date.value_or(today);
    if (store) return store->Solve(day, pay);
    const DailyProgress::Solved solved = _memory.Solve(day);
    // Called after the solve because it needs the result; it may be empty.
    if (pay) pay(solved);
    return solved;
}

std::vector<std::any> DailyLevel::PopupData(DailyPuzzle::Date day, const DailyProgress::Solved& solved,
                                            int32_t extraWords, int32_t coinsBefore, int32_t coinsAfter,
                                            int32_t bestStreak) {
    // The values are told apart by position alone, and std::any gives each back only as its exact
    // type, so a change of order or type here must be matched where they are read.
    return {std::any(DateUti::FormatDate(day)), std::any(solved.firstTime), std::any(solved.streak),
            std::any(solved.reward),            std::any(extraWords),       std::any(coinsBefore),
            std::any(coinsAfter),               std::any(bestStreak)};
}

}  // namespace Pelloran
