#include "puzzle/LadderProgressStore.h"

#include <exception>

#include "core/FileUtil.h"
#include "core/PlatformUtil.h"
#include "core/SaveWriter.h"
#include "core/StorageNotices.h"
#include "engine/Log.h"
#include "puzzle/StoreFile.h"

namespace fs = std::filesystem;

namespace Pelloran {

namespace {

constexpr std::string_view SUBJECT = "the ladder's progress";

bool WriteFile(const fs::path& path, const std::string& text) { return StoreFile::Write(path, text, SUBJECT); }

}  // namespace

LadderProgressStore::LadderProgressStore(fs::path dir) : _path(std::move(dir) / FILE_NAME) {
    const StoreFile file{std::string(SUBJECT), "the ladder starts again from its first level", MAX_FILE_SIZE,
                         MAX_CORRUPT_KEPT};
    const auto read = file.Load(
        _path, [](std::string_view text) { return LadderProgress::FromJson(text).has_value(); },
        [this](std::string_view text, std::string* problem) {
            auto progress = LadderProgress::FromJson(text, problem);
            if (progress) _progress = std::move(*progress);
            return progress.has_value();
        });
    if (read.outcome == StoreFile::Outcome::NotPermitted) _path.clear();
    // The player is told once that the ladder starts again.
    if (read.outcome == StoreFile::Outcome::SetAside)
        Mivaro::StorageNotices::Post(Mivaro::StorageNoticeKind::LadderReset, read.keptAs);
}

LadderProgressStore::~LadderProgressStore() { Mivaro::SaveWriter::Flush(); }

std::shared_ptr<LadderProgressStore> LadderProgressStore::InDataDirectory() {
    try {
        return std::make_shared<LadderProgressStore>(fs::path(Mivaro::PlatformUtil::WritablePath()));
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("the ladder's progress stays in memory: no data directory: ") + e.what());
        return nullptr;
    }
}

void LadderProgressStore::Settle(int32_t savedBalance) {
    const int32_t solved = _progress.Solved();
    if (!_progress.Settle(savedBalance)) return;
    Engine::Log::Info(_progress.Solved() == solved
                          ? std::string("the ladder's last step is in the save file: it counts")
                          : "the ladder's last step never reached the save file: level " +
                                std::to_string(_progress.Solved() + 1) + " is to climb again");
    SaveInBackground();
}

void LadderProgressStore::Open() {
    if (_progress.IsOpen()) return;
    _progress.Open();
    SaveInBackground();
}

bool LadderProgressStore::Solve(int32_t level) {
    _progress.Open();
    if (!_progress.Solve(level)) return false;
    // A step that has not landed yet stays in flight with this one.
    if (!_stepLevel || StepLanded()) _stepLevel = level;
    if (Writable()) Post();
    return true;
}

bool LadderProgressStore::SaveInBackground() {
    if (_path.empty()) return false;  // a file we may not read is not replaced
    // The last step's job may still wait, or have failed: it is written again with this one.
    if (_stepLevel && StepLanded()) _stepLevel.reset();
    Post();
    return true;
}

bool LadderProgressStore::StepLanded() const {
    return !Mivaro::SaveWriter::Pending(_path.string()) && Mivaro::SaveWriter::LastSucceeded(_path.string());
}

void LadderProgressStore::Post() {
    const std::string after = _progress.ToJson();
    auto pay = _stepLevel && payment ? payment() : std::pair<int32_t, SaveJob>{0, nullptr};
    if (!pay.second) {
        Mivaro::SaveWriter::Post(_path.string(), [path = _path, after] { return WriteFile(path, after); });
        return;
    }
    // The step in flight with the balance of the save that pays it, then that save, then the step
    // taken: nothing posted later runs in between.
    const std::string before = _progress.InFlight({*_stepLevel, pay.first}).ToJson();
    Mivaro::SaveWriter::PostInOrder(_path.string(), [path = _path, before, after, save = std::move(pay.second)] {
        if (!WriteFile(path, before)) return false;
        if (!save()) return false;
        return WriteFile(path, after);
    });
}

bool LadderProgressStore::Save() {
    if (!SaveInBackground()) return false;
    Mivaro::SaveWriter::Flush();
    return Mivaro::SaveWriter::LastSucceeded(_path.string());
}

}  // namespace Pelloran
