#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/JsonReader.h"
#include "engine/Observable.h"

namespace Mivaro {

// The player's record: settings, language, coins, timestamps, tutorial step and island position.
// One instance per process (Instance()); on disk an encrypted JSON document with a backup copy.
class UserData {
public:
    static constexpr const char* FILE_NAME = "com.telquin.dat";
    // Save files larger than this are refused as damaged.
    static constexpr size_t MAX_FILE_SIZE = 4u * 1024u * 1024u;
    // The record's text: no larger than the file, and nested no deeper than a record can be
    // (its sub-records and lists go 3 deep).
    static constexpr Engine::JsonLimits JSON_LIMITS{MAX_FILE_SIZE, 16};

    enum class TutorialFlag : int32_t { Initial = 0, AddUnit = 1, Feed = 2, Water = 3, End = 100 };

    struct Setting {
        bool enable_bgm = true;
        std::string current_bgm_name;
        bool enable_se = true;
        bool enable_notification = true;
        void OnBeforeSerialize() {}
    };

    struct History {
        bool opened_review1 = false;
    };

    struct Language {
        std::string language;
        void OnBeforeSerialize() {}
    };

    struct Currency {
        int32_t virtual_currency = 0;
        std::unique_ptr<Engine::ObservableInt> reactive_virtual_currency = std::make_unique<Engine::ObservableInt>(0);

        // balance = max(0, balance + vc); the observable takes the new balance.
        void AddVirtualCurrency(int32_t vc);
        // balance = max(0, balance - vc); the observable takes the new balance.
        void ConsumeVirtualCurrency(int32_t vc);
        void Dispose();
        void OnBeforeSerialize() {}
        void OnAfterDeserialize();

    private:
        void SetBalance(int64_t balance);
    };

    struct Unit {};

    struct Time {
        int64_t game_start_time = 0;
        int64_t reward_ad_opened_at = 0;
        int32_t CalcRemainSecToOpenRewardAd() const;
    };

    struct Tutorial {
        int32_t flag = 0;
        bool IsFinished() const { return flag >= static_cast<int32_t>(TutorialFlag::End); }
    };

    struct Stage {
        int32_t current_area_id = 0;
        int32_t current_task = 0;
        int32_t current_stage_index = 0;
        bool IsTaskCleared(int32_t areaId, int32_t taskId) const;
        bool IsCurrentTask(int32_t areaId, int32_t taskId) const;
        bool IsStageCleared(int32_t areaId, int32_t taskId, int32_t stageIndex) const;
    };

    Setting setting;
    History history;
    Language language;
    Currency currency;
    std::vector<Unit> units;
    Time time;
    Tutorial tutorial;
    Stage stage;
    std::unique_ptr<Engine::ObservableInt> reactive_unit_count = std::make_unique<Engine::ObservableInt>(0);

    // The cached record, loaded on first use.
    static UserData& Instance();
    // Writes the record to the save file, keeping the previous one as the backup, and waits for it
    // (after any save still queued). True on success.
    bool Save() const;
    // The same save off the caller's thread: the record's text is taken now, and the save writer
    // (SaveWriter) encrypts and writes it; a newer save replaces one still queued. A failure is
    // logged and posted as a storage notice, as Save's is.
    void SaveInBackground() const;
    // The same save as a job of the save writer, taken now, for another file's job to run where it
    // must land (a ladder step and the coins it paid, in one job); empty (reported) without a data
    // directory. The job reports its own failure as SaveInBackground's does.
    std::function<bool()> SaveJob() const;
    // While held, SaveInBackground writes nothing: the record in memory is ahead of what may be on
    // disk alone (a finished level's coins are given before its result saves the new position).
    // Release ends the hold without writing; the caller's own save follows.
    static void HoldBackgroundSaves();
    static void ReleaseBackgroundSaves();
    static bool BackgroundSavesHeld();
    // Waits until every queued save is on disk (before quitting; Load and ReadSaveFile do it).
    static void FlushSaves();
    // Reads the save file, or builds a fresh record. A missing or damaged save file is first
    // brought back from its newest whole companion (as Restore does).
    static std::unique_ptr<UserData> Load();
    // Brings a missing or damaged save file back from the newest whole companion: the ".tmp" of a
    // save cut off between its renames, else the backup. Damaged files are kept aside.
    static void Restore();
    // Drops the cached record (after the queued saves); the next Instance() loads again from disk.
    static void Reload();

    // Turns a constructed record into a fresh player's record.
    void Initialize();
    void Dispose();

    static std::string SavePath();
    static std::string BackupSavePath(const std::string& savePath);
    // Where unreadable save files are set aside, so they never replace a good backup: ".corrupt",
    // then ".corrupt.1", ... up to MAX_CORRUPT_KEPT files; none of them is ever overwritten.
    static std::string CorruptSavePath(const std::string& savePath, int n = 0);
    static constexpr int MAX_CORRUPT_KEPT = 3;

    // The save document: members in fixed order, no whitespace.
    std::string ToJson() const;
    // A record from a save document; nullptr when the text gives no record.
    static std::unique_ptr<UserData> FromJson(std::string_view json);
    // The game's reading of a save document: FromJson, then every sub-record the document lacks
    // takes a fresh player's value, and what the record can check is clamped (area
    // 1..LAST_AREA_ID, task and stage index not negative, the balance as on a change).
    static std::unique_ptr<UserData> FromSaveText(std::string_view json);

    void OnBeforeSerialize() {}
    void OnAfterDeserialize();

    // Reading and writing one save file by path (the game's Load/Save and the save tool use these),
    // each after the saves still queued.
    struct ReadResult {
        enum class Status { Missing, Ok, Unreadable };
        Status status = Status::Missing;
        std::unique_ptr<UserData> record;
        std::string text;   // the decrypted document, when decryption worked
        std::string error;  // why the file could not be read
        int errorCode = 0;  // the errno, when the system refused to open or read the file
    };
    static ReadResult ReadSaveFile(const std::string& path);
    // Writes through path + ".tmp"; the previous file becomes path + ".bac" when it is readable,
    // and is kept aside (CorruptSavePath) when it is not. Refused while the save file or its
    // backup may not be read. A failed write leaves no ".tmp" behind.
    static bool WriteSaveFile(const UserData& data, const std::string& path, std::string* error = nullptr);
};

}  // namespace Mivaro
