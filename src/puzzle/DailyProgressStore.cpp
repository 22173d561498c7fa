/*
 * Keeps the daily record in memory and mirrors it to its file through the save writer. The
 * constructor loads the file, Settle then resolves a day left in flight, and Solve changes the
 * record and queues the writes. Queued jobs carry their own copy of the path and text, so they
 * never read the live record. An empty path means the store works in memory only and writes
 * nothing.
 */
#include "puzzle/DailyProgressStore.h"

#include <exception>

#include "core/FileUtil.h"
#include "core/PlatformUtil.h"
#include "core/SaveWriter.h"
#include "engine/Log.h"
#include "puzzle/StoreFile.h"

namespace fs = std::filesystem;

namespace Pelloran {

namespace {

constexpr std::string_view SUBJECT = "the daily puzzle's progress";

bool WriteFile(const fs::path& path, const std::string& text) { return StoreFile::Write(path, text, SUBJECT); }

}  // namespace

// FILE_NAME is joined to the directory before Load runs, as Load reads from `_path`.
DailyProgressStore::DailyProgressStore(fs::path dir) : _path(std::move(dir) / FILE_NAME) { Load(); }

DailyProgressStore::~DailyProgressStore() { Mivaro::SaveWriter::Flush(); }

std::shared_ptr<DailyProgressStore> DailyProgressStore::InDataDirectory() {
    try {
        return std::make_shared<DailyProgressStore>(fs::path(Mivaro::PlatformUtil::WritablePath()));
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("the daily puzzle's progress stays in memory: no data directory: ") + e.what());
        return nullptr;
    }
}

fs::path DailyProgressStore::CorruptPath(int n) const { return Mivaro::FileUtil::CorruptPath(_path, n); }

void DailyProgressStore::Load() {
    const StoreFile file{std::string(SUBJECT), "the daily streak starts again", MAX_FILE_SIZE, MAX_CORRUPT_KEPT};
    // The first callback only tests whether a text parses; the second replaces `_progress`, and
    // only on success, so a refused file leaves the record empty.
    const auto read = file.Load(
        _path, [](std::string_view text) { return DailyProgress::FromJson(text).has_value(); },
        [this](std::string_view text, std::string* problem) {
            auto progress = DailyProgress::FromJson(text, problem);
            if (progress) _progress = std::move(*progress);
            return progress.has_value();
        });
    if (read.outcome == StoreFile::Outcome::NotPermitted) _path.clear();
}

void DailyProgressStore::Settle(int32_t savedBalance) {
    // Counted beforehand because Settle returns true for a dropped day too; only a higher count
    // shows that the day was accepted.
    const int32_t days = _progress.DaysSolvedCount();
    if (!_progress.Settle(savedBalance)) return;
    Engine::Log::Info(_progress.DaysSolvedCount() > days
                          ? std::string("the daily puzzle's last day solved is in the save file: it counts")
                          : std::string("the daily puzzle's last day solved never reached the save file: it is to solve again"));
    SaveInBackground();
}

DailyProgress::Solved DailyProgressStore::Solve(DailyProgress::Date date,
                                                const std::function<void(const DailyProgress::Solved&)>& pay) {
    // Copied before solving, since the text in flight must not list the day as solved.
    const DailyProgress before = _progress;
    const DailyProgress::Solved solved = _progress.Solve(date);
    // Must run before `payment` is asked, so that the balance and the save include the reward.
    if (pay) pay(solved);
    if (!solved.firstTime || _path.empty()) return solved;
    auto save = payment ? payment() : std::pair<int32_t, SaveJob>{0, nullptr};
    if (!save.second) {
        SaveInBackground();
        return solved;
    }
    // The day in flight with the balance of the save that pays it, then that save, then the day
    // solved: nothing posted later runs in between.
    Mivaro::SaveWriter::PostInOrder(_path.string(), [path = _path, flying = before.WithInFlight(date, save.first).ToJson(),
                                                     after = _progress.ToJson(), job = std::move(save.second)] {
        if (!WriteFile(path, flying)) return false;
        if (!job()) return false;
        return WriteFile(path, after);
    });
    return solved;
}

bool DailyProgressStore::SaveInBackground() {
    if (_path.empty()) return false;  // a file we may not read is not replaced
    Mivaro::SaveWriter::Post(_path.string(), [path = _path, text = _progress.ToJson()] { return WriteFile(path, text); });
    return true;
}

bool DailyProgressStore::Save() {
    if (!SaveInBackground()) return false;
    // The write is only queued until this returns, so the result must be asked for afterwards.
    Mivaro::SaveWriter::Flush();
    return Mivaro::SaveWriter::LastSucceeded(_path.string());
}

}  // namespace Pelloran
