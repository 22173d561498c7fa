#include "core/UserData.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/Constants.h"
#include "core/CryptoUtil.h"
#include "core/DateUti.h"
#include "core/FileUtil.h"
#include "core/Language.h"
#include "core/MasterDataLoader.h"
#include "core/PlatformUtil.h"
#include "core/SaveWriter.h"
#include "core/Settings.h"
#include "core/StorageNotices.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace Mivaro {
namespace {

std::unique_ptr<UserData>& Cached() {
    static std::unique_ptr<UserData> instance;
    return instance;
}

using Json = nlohmann::ordered_json;

// ---- the save document, described once: writing and reading both follow these tables ----

// A persisted field: its key and its member. The member's type is the JSON kind written and the
// only kind read back; an integer outside the member's range reads as absent.
template <class Record>
struct Field {
    const char* key;
    std::variant<bool Record::*, int32_t Record::*, int64_t Record::*, std::string Record::*> member;
    // For a string: what a JSON null reads as. Without it, null is a wrong type like any other.
    std::string (*whenNull)() = nullptr;
};

template <class Record>
struct SubRecord {
    const char* key;
    Record UserData::*member;
    std::span<const Field<Record>> fields;
};

// The units list: an array of empty objects, one per unit.
struct UnitList {
    const char* key;
    std::vector<UserData::Unit> UserData::*member;
};

const Field<UserData::Setting> kSettingFields[] = {
    {"enable_bgm", &UserData::Setting::enable_bgm},
    {"current_bgm_name", &UserData::Setting::current_bgm_name},
    {"enable_se", &UserData::Setting::enable_se},
    {"enable_notification", &UserData::Setting::enable_notification},
};
const Field<UserData::History> kHistoryFields[] = {
    {"opened_review1", &UserData::History::opened_review1},
};
const Field<UserData::Language> kLanguageFields[] = {
    // No string at all gives the system's language; an empty string stays empty.
    {"language", &UserData::Language::language, &::Mivaro::Language::FromSystemSetting},
};
const Field<UserData::Currency> kCurrencyFields[] = {
    {"virtual_currency", &UserData::Currency::virtual_currency},
};
const Field<UserData::Time> kTimeFields[] = {
    {"game_start_time", &UserData::Time::game_start_time},
    {"reward_ad_opened_at", &UserData::Time::reward_ad_opened_at},
};
const Field<UserData::Tutorial> kTutorialFields[] = {
    {"flag", &UserData::Tutorial::flag},
};
const Field<UserData::Stage> kStageFields[] = {
    {"current_area_id", &UserData::Stage::current_area_id},
    {"current_task", &UserData::Stage::current_task},
    {"current_stage_index", &UserData::Stage::current_stage_index},
};

// The document's members in the order they are written.
const auto kDocument = std::make_tuple(
    SubRecord<UserData::Setting>{"setting", &UserData::setting, kSettingFields},
    SubRecord<UserData::History>{"history", &UserData::history, kHistoryFields},
    SubRecord<UserData::Language>{"language", &UserData::language, kLanguageFields},
    SubRecord<UserData::Currency>{"currency", &UserData::currency, kCurrencyFields},
    UnitList{"units", &UserData::units},
    SubRecord<UserData::Time>{"time", &UserData::time, kTimeFields},
    SubRecord<UserData::Tutorial>{"tutorial", &UserData::tutorial, kTutorialFields},
    SubRecord<UserData::Stage>{"stage", &UserData::stage, kStageFields});

// ---- writing ----

template <class Record>
void Write(const SubRecord<Record>& sub, const UserData& data, Json& doc) {
    Json& out = doc[sub.key];
    out = Json::object();
    const Record& record = data.*sub.member;
    for (const Field<Record>& f : sub.fields) std::visit([&](auto m) { out[f.key] = record.*m; }, f.member);
}

void Write(const UnitList& list, const UserData& data, Json& doc) {
    Json& out = doc[list.key];
    out = Json::array();
    for (size_t i = 0; i < (data.*list.member).size(); ++i) out.push_back(Json::object());
}

// ---- reading: a member of the wrong type, or out of range, counts as absent ----

const Json* Find(const Json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

template <class T>
void ReadValue(const Json& v, T& out, std::string (*whenNull)()) {
    if constexpr (std::is_same_v<T, bool>) {
        if (v.is_boolean()) out = v.get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (v.is_string())
            out = v.get<std::string>();
        else if (v.is_null() && whenNull)
            out = whenNull();
    } else {
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<T>::max())) out = static_cast<T>(u);
        } else if (v.is_number_integer()) {
            auto i = v.get<int64_t>();
            if (i >= std::numeric_limits<T>::min() && i <= std::numeric_limits<T>::max()) out = static_cast<T>(i);
        }
    }
}

template <class Record>
void Read(const SubRecord<Record>& sub, const Json& doc, UserData& data) {
    const Json* obj = Find(doc, sub.key);
    if (!obj || !obj->is_object()) return;
    Record& record = data.*sub.member;
    for (const Field<Record>& f : sub.fields)
        if (const Json* v = Find(*obj, f.key))
            std::visit([&](auto m) { ReadValue(*v, record.*m, f.whenNull); }, f.member);
}

void Read(const UnitList& list, const Json& doc, UserData& data) {
    const Json* arr = Find(doc, list.key);
    if (!arr || !arr->is_array()) return;
    for (const Json& e : *arr)
        if (e.is_object()) (data.*list.member).push_back(UserData::Unit{});
}

}  // namespace

// ---- sub-records ----

void UserData::Currency::SetBalance(int64_t balance) {
    // Floored at 0 and kept within 32 bits: a huge award never wraps around to a negative balance.
    balance = std::clamp<int64_t>(balance, 0, std::numeric_limits<int32_t>::max());
    virtual_currency = static_cast<int32_t>(balance);
    if (reactive_virtual_currency) reactive_virtual_currency->SetValue(virtual_currency);
}

void UserData::Currency::AddVirtualCurrency(int32_t vc) { SetBalance(int64_t{virtual_currency} + vc); }
void UserData::Currency::ConsumeVirtualCurrency(int32_t vc) { SetBalance(int64_t{virtual_currency} - vc); }

void UserData::Currency::Dispose() { reactive_virtual_currency.reset(); }

void UserData::Currency::OnAfterDeserialize() {
    if (reactive_virtual_currency) reactive_virtual_currency->SetValue(virtual_currency);
}

int32_t UserData::Time::CalcRemainSecToOpenRewardAd() const {
    // On the low 32 bits of both times, with wrap-around, as the record always has.
    uint32_t opened = static_cast<uint32_t>(reward_ad_opened_at);
    uint32_t now = static_cast<uint32_t>(DateUti::UnixTimeNow());
    auto remain = static_cast<int32_t>(opened + static_cast<uint32_t>(Constants::REWARD_AD_INTERVAL) - now);
    return std::max<int32_t>(0, remain);
}

bool UserData::Stage::IsTaskCleared(int32_t areaId, int32_t taskId) const {
    return current_area_id >= areaId && taskId < current_task;
}

bool UserData::Stage::IsCurrentTask(int32_t areaId, int32_t taskId) const {
    return areaId == current_area_id && taskId == current_task;
}

bool UserData::Stage::IsStageCleared(int32_t areaId, int32_t taskId, int32_t stageIndex) const {
    return IsTaskCleared(areaId, taskId) ||
           (areaId == current_area_id && taskId == current_task && stageIndex < current_stage_index);
}

// ---- record ----

void UserData::Initialize() {
    time.game_start_time = DateUti::UnixTimeNow();
    language.language = ::Mivaro::Language::FromSystemSetting();
    setting.current_bgm_name = Constants::BGM_NAMES[0];
    stage.current_area_id = 1;
    stage.current_task = 0;
    stage.current_stage_index = 0;
}

void UserData::Dispose() {
    currency.Dispose();
    reactive_unit_count.reset();
}

void UserData::OnAfterDeserialize() {
    // Sub-records are values here, so an absent one already holds its constructed state.
    currency.OnAfterDeserialize();
}

std::string UserData::ToJson() const {
    Json doc = Json::object();
    std::apply([&](const auto&... member) { (Write(member, *this, doc), ...); }, kDocument);
    return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::unique_ptr<UserData> UserData::FromJson(std::string_view text) {
    Json doc = Engine::ParseJson(text, JSON_LIMITS);
    if (doc.is_discarded() || !doc.is_object()) return nullptr;
    auto data = std::make_unique<UserData>();
    std::apply([&](const auto&... member) { (Read(member, doc, *data), ...); }, kDocument);
    data->OnAfterDeserialize();
    return data;
}

// ---- the game's reading ----

namespace {

// A sub-record (or the units list) the document does not hold as its kind takes the fresh
// player's value: a save without `stage` starts at area 1, not at an area that does not exist.
template <class Record>
void TakeFreshIfMissing(const SubRecord<Record>& sub, const Json& doc, const UserData& fresh, UserData& data) {
    const Json* obj = Find(doc, sub.key);
    if (obj && obj->is_object()) return;
    for (const Field<Record>& f : sub.fields)
        std::visit([&](auto m) { (data.*sub.member).*m = (fresh.*sub.member).*m; }, f.member);
}

void TakeFreshIfMissing(const UnitList&, const Json&, const UserData&, UserData&) {
    // A fresh player has no units either.
}

}  // namespace

std::unique_ptr<UserData> UserData::FromSaveText(std::string_view text) {
    auto data = FromJson(text);
    if (!data) return nullptr;
    const Json doc = Engine::ParseJson(text, JSON_LIMITS);
    UserData fresh;
    fresh.Initialize();
    std::apply([&](const auto&... member) { (TakeFreshIfMissing(member, doc, fresh, *data), ...); }, kDocument);
    Stage& s = data->stage;
    s.current_area_id = std::clamp<int32_t>(s.current_area_id, 1, Constants::LAST_AREA_ID);
    s.current_task = std::max<int32_t>(s.current_task, 0);
    s.current_stage_index = std::max<int32_t>(s.current_stage_index, 0);
    // The balance goes through the same floor as every change of it (and the observable follows).
    data->currency.AddVirtualCurrency(0);
    return data;
}

// ---- files ----

std::string UserData::SavePath() { return (fs::path(PlatformUtil::WritablePath()) / FILE_NAME).string(); }
std::string UserData::BackupSavePath(const std::string& savePath) { return savePath + ".bac"; }
std::string UserData::CorruptSavePath(const std::string& savePath, int n) {
    return savePath + ".corrupt" + (n == 0 ? std::string() : "." + std::to_string(n));
}

namespace {

UserData::ReadResult ReadFile(const std::string& path) {
    using ReadResult = UserData::ReadResult;
    ReadResult r;
    try {
        if (!FileUtil::Exists(path)) return r;
        r.status = ReadResult::Status::Unreadable;
        std::vector<uint8_t> bytes = FileUtil::ReadAll(path, UserData::MAX_FILE_SIZE);
        r.text = MasterDataLoader::Decode(bytes);
        if (r.text.empty()) {
            r.error = "the save file holds no text";
            return r;
        }
        r.record = UserData::FromJson(r.text);
        if (!r.record) {
            r.error = "the save file's text is not a save document";
            return r;
        }
        r.status = ReadResult::Status::Ok;
    } catch (const FileError& e) {
        r.error = e.what();
        r.errorCode = e.code;
        r.record.reset();
    } catch (const std::exception& e) {
        r.error = e.what();
        r.record.reset();
    }
    return r;
}

std::string TmpPath(const std::string& path) { return path + ".tmp"; }
// The backup is copied back under a name of its own, so a ".tmp" left by a cut-off save is
// never written over before it has been looked at.
std::string RestoreStagingPath(const std::string& path) { return path + ".restore"; }

bool NotPermitted(int code) { return code == EACCES || code == EPERM; }

std::string FileName(const std::string& path) { return fs::path(path).filename().string(); }

// A file of the save we may not read (another user's, or locked away by the player) is not
// damage: it stays where it is and nothing is saved or rotated over it.
struct NotPermittedError : std::runtime_error {
    NotPermittedError(const std::string& what, std::string systemText)
        : std::runtime_error(what), systemText(std::move(systemText)) {}
    std::string systemText;
};

void RefuseIfNotPermitted(const std::string& file) {
    if (!FileUtil::Exists(file)) return;
    try {
        (void)FileUtil::ReadAll(file, UserData::MAX_FILE_SIZE);
    } catch (const FileError& e) {
        if (NotPermitted(e.code)) throw NotPermittedError(e.what(), e.SystemText());
    } catch (const std::exception&) {
        // Readable, only not a save (too large, not a regular file): the save decides.
    }
}

// Moves an unreadable file to the first free ".corrupt" name of the save. The names are never
// overwritten: once MAX_CORRUPT_KEPT files are kept, the first ones stay and this one is dropped.
std::string SetAside(const std::string& file, const std::string& savePath) {
    const auto aside = FileUtil::SetAside(file, savePath, UserData::MAX_CORRUPT_KEPT);
    if (aside) {
        Engine::Log::Warning(FileName(file) + " cannot be read; it is kept aside as " + aside->filename().string());
        return aside->filename().string();
    }
    Engine::Log::Warning(FileName(file) + " cannot be read and " + std::to_string(UserData::MAX_CORRUPT_KEPT) +
                         " unreadable saves are already kept aside; it is removed");
    return {};
}

// The record to play with after making the save file whole again: the save file's own, else the
// newest whole companion's, put back in its place; nullptr when nothing can be read.
std::unique_ptr<UserData> Recover(const std::string& path) {
    using Status = UserData::ReadResult::Status;
    UserData::ReadResult main = ReadFile(path);
    if (main.status == Status::Ok) return UserData::FromSaveText(main.text);
    if (NotPermitted(main.errorCode)) {
        Engine::Log::Error("the save file may not be read (" + main.error + "); this run starts afresh and is not saved");
        StorageNotices::Post(StorageNoticeKind::SaveNotPermitted, std::strerror(main.errorCode));
        return nullptr;
    }
    if (main.status == Status::Unreadable && Settings::SavePassword().empty()) {
        // Without the key no file can be judged: every one stays as it is.
        Engine::Log::Error("the save file cannot be read: " + main.error);
        return nullptr;
    }
    if (main.status == Status::Unreadable) Engine::Log::Warning("the save file cannot be read: " + main.error);

    // The ".tmp" of a save cut off between its two renames is newer than the backup.
    const std::string tmp = TmpPath(path), backup = UserData::BackupSavePath(path);
    UserData::ReadResult from = ReadFile(tmp);
    std::string source = tmp;
    if (from.status != Status::Ok) {
        from = ReadFile(backup);
        source = backup;
        if (NotPermitted(from.errorCode)) {
            Engine::Log::Error("the backup save may not be read (" + from.error + "); this run starts afresh and is not saved");
            StorageNotices::Post(StorageNoticeKind::SaveNotPermitted, std::strerror(from.errorCode));
            return nullptr;
        }
    }
    if (from.status == Status::Ok) {
        auto record = UserData::FromSaveText(from.text);
        std::string keptAs;
        try {
            if (main.status == Status::Unreadable) keptAs = SetAside(path, path);
            if (source == tmp) {
                FileUtil::Rename(tmp, path);
            } else {
                // The backup stays the backup; its copy becomes the save file.
                const std::string staging = RestoreStagingPath(path);
                std::vector<uint8_t> bytes = FileUtil::ReadAll(backup, UserData::MAX_FILE_SIZE);
                FileUtil::WriteDurably(staging, {bytes});
                FileUtil::Rename(staging, path);
            }
            FileUtil::SyncDirectory(fs::path(path).parent_path());
            // A damaged save file played on from the backup loses the save the backup predates:
            // worth a line in the log (the player sees the backup's progress, as always).
            if (main.status == Status::Unreadable && source == backup) {
                Engine::Log::Warning("the save file cannot be read, so the game goes on from its backup " +
                                     FileName(backup) + ": the last save is lost");
                // The player sees older progress than they left: they are told, and where the
                // damaged file is kept.
                StorageNotices::Post(StorageNoticeKind::SaveFromBackup, keptAs.empty() ? FileName(path) : keptAs);
            } else
                Engine::Log::Info("the save file was brought back from " + FileName(source));
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("the save file could not be brought back: ") + e.what());
        }
        return record;
    }

    // Nothing readable. A ".tmp" alone is only what a first save left when it was cut off; a save
    // file or backup that cannot be read is the player's progress, kept aside and reported.
    const bool mainBad = main.status == Status::Unreadable, backupBad = from.status == Status::Unreadable;
    if (!mainBad && !backupBad) return nullptr;
    Engine::Log::Error("no save file can be read (" + (mainBad ? main.error : from.error) + "); starting afresh");
    StorageNotices::Post(StorageNoticeKind::SaveUnreadable, mainBad ? FileName(path) : FileName(backup));
    try {
        if (mainBad) SetAside(path, path);
        if (backupBad) SetAside(backup, path);
        FileUtil::SyncDirectory(fs::path(path).parent_path());
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("an unreadable save file could not be kept aside: ") + e.what());
    }
    return nullptr;
}

struct WriteFailure {
    std::string message;     // for the log
    std::string systemText;  // for the player
    bool notPermitted = false;
};

// Runs on the save writer's thread: `json` is the record's text, taken on the caller's thread.
bool Write(const std::string& json, const std::string& path, WriteFailure& failure) {
    using Status = UserData::ReadResult::Status;
    const std::string tmp = TmpPath(path);
    bool tmpMayExist = false;
    try {
        std::vector<uint8_t> salt, iv;
        std::vector<uint8_t> cipher = CryptoUtil::Encrypt(json, salt, iv);
        if (cipher.empty()) {
            failure.message = failure.systemText = "encryption gave no data";
            return false;
        }
        RefuseIfNotPermitted(path);
        RefuseIfNotPermitted(UserData::BackupSavePath(path));
        const fs::path dir = fs::path(path).parent_path();
        FileUtil::TightenDirectory(dir.empty() ? fs::path(".") : dir);
        // A whole ".tmp" with no save file is a save cut off between its renames: it becomes the
        // save file (and so the backup below) before a new ".tmp" replaces it.
        if (!FileUtil::Exists(path) && ReadFile(tmp).status == Status::Ok) FileUtil::Rename(tmp, path);
        tmpMayExist = true;
        FileUtil::WriteDurably(tmp, {salt, iv, cipher});
        if (FileUtil::Exists(path)) {
            // Only a readable file becomes the backup; a damaged one is kept aside so the last
            // good backup survives. rename() replaces the old backup atomically.
            if (ReadFile(path).status == Status::Ok)
                FileUtil::Rename(path, UserData::BackupSavePath(path));
            else
                SetAside(path, path);
        }
        FileUtil::Rename(tmp, path);
        tmpMayExist = false;
        FileUtil::SyncDirectory(dir);
        return true;
    } catch (const NotPermittedError& e) {
        failure.message = e.what();
        failure.systemText = e.systemText;
        failure.notPermitted = true;
    } catch (const FileError& e) {
        failure.message = e.what();
        failure.systemText = e.SystemText();
    } catch (const std::exception& e) {
        failure.message = failure.systemText = e.what();
    }
    if (tmpMayExist) {
        try {
            FileUtil::Remove(tmp);
        } catch (const std::exception&) {
            // The next save removes it before writing.
        }
    }
    return false;
}

}  // namespace

namespace {

// The record stays in memory as it is, and the next save tries again.
void Report(const WriteFailure& failure) {
    Engine::Log::Error("the progress could not be saved: " + failure.message);
    StorageNotices::Post(failure.notPermitted ? StorageNoticeKind::SaveNotPermitted : StorageNoticeKind::SaveFailed,
                         failure.systemText);
}

// The save of `data` as a job for the writer, and the file it goes to; nullopt (reported) when
// there is no writable directory at all.
std::optional<std::pair<std::string, SaveWriter::Job>> SaveJobOf(const UserData& data) {
    std::string path;
    try {
        path = UserData::SavePath();
    } catch (const std::exception& e) {
        WriteFailure failure;
        failure.message = failure.systemText = e.what();
        Report(failure);
        return std::nullopt;
    }
    // The settings are read here, so the writer's encryption only reads a loaded password.
    (void)Settings::SavePassword();
    SaveWriter::Job job = [json = data.ToJson(), path] {
        WriteFailure failure;
        if (Write(json, path, failure)) return true;
        Report(failure);
        return false;
    };
    return std::make_pair(path, std::move(job));
}

// Queues the save of `data` and returns the file it goes to; nullopt (reported) when there is no
// writable directory at all.
std::optional<std::string> QueueSave(const UserData& data) {
    auto save = SaveJobOf(data);
    if (!save) return std::nullopt;
    SaveWriter::Post(save->first, std::move(save->second));
    return save->first;
}

}  // namespace

SaveWriter::Job UserData::SaveJob() const {
    auto save = SaveJobOf(*this);
    return save ? std::move(save->second) : SaveWriter::Job();
}

bool UserData::WriteSaveFile(const UserData& data, const std::string& path, std::string* error) {
    // Through the writer, so it lands after any save of the same file already queued.
    (void)Settings::SavePassword();
    auto failure = std::make_shared<WriteFailure>();
    SaveWriter::Post(path, [json = data.ToJson(), path, failure] { return Write(json, path, *failure); });
    SaveWriter::Flush();
    if (SaveWriter::LastSucceeded(path)) return true;
    if (error) *error = failure->message;
    return false;
}

bool UserData::Save() const {
    const auto path = QueueSave(*this);
    if (!path) return false;
    SaveWriter::Flush();
    return SaveWriter::LastSucceeded(*path);
}

namespace {
std::atomic<bool> g_backgroundSavesHeld{false};
}  // namespace

void UserData::SaveInBackground() const {
    if (g_backgroundSavesHeld) return;
    (void)QueueSave(*this);
}

void UserData::HoldBackgroundSaves() { g_backgroundSavesHeld = true; }
void UserData::ReleaseBackgroundSaves() { g_backgroundSavesHeld = false; }
bool UserData::BackgroundSavesHeld() { return g_backgroundSavesHeld; }

void UserData::FlushSaves() { SaveWriter::Flush(); }

UserData::ReadResult UserData::ReadSaveFile(const std::string& path) {
    SaveWriter::Flush();
    return ReadFile(path);
}

std::unique_ptr<UserData> UserData::Load() {
    // What is still queued is the newest record: it is on disk before the file is read.
    SaveWriter::Flush();
    std::unique_ptr<UserData> record;
    try {
        record = Recover(SavePath());
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("the save file cannot be read: ") + e.what());
    }
    if (record) return record;
    auto fresh = std::make_unique<UserData>();
    fresh->Initialize();
    return fresh;
}

void UserData::Restore() {
    SaveWriter::Flush();
    try {
        (void)Recover(SavePath());
    } catch (const std::exception&) {
        // No writable directory: Load starts a fresh record.
    }
}

UserData& UserData::Instance() {
    auto& cached = Cached();
    if (!cached) cached = Load();
    return *cached;
}

void UserData::Reload() {
    SaveWriter::Flush();
    Cached().reset();
}

}  // namespace Mivaro
