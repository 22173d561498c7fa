/*
 * Turns the player's record into one display string per row and writes the strings to the row
 * texts. Opening builds them all first and then copies them by index, so the Row enum is what ties
 * label keys, computed values and text slots together. Value reads back from the text objects
 * themselves, not from a separate copy.
 */
#include "popups/RecordPopup.h"

#include "core/StringManager.h"
#include "engine/Log.h"

namespace Pelloran {

namespace {

std::string Count(int64_t n) { return std::to_string(n); }

}  // namespace

// ROW_COUNT is a bound rather than a row; it leaves the switch and gives an empty key, as does a
// number outside the enum.
const char* RecordPopup::LabelKey(Row row) {
    switch (row) {
        case Levels: return "ui_record_levels";
        case Words: return "ui_record_words";
        case ExtraWords: return "ui_record_extra_words";
        case Hints: return "ui_record_hints";
        case CoinsEarned: return "ui_record_coins_earned";
        case CoinsSpent: return "ui_record_coins_spent";
        case Daily: return "ui_record_daily";
        case Streak: return "ui_record_streak";
        case Days: return "ui_record_days";
        case ROW_COUNT: break;
    }
    return "";
}

void RecordPopup::Awake() {
    if (auto* b = okButton.Get()) b->onClick.AddListener(this, [this] { Hide(false); });
}

void RecordPopup::OnShowing(const Quarnell::PopupData& inData) {
    const RecordSummary* summary = inData.empty() ? nullptr : std::any_cast<RecordSummary>(&inData[0]);
    // Declared outside the branch because summary may point at it until the end of the method.
    RecordSummary empty;
    if (!summary) {
        Engine::Log::Error("record: opened without the player's record");
        summary = &empty;
    }
    using Mivaro::StringManager;
    const PlayerRecord& r = summary->record;
    auto times = [](int64_t n) { return StringManager::FormatArgs(StringManager::Find("ui_record_times"), {Count(n)}); };
    // The positions must follow the Row order, since the loop below pairs values[i] with
    // valueTexts[i]. A row added in the middle of the enum needs its value at the same place here.
    const std::string values[ROW_COUNT] = {
        times(r.LevelsClearedCount()),
        StringManager::FormatArgs(StringManager::Find("ui_record_word_count"), {Count(r.WordsFoundCount())}),
        StringManager::FormatArgs(StringManager::Find("ui_record_word_count"), {Count(r.ExtraWordsFoundCount())}),
        StringManager::FormatArgs(StringManager::Find("ui_record_hint_counts"),
                                  {Count(r.HintsUsedCount(PlayerRecord::Hint::Video)), Count(r.HintsUsedCount(PlayerRecord::Hint::Multi)),
                                   Count(r.HintsUsedCount(PlayerRecord::Hint::Target))}),
        Count(r.CoinsEarned()),
        Count(r.CoinsSpent()),
        times(summary->dailySolved),
        StringManager::FormatArgs(StringManager::Find("ui_record_streak_value"),
                                  {Count(summary->dailyStreak), Count(summary->dailyBestStreak)}),
        StringManager::FormatArgs(StringManager::Find("ui_record_day_count"), {Count(r.DaysPlayedCount())}),
    };
    for (int i = 0; i < ROW_COUNT; ++i)
        if (auto* t = valueTexts[size_t(i)].Get()) t->text = values[i];
}

// ROW_COUNT, or a row whose text is not set, reads as an empty string.
std::string RecordPopup::Value(Row row) const {
    const auto* t = row < ROW_COUNT ? valueTexts[size_t(row)].Get() : nullptr;
    return t ? t->text : std::string();
}

}  // namespace Pelloran
