#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace Pelloran {

// The player's record over every run: what was cleared, found, used, earned and spent, and on how
// many days the game was played. The daily puzzle's days and streaks stay in its own file; the
// record popup reads both. Counters only ever grow and stop at the largest number they hold.
class PlayerRecord {
public:
    using Date = std::chrono::year_month_day;
    enum class Hint { Video, Multi, Target };

    void LevelCleared() { Add(_levelsCleared, 1); }
    void WordFound() { Add(_wordsFound, 1); }
    void ExtraWordFound() { Add(_extraWordsFound, 1); }
    void HintUsed(Hint kind);
    // A change of the coin balance: a gain counts as earned, a loss as spent.
    void CoinsChanged(int64_t delta);
    // True when `date` was not counted yet.
    bool Played(Date date);

    int64_t LevelsClearedCount() const { return _levelsCleared; }
    int64_t WordsFoundCount() const { return _wordsFound; }
    int64_t ExtraWordsFoundCount() const { return _extraWordsFound; }
    int64_t HintsUsedCount(Hint kind) const;
    int64_t CoinsEarned() const { return _coinsEarned; }
    int64_t CoinsSpent() const { return _coinsSpent; }
    int64_t DaysPlayedCount() const { return int64_t(_daysPlayed.size()); }

    // The file's text, and back; nothing, with `problem` set, when the text is not a record.
    std::string ToJson() const;
    // A longer text is not a record (a century of days played is under 500 KB).
    static constexpr size_t MAX_TEXT_SIZE = 1024u * 1024u;
    static std::optional<PlayerRecord> FromJson(std::string_view text, std::string* problem = nullptr);

    bool operator==(const PlayerRecord&) const = default;

private:
    static void Add(int64_t& counter, int64_t amount);

    int64_t _levelsCleared = 0;
    int64_t _wordsFound = 0;
    int64_t _extraWordsFound = 0;
    int64_t _hintsVideo = 0;
    int64_t _hintsMulti = 0;
    int64_t _hintsTarget = 0;
    int64_t _coinsEarned = 0;
    int64_t _coinsSpent = 0;
    std::set<std::chrono::sys_days> _daysPlayed;
};

// What the record popup shows: the record and the daily puzzle's figures as they stand today.
struct RecordSummary {
    PlayerRecord record;
    int32_t dailySolved = 0;
    int32_t dailyStreak = 0;
    int32_t dailyBestStreak = 0;
};

}  // namespace Pelloran
