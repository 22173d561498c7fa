#include "core/UserData.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/Constants.h"
#include "core/CryptoUtil.h"
#include "core/DateUti.h"
#include "core/FileUtil.h"
#include "core/Language.h"
#include "core/MasterDataLoader.h"
#include "core/PlatformUtil.h"
#include "engine/Log.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace Mivaro {
namespace {

std::unique_ptr<UserData>& Cached() {
    static std::unique_ptr<UserData> instance;
    return instance;
}

// ---- writing ----

void Quote(std::string& out, const std::string& s) {
    out += json(s).dump(-1, ' ', false, json::error_handler_t::replace);
}

void Member(std::string& out, const char* name, bool& first) {
    if (!first) out += ',';
    first = false;
    out += '"';
    out += name;
    out += "\":";
}

void Bool(std::string& out, const char* name, bool v, bool& first) {
    Member(out, name, first);
    out += v ? "true" : "false";
}

template <class Int>
void Integer(std::string& out, const char* name, Int v, bool& first) {
    Member(out, name, first);
    out += std::to_string(v);
}

void String(std::string& out, const char* name, const std::string& v, bool& first) {
    Member(out, name, first);
    Quote(out, v);
}

// ---- reading: a member of the wrong type counts as absent ----

const json* Find(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

void ReadBool(const json& obj, const char* key, bool& out) {
    if (auto* v = Find(obj, key); v && v->is_boolean()) out = v->get<bool>();
}

template <class Int>
void ReadInt(const json& obj, const char* key, Int& out) {
    const json* v = Find(obj, key);
    if (!v) return;
    if (v->is_number_unsigned()) {
        auto u = v->get<uint64_t>();
        if (u <= static_cast<uint64_t>(std::numeric_limits<Int>::max())) out = static_cast<Int>(u);
    } else if (v->is_number_integer()) {
        auto i = v->get<int64_t>();
        if (i >= std::numeric_limits<Int>::min() && i <= std::numeric_limits<Int>::max()) out = static_cast<Int>(i);
    }
}

void ReadString(const json& obj, const char* key, std::string& out) {
    if (auto* v = Find(obj, key); v && v->is_string()) out = v->get<std::string>();
}

const json* SubRecord(const json& doc, const char* key) {
    const json* v = Find(doc, key);
    return v && v->is_object() ? v : nullptr;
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
    std::string out;
    out.reserve(384);
    bool top = true;
    out += '{';

    Member(out, "setting", top);
    {
        bool f = true;
        out += '{';
        Bool(out, "enable_bgm", setting.enable_bgm, f);
        String(out, "current_bgm_name", setting.current_bgm_name, f);
        Bool(out, "enable_se", setting.enable_se, f);
        Bool(out, "enable_notification", setting.enable_notification, f);
        out += '}';
    }
    Member(out, "history", top);
    {
        bool f = true;
        out += '{';
        Bool(out, "opened_review1", history.opened_review1, f);
        out += '}';
    }
    Member(out, "language", top);
    {
        bool f = true;
        out += '{';
        String(out, "language", language.language, f);
        out += '}';
    }
    Member(out, "currency", top);
    {
        bool f = true;
        out += '{';
        Integer(out, "virtual_currency", currency.virtual_currency, f);
        out += '}';
    }
    Member(out, "units", top);
    out += '[';
    for (size_t i = 0; i < units.size(); ++i) out += i ? ",{}" : "{}";
    out += ']';
    Member(out, "time", top);
    {
        bool f = true;
        out += '{';
        Integer(out, "game_start_time", time.game_start_time, f);
        Integer(out, "reward_ad_opened_at", time.reward_ad_opened_at, f);
        out += '}';
    }
    Member(out, "tutorial", top);
    {
        bool f = true;
        out += '{';
        Integer(out, "flag", tutorial.flag, f);
        out += '}';
    }
    Member(out, "stage", top);
    {
        bool f = true;
        out += '{';
        Integer(out, "current_area_id", stage.current_area_id, f);
        Integer(out, "current_task", stage.current_task, f);
        Integer(out, "current_stage_index", stage.current_stage_index, f);
        out += '}';
    }
    out += '}';
    return out;
}

std::unique_ptr<UserData> UserData::FromJson(std::string_view text) {
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return nullptr;
    auto data = std::make_unique<UserData>();

    if (const json* s = SubRecord(doc, "setting")) {
        ReadBool(*s, "enable_bgm", data->setting.enable_bgm);
        ReadString(*s, "current_bgm_name", data->setting.current_bgm_name);
        ReadBool(*s, "enable_se", data->setting.enable_se);
        ReadBool(*s, "enable_notification", data->setting.enable_notification);
    }
    if (const json* h = SubRecord(doc, "history")) ReadBool(*h, "opened_review1", data->history.opened_review1);
    if (const json* l = SubRecord(doc, "language")) {
        const json* v = Find(*l, "language");
        if (v && v->is_null())
            data->language.language = ::Mivaro::Language::FromSystemSetting();  // no string at all
        else
            ReadString(*l, "language", data->language.language);  // an empty string stays empty
    }
    if (const json* c = SubRecord(doc, "currency")) ReadInt(*c, "virtual_currency", data->currency.virtual_currency);
    if (const json* u = Find(doc, "units"); u && u->is_array())
        for (const auto& e : *u)
            if (e.is_object()) data->units.push_back(Unit{});
    if (const json* t = SubRecord(doc, "time")) {
        ReadInt(*t, "game_start_time", data->time.game_start_time);
        ReadInt(*t, "reward_ad_opened_at", data->time.reward_ad_opened_at);
    }
    if (const json* t = SubRecord(doc, "tutorial")) ReadInt(*t, "flag", data->tutorial.flag);
    if (const json* s = SubRecord(doc, "stage")) {
        ReadInt(*s, "current_area_id", data->stage.current_area_id);
        ReadInt(*s, "current_task", data->stage.current_task);
        ReadInt(*s, "current_stage_index", data->stage.current_stage_index);
    }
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
