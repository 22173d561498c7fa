#include "core/UserData.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <span>
#include <tuple>
#include <type_traits>
#include <variant>

#include "core/Constants.h"
#include "core/CryptoUtil.h"
#include "core/DateUti.h"
#include "core/FileUtil.h"
#include "core/Language.h"
#include "core/MasterDataLoader.h"
#include "core/PlatformUtil.h"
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

bool IsUsableFile(const std::string& path) {
    return UserData::ReadSaveFile(path).status == UserData::ReadResult::Status::Ok;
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
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return nullptr;
    auto data = std::make_unique<UserData>();
    std::apply([&](const auto&... member) { (Read(member, doc, *data), ...); }, kDocument);
    data->OnAfterDeserialize();
    return data;
}

// ---- files ----

std::string UserData::SavePath() { return (fs::path(PlatformUtil::WritablePath()) / FILE_NAME).string(); }
std::string UserData::BackupSavePath(const std::string& savePath) { return savePath + ".bac"; }
std::string UserData::CorruptSavePath(const std::string& savePath) { return savePath + ".corrupt"; }

UserData::ReadResult UserData::ReadSaveFile(const std::string& path) {
    ReadResult r;
    try {
        if (!FileUtil::Exists(path)) return r;
        r.status = ReadResult::Status::Unreadable;
        std::vector<uint8_t> bytes = FileUtil::ReadAll(path, MAX_FILE_SIZE);
        r.text = MasterDataLoader::Decode(bytes);
        if (r.text.empty()) {
            r.error = "the save file holds no text";
            return r;
        }
        r.record = FromJson(r.text);
        if (!r.record) {
            r.error = "the save file's text is not a save document";
            return r;
        }
        r.status = ReadResult::Status::Ok;
    } catch (const std::exception& e) {
        r.error = e.what();
        r.record.reset();
    }
    return r;
}

bool UserData::WriteSaveFile(const UserData& data, const std::string& path, std::string* error) {
    try {
        std::vector<uint8_t> salt, iv;
        std::vector<uint8_t> cipher = CryptoUtil::Encrypt(data.ToJson(), salt, iv);
        if (cipher.empty()) {
            if (error) *error = "encryption gave no data";
            return false;
        }
        const std::string tmp = path + ".tmp";
        FileUtil::WriteDurably(tmp, {salt, iv, cipher});
        if (FileUtil::Exists(path)) {
            // Only a readable file becomes the backup; a damaged one is set aside so the last
            // good backup survives. rename() replaces the old file atomically.
            if (IsUsableFile(path)) {
                FileUtil::Rename(path, BackupSavePath(path));
            } else {
                Engine::Log::Warning("the save file was unreadable; it is kept aside as " + CorruptSavePath(path));
                FileUtil::Rename(path, CorruptSavePath(path));
            }
        }
        FileUtil::Rename(tmp, path);
        FileUtil::SyncDirectory(fs::path(path).parent_path());
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

bool UserData::Save() const {
    try {
        return WriteSaveFile(*this, SavePath());
    } catch (const std::exception&) {
        return false;
    }
}

std::unique_ptr<UserData> UserData::Load() {
    try {
        const std::string path = SavePath();
        ReadResult r = ReadSaveFile(path);
        if (r.status == ReadResult::Status::Ok) return std::move(r.record);
        if (r.status == ReadResult::Status::Unreadable) {
            // A damaged save file must not cost the player their progress: the backup is the
            // previous good save.
            Engine::Log::Warning("the save file cannot be read (" + r.error + "); trying the backup");
            ReadResult b = ReadSaveFile(BackupSavePath(path));
            if (b.status == ReadResult::Status::Ok) return std::move(b.record);
        }
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("the save file cannot be read: ") + e.what());
    }
    auto fresh = std::make_unique<UserData>();
    fresh->Initialize();
    return fresh;
}

void UserData::Restore() {
    try {
        const std::string path = SavePath();
        const std::string backup = BackupSavePath(path);
        if (FileUtil::Exists(path) || !FileUtil::Exists(backup)) return;
        std::vector<uint8_t> bytes = FileUtil::ReadAll(backup, MAX_FILE_SIZE);
        const std::string tmp = path + ".tmp";
        FileUtil::WriteDurably(tmp, {bytes});
        FileUtil::Rename(tmp, path);
        FileUtil::SyncDirectory(fs::path(path).parent_path());
    } catch (const std::exception&) {
        // Nothing to restore from; Load starts a fresh record.
    }
}

UserData& UserData::Instance() {
    auto& cached = Cached();
    if (!cached) cached = Load();
    return *cached;
}

void UserData::Reload() { Cached().reset(); }

}  // namespace Mivaro
