/*
 * These tests follow the player's record from JSON text to encrypted file and back, together with
 * the rules on its coins, stage, timer and tutorial flag. Load returns a record that the caller
 * owns, while Instance hands out one cached record until Reload drops it, so tests reload whenever
 * they want to see what is really on disk. Saving goes through a .tmp file and turns the old save
 * into the backup. Many tests stop or damage that sequence at a chosen point and check which file
 * wins.
 */
#include <sys/stat.h>

#include <climits>

#include "CoreTestEnv.h"
#include "core/MasterDataLoader.h"

using Mivaro::UserData;

namespace {

// Compared as text, so member order and spacing count as much as the values. The start time is a
// literal too, which holds only while the tests run under a fixed clock.
const std::string kFreshJson =
    R"({"setting":{"enable_bgm":true,"current_bgm_name":"BGM1","enable_se":true,"enable_notification":true},)"
    R"("history":{"opened_review1":false},"language":{"language":"ja"},"currency":{"virtual_currency":0},)"
    R"("units":[],"time":{"game_start_time":1700000000,"reward_ad_opened_at":0},"tutorial":{"flag":0},)"
    R"("stage":{"current_area_id":1,"current_task":0,"current_stage_index":0}})";

// A save file has the same encrypted form as master data, so the master data decoder can open it.
std::string Decrypted(const fs::path& p) {
    auto bytes = CoreTest::ReadFile(p);
    return Mivaro::MasterDataLoader::Decode(bytes);
}

}  // namespace

using UserDataTest = CoreTest;

// With no file on disk, Load makes up a new record instead of failing, and does so without
// touching the disk.
TEST_F(UserDataTest, FreshRecordHasTheExactSaveText) {
    auto data = UserData::Load();
    EXPECT_EQ(data->ToJson(), kFreshJson);
    EXPECT_FALSE(fs::exists(SavePath())) << "a fresh record is not written until the first save";
    EXPECT_EQ(UserData::Instance().stage.current_area_id, 1);
}

// A constructed record is not a fresh one: its area is 0 instead of 1, its language and music name
// are empty and its start time is 0. These are the values that members absent from a JSON text
// keep.
TEST_F(UserDataTest, ConstructedRecordIsAllZeroesAndEmpty) {
    UserData data;
    EXPECT_EQ(data.ToJson(),
              R"({"setting":{"enable_bgm":true,"current_bgm_name":"","enable_se":true,"enable_notification":true},)"
              R"("history":{"opened_review1":false},"language":{"language":""},"currency":{"virtual_currency":0},)"
              R"("units":[],"time":{"game_start_time":0,"reward_ad_opened_at":0},"tutorial":{"flag":0},)"
              R"("stage":{"current_area_id":0,"current_task":0,"current_stage_index":0}})");
    ASSERT_TRUE(data.reactive_unit_count);
    EXPECT_EQ(data.reactive_unit_count->Value(), 0);
}

TEST_F(UserDataTest, SaveThenLoadGivesTheSameRecord) {
    auto data = UserData::Load();
    data->currency.AddVirtualCurrency(250);
    data->setting.enable_bgm = false;
    // Quotes, a line break and a character outside ASCII check that escaping on save and
    // unescaping on load cancel each other.
    data->setting.current_bgm_name = "BGM3 \"夜\"\n";
    data->history.opened_review1 = true;
    data->time.reward_ad_opened_at = 1699999000;
    data->tutorial.flag = 100;
    data->stage = {3, 2, 5};
    ASSERT_TRUE(data->Save());
    // Without this, Instance could return a record cached earlier and the file would not be tested
    // at all.
    UserData::Reload();
    auto& loaded = UserData::Instance();
    EXPECT_EQ(loaded.ToJson(), data->ToJson());
    // The observable is not part of the save text, so loading has to set it from the balance.
    EXPECT_EQ(loaded.currency.reactive_virtual_currency->Value(), 250);
    struct stat st {};
    // The mask keeps the permission bits only, as st_mode also holds the file type.
    ASSERT_EQ(::stat(SavePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the save file is the player's own";
}

TEST_F(UserDataTest, ReadingRules) {
    struct Case {
        const char* name;
        std::string json;
        std::string expect;  // the record's save text afterwards; "" = no record
    };
    const std::string zeroStage = R"("stage":{"current_area_id":0,"current_task":0,"current_stage_index":0})";
    // This text stops after a comma and lacks the closing brace. Cases complete it with a stage
    // and "}", and the tutorial case cuts it off earlier to put in its own flag.
    const std::string defaults =
        R"({"setting":{"enable_bgm":true,"current_bgm_name":"","enable_se":true,"enable_notification":true},)"
        R"("history":{"opened_review1":false},"language":{"language":""},"currency":{"virtual_currency":0},)"
        R"("units":[],"time":{"game_start_time":0,"reward_ad_opened_at":0},"tutorial":{"flag":0},)";
    // Reading is lenient inside an object and strict about the outermost value. A member that is
    // absent, of the wrong type or too large keeps its constructed value: area 1.5 stays 0 and is
    // not cut to 1, and 4294967296 does not fit a 32-bit balance. Null and empty differ for the
    // language, null giving ja and empty staying empty. Among units only objects survive, so three
    // elements become two. Broken text, or anything but an object at the top, gives no record.
    const Case cases[] = {
        {"canonical text", kFreshJson, kFreshJson},
        {"empty object gives constructed values", "{}", defaults + zeroStage + "}"},
        {"members in another order, whitespace, unknown members",
         R"({ "stage": {"current_stage_index": 2, "current_task": 1, "current_area_id": 3, "extra": [1]},
              "future_member": {"x": 1}, "currency": {"virtual_currency": 42} })",
         R"({"setting":{"enable_bgm":true,"current_bgm_name":"","enable_se":true,"enable_notification":true},)"
         R"("history":{"opened_review1":false},"language":{"language":""},"currency":{"virtual_currency":42},)"
         R"("units":[],"time":{"game_start_time":0,"reward_ad_opened_at":0},"tutorial":{"flag":0},)"
         R"("stage":{"current_area_id":3,"current_task":1,"current_stage_index":2}})"},
        {"no stage gives zeros", R"({"language":{"language":"ja"}})",
         R"({"setting":{"enable_bgm":true,"current_bgm_name":"","enable_se":true,"enable_notification":true},)"
         R"("history":{"opened_review1":false},"language":{"language":"ja"},"currency":{"virtual_currency":0},)"
         R"("units":[],"time":{"game_start_time":0,"reward_ad_opened_at":0},"tutorial":{"flag":0},)" +
             zeroStage + "}"},
        {"empty language stays empty", R"({"language":{"language":""}})", defaults + zeroStage + "}"},
        {"null language becomes ja", R"({"language":{"language":null}})",
         R"({"setting":{"enable_bgm":true,"current_bgm_name":"","enable_se":true,"enable_notification":true},)"
         R"("history":{"opened_review1":false},"language":{"language":"ja"},"currency":{"virtual_currency":0},)"
         R"("units":[],"time":{"game_start_time":0,"reward_ad_opened_at":0},"tutorial":{"flag":0},)" +
             zeroStage + "}"},
        {"wrong types and out-of-range numbers keep constructed values",
         R"({"setting":{"enable_bgm":"no","enable_se":0},"currency":{"virtual_currency":4294967296},)"
         R"("stage":{"current_area_id":1.5,"current_task":"2"},"time":null,"units":{}})",
         defaults + zeroStage + "}"},
        {"units with elements", R"({"units":[{},{"a":1},3]})",
         R"({"setting":{"enable_bgm":true,"current_bgm_name":"","enable_se":true,"enable_notification":true},)"
         R"("history":{"opened_review1":false},"language":{"language":""},"currency":{"virtual_currency":0},)"
         R"("units":[{},{}],"time":{"game_start_time":0,"reward_ad_opened_at":0},"tutorial":{"flag":0},)" +
             zeroStage + "}"},
        {"a key twice takes the last", R"({"tutorial":{"flag":2,"flag":3}})",
         defaults.substr(0, defaults.find(R"("tutorial")")) + R"("tutorial":{"flag":3},)" + zeroStage + "}"},
        {"escapes read and written back", R"({"setting":{"current_bgm_name":"\u6d77\"\\\/\n"}})",
         R"({"setting":{"enable_bgm":true,"current_bgm_name":"海\"\\/\n","enable_se":true,"enable_notification":true},)"
         R"("history":{"opened_review1":false},"language":{"language":""},"currency":{"virtual_currency":0},)"
         R"("units":[],"time":{"game_start_time":0,"reward_ad_opened_at":0},"tutorial":{"flag":0},)" +
             zeroStage + "}"},
        {"array", "[]", ""},
        {"string", R"("text")", ""},
        {"null", "null", ""},
        {"truncated", R"({"setting":{"enable_bgm":tr)", ""},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        auto data = UserData::FromJson(c.json);
        if (c.expect.empty()) {
            EXPECT_EQ(data, nullptr) << c.name;
        } else {
            // An assertion, since the next line would dereference a null pointer.
            ASSERT_NE(data, nullptr) << c.name;
            EXPECT_EQ(data->ToJson(), c.expect) << c.name;
        }
    }
}

TEST_F(UserDataTest, CurrencyIsFlooredAtZeroAndMirrored) {
    struct Case {
        int32_t start;
        bool add;
        int32_t amount;
        int32_t expect;
    };
    // The result is held between 0 and INT_MAX, and negative amounts work in the opposite
    // direction: 1 minus -4 is 5, and 2 plus -3 stops at 0. The sum must not wrap on the way: 10
    // plus INT_MAX stays at INT_MAX, and 0 minus INT_MIN, which would be 2147483648, is cut to
    // INT_MAX.
    const Case cases[] = {
        {0, true, 5, 5},          {5, false, 8, 0},   {2, true, -3, 0},        {1, false, -4, 5},
        {10, false, 10, 0},       {7, true, 0, 7},    {10, true, INT_MAX, INT_MAX},
        {0, false, INT_MIN, INT_MAX}, {3, true, INT_MIN, 0},
    };
    for (const auto& c : cases) {
        UserData data;
        // Writing the field directly bypasses the observable, so OnAfterDeserialize is called to
        // bring it in line, as after a load.
        data.currency.virtual_currency = c.start;
        data.currency.OnAfterDeserialize();
        std::vector<int> seen;
        auto sub = data.currency.reactive_virtual_currency->Subscribe([&](const int& v) { seen.push_back(v); });
        if (c.add)
            data.currency.AddVirtualCurrency(c.amount);
        else
            data.currency.ConsumeVirtualCurrency(c.amount);
        EXPECT_EQ(data.currency.virtual_currency, c.expect) << c.start << (c.add ? " + " : " - ") << c.amount;
        EXPECT_EQ(data.currency.reactive_virtual_currency->Value(), c.expect);
        // back() needs at least one delivered value, even in the row that adds 0 and changes
        // nothing.
        EXPECT_EQ(seen.back(), c.expect);
        // The callback writes to seen, which is destroyed before data, so the subscription is
        // ended while both still exist.
        sub.Dispose();
    }
}

TEST_F(UserDataTest, DisposeDropsTheObservables) {
    UserData data;
    data.Dispose();
    // Disposing leaves null pointers, so code that runs afterwards has to check them before use.
    EXPECT_EQ(data.currency.reactive_virtual_currency, nullptr);
    EXPECT_EQ(data.reactive_unit_count, nullptr);
    data.currency.AddVirtualCurrency(3);  // the balance still moves; nothing to notify
    EXPECT_EQ(data.currency.virtual_currency, 3);
}

TEST_F(UserDataTest, StagePredicates) {
    struct Case {
        UserData::Stage stage;
        const char* op;
        int area, task, index;
        bool expect;
    };
    // The current position itself is not cleared yet: at index 4 stage 3 is cleared, at index 3 it
    // is not. An earlier task of the current area clears its stages whatever the index, so stage 9
    // of task 0 counts at 2/1/0. An earlier area is not enough by itself: at 3/0/0, task 5 of area
    // 2 is expected as not cleared. The index means nothing to the task and current checks.
    const Case cases[] = {
        {{2, 1, 4}, "stage", 2, 1, 3, true},
        {{2, 1, 3}, "stage", 2, 1, 3, false},
        {{2, 1, 0}, "task", 2, 0, 0, true},
        {{2, 1, 0}, "task", 2, 1, 0, false},
        {{2, 1, 0}, "task", 3, 0, 0, false},
        {{3, 2, 0}, "task", 1, 1, 0, true},
        {{3, 0, 0}, "task", 2, 5, 0, false},
        {{2, 1, 0}, "stage", 2, 0, 9, true},
        {{2, 1, 2}, "stage", 2, 2, 0, false},
        {{2, 1, 2}, "stage", 1, 1, 0, false},
        {{2, 1, 2}, "current", 2, 1, 0, true},
        {{2, 1, 2}, "current", 2, 0, 0, false},
        {{2, 1, 2}, "current", 1, 1, 0, false},
    };
    for (const auto& c : cases) {
        bool got = std::string(c.op) == "stage"  ? c.stage.IsStageCleared(c.area, c.task, c.index)
                   : std::string(c.op) == "task" ? c.stage.IsTaskCleared(c.area, c.task)
                                                 : c.stage.IsCurrentTask(c.area, c.task);
        EXPECT_EQ(got, c.expect) << c.op << "(" << c.area << "," << c.task << "," << c.index << ") at "
                                 << c.stage.current_area_id << "/" << c.stage.current_task << "/"
                                 << c.stage.current_stage_index;
    }
}

TEST_F(UserDataTest, TimeAndTutorialRules) {
    struct Case {
        int64_t openedAt;
        int32_t expect;
    };
    // The wait is 3600 seconds from the last opening: 100 seconds later 3500 remain, and from 3600
    // on the result stays 0 and never turns negative. An opening time 10 seconds ahead of the
    // clock gives 3610, so the result is not capped at an hour.
    const Case cases[] = {
        {0, 0}, {kFixedNow, 3600}, {kFixedNow - 100, 3500}, {kFixedNow - 3600, 0}, {kFixedNow - 4000, 0},
        {kFixedNow + 10, 3610},
    };
    for (const auto& c : cases) {
        UserData::Time t;
        t.reward_ad_opened_at = c.openedAt;
        EXPECT_EQ(t.CalcRemainSecToOpenRewardAd(), c.expect) << c.openedAt;
    }
    // The tutorial is over from flag 100 upward, so the boundary is tested on both sides.
    const std::pair<int32_t, bool> flags[] = {{0, false}, {3, false}, {99, false}, {100, true}, {101, true}};
    for (auto [flag, finished] : flags) {
        UserData::Tutorial t;
        t.flag = flag;
        EXPECT_EQ(t.IsFinished(), finished) << flag;
    }
}

TEST_F(UserDataTest, UnixTimeDropsTheFractionTowardZero) {
    using Mivaro::DateUti;
    using namespace std::chrono;
    EXPECT_EQ(DateUti::ToUnixTime(DateUti::UNIX_EPOCH), 0);
    EXPECT_EQ(DateUti::ToUnixTime(DateUti::UNIX_EPOCH + milliseconds(1900)), 1);
    // Minus 1.5 seconds becomes -1; rounding down would give -2.
    EXPECT_EQ(DateUti::ToUnixTime(DateUti::UNIX_EPOCH - milliseconds(1500)), -1);
    EXPECT_EQ(DateUti::ToUnixTime(DateUti::UNIX_EPOCH + seconds(kFixedNow) + milliseconds(999)), kFixedNow);
    EXPECT_EQ(DateUti::UnixTimeNow(), kFixedNow);
    // A null clock brings back the system time. This has to come last, because the checks above
    // depend on the fixed one.
    DateUti::SetClock(nullptr);
    auto real = DateUti::UnixTimeNow();
    EXPECT_GT(real, 1600000000);  // the system clock is back
}

TEST_F(UserDataTest, ShortOrEmptyFilesGiveAFreshRecord) {
    // The sizes surround the limits of the layout: nothing, less than the 32 bytes in front of the
    // cipher text, exactly those, one byte more, and 48, the smallest size a real save can have.
    // The last has a proper length but meaningless content.
    for (size_t size : {0u, 10u, 31u, 32u, 33u, 48u}) {
        WriteFile(SavePath(), std::vector<uint8_t>(size, 0x5A));
        auto data = UserData::Load();
        EXPECT_EQ(data->ToJson(), kFreshJson) << size << " bytes";
    }
}

TEST_F(UserDataTest, TwoSavesInARow) {
    auto data = UserData::Load();
    ASSERT_TRUE(data->Save());
    // Read before the second save, because that save moves this file away.
    auto first = ReadFile(SavePath());
    data->stage.current_task = 1;
    ASSERT_TRUE(data->Save());
    auto second = ReadFile(SavePath());
    // The backup is the earlier file byte for byte, not the same record encrypted anew.
    EXPECT_EQ(ReadFile(UserData::BackupSavePath(SavePath())), first);
    EXPECT_NE(first, second);
    EXPECT_FALSE(fs::exists(SavePath() + ".tmp"));
    EXPECT_EQ(Decrypted(SavePath()), data->ToJson());
    // The backup still has task 0 while the save file has task 1, so it is exactly one save
    // behind.
    EXPECT_NE(Decrypted(UserData::BackupSavePath(SavePath())).find(R"("current_task":0)"), std::string::npos);
    // The layout: salt, IV, then whole cipher blocks.
    EXPECT_EQ(second.size() % 16, 0u);
    EXPECT_GE(second.size(), 48u);
}

TEST_F(UserDataTest, SaveInterruptedBeforeTheRenames) {
    auto data = UserData::Load();
    data->currency.AddVirtualCurrency(9);
    ASSERT_TRUE(data->Save());
    auto good = ReadFile(SavePath());
    // A stray, half-written temporary file from a save that never finished.
    WriteText(SavePath() + ".tmp", "half-written");
    // As long as a save file exists, a leftover .tmp is ignored on loading, so the balance is
    // still 9.
    UserData::Reload();
    EXPECT_EQ(UserData::Instance().currency.virtual_currency, 9);
    UserData::Instance().currency.AddVirtualCurrency(1);
    ASSERT_TRUE(UserData::Instance().Save());
    // The next save must cope with the leftover: it replaces the content and then renames the
    // file, so none remains.
    EXPECT_FALSE(fs::exists(SavePath() + ".tmp"));
    EXPECT_EQ(ReadFile(UserData::BackupSavePath(SavePath())), good);
    UserData::Reload();
    EXPECT_EQ(UserData::Instance().currency.virtual_currency, 10);
}

TEST_F(UserDataTest, SaveInterruptedBetweenTheRenames) {
    auto data = UserData::Load();
    data->stage.current_stage_index = 2;
    ASSERT_TRUE(data->Save());
    data->stage.current_stage_index = 3;
    ASSERT_TRUE(data->Save());
    // State after the first rename: the save file moved to the backup, the new one still ".tmp".
    fs::rename(SavePath(), SavePath() + ".tmp");
    // After two saves the backup holds index 2 and the .tmp index 3. Both could fill the gap, and
    // the test shows which one is preferred.
    auto previous = ReadFile(UserData::BackupSavePath(SavePath()));
    auto newer = ReadFile(SavePath() + ".tmp");
    // Restore completes the interrupted save by giving the .tmp its final name. Taking the backup
    // instead would lose the step from index 2 to 3.
    UserData::Restore();
    EXPECT_EQ(ReadFile(SavePath()), newer) << "the whole \".tmp\" is the newest progress";
    EXPECT_FALSE(fs::exists(SavePath() + ".tmp"));
    EXPECT_EQ(ReadFile(UserData::BackupSavePath(SavePath())), previous) << "the backup stays";
    UserData::Reload();
    EXPECT_EQ(UserData::Instance().stage.current_stage_index, 3);
    ASSERT_TRUE(UserData::Instance().Save());
    EXPECT_FALSE(fs::exists(SavePath() + ".tmp"));
    // The recovered file takes part in the rotation like any other, so the next save turns it into
    // the backup.
    EXPECT_EQ(ReadFile(UserData::BackupSavePath(SavePath())), newer);
}

TEST_F(UserDataTest, RestoreOnlyFillsAMissingSaveFile) {
    UserData::Restore();  // nothing at all: nothing happens
    EXPECT_FALSE(fs::exists(SavePath()));

    auto data = UserData::Load();
    data->currency.AddVirtualCurrency(77);
    ASSERT_TRUE(data->Save());
    // Now there is neither a save file nor a .tmp, which leaves the backup as the only source.
    fs::rename(SavePath(), UserData::BackupSavePath(SavePath()));
    UserData::Restore();
    ASSERT_TRUE(fs::exists(SavePath()));
    UserData::Reload();
    EXPECT_EQ(UserData::Instance().currency.virtual_currency, 77);

    // With a save file present the backup is left alone.
    WriteText(UserData::BackupSavePath(SavePath()), "older");
    auto current = ReadFile(SavePath());
    UserData::Restore();
    EXPECT_EQ(ReadFile(SavePath()), current);
}

TEST_F(UserDataTest, UnreadableSaveFallsBackToTheBackupAndNeverReplacesIt) {
    auto data = UserData::Load();
    data->currency.AddVirtualCurrency(100);
    ASSERT_TRUE(data->Save());  // A
    data->currency.AddVirtualCurrency(50);
    ASSERT_TRUE(data->Save());  // B; the backup holds A
    // At this point the backup holds 100 coins and the save file 150.
    auto backupA = ReadFile(UserData::BackupSavePath(SavePath()));

    // The save file gets damaged (one flipped byte in its last block).
    auto damaged = ReadFile(SavePath());
    // A single changed byte is enough to make the file unreadable; the length stays right, so the
    // size alone does not give it away.
    damaged.back() ^= 0xFF;
    WriteFile(SavePath(), damaged);

    UserData::Reload();
    EXPECT_EQ(UserData::Instance().currency.virtual_currency, 100) << "the backup's record is used";
    UserData::Instance().currency.AddVirtualCurrency(5);
    // This save must not rotate as usual: moving the damaged file to the backup path would destroy
    // the only good copy. The damaged file goes to the corrupt path instead, and the backup stays
    // as it was.
    ASSERT_TRUE(UserData::Instance().Save());

    EXPECT_EQ(ReadFile(UserData::BackupSavePath(SavePath())), backupA) << "the good backup survives";
    EXPECT_EQ(ReadFile(UserData::CorruptSavePath(SavePath())), damaged) << "the damaged file is kept aside";
    UserData::Reload();
    // The 100 coins of the backup plus 5; the 50 added in the damaged save are lost.
    EXPECT_EQ(UserData::Instance().currency.virtual_currency, 105);

    // The next save rotates normally again.
    auto current = ReadFile(SavePath());
    ASSERT_TRUE(UserData::Instance().Save());
    EXPECT_EQ(ReadFile(UserData::BackupSavePath(SavePath())), current);
}

TEST_F(UserDataTest, UnreadableSaveWithoutBackupStartsFresh) {
    // This text is encrypted properly and decrypts without trouble, but it is an array. A file
    // counts as readable only if it also holds a record.
    const std::string notARecord = "[1,2,3]";
    auto bytes = Mivaro::MasterDataLoader::Encode(notARecord);
    WriteFile(SavePath(), bytes);
    UserData::Reload();
    EXPECT_EQ(UserData::Instance().ToJson(), kFreshJson);
    ASSERT_TRUE(UserData::Instance().Save());
    EXPECT_FALSE(fs::exists(UserData::BackupSavePath(SavePath()))) << "an unreadable file never becomes the backup";
    EXPECT_EQ(ReadFile(UserData::CorruptSavePath(SavePath())), bytes);
}

TEST_F(UserDataTest, BothFilesDamagedStartsFresh) {
    // 64 bytes are four whole blocks of 16, so neither file is turned down for its length alone.
    WriteText(SavePath(), std::string(64, 'x'));
    WriteText(UserData::BackupSavePath(SavePath()), std::string(64, 'y'));
    EXPECT_EQ(UserData::Load()->ToJson(), kFreshJson);
}

TEST_F(UserDataTest, WrongPasswordIsAnUnreadableFile) {
    auto data = UserData::Load();
    data->currency.AddVirtualCurrency(3);
    ASSERT_TRUE(data->Save());
    // The password changes after the save, so the file is intact but no longer opens. Only one
    // save was made, so there is no backup to fall back on, and the balance is 0 instead of 3.
    ASSERT_TRUE(Mivaro::Settings::LoadFromText(R"({"save_password":"AnotherPass01234"})"));
    EXPECT_EQ(UserData::Load()->currency.virtual_currency, 0);
}

TEST_F(UserDataTest, NoWritableDirectory) {
    // The writable directory is taken by a plain file, so it can neither be created nor used.
    WriteText(dir / "blocked", "x");
    Platform::OsBridge::SetWritablePath(dir / "blocked");
    // The expected log messages are swallowed here to keep them out of the test output.
    Engine::Log::SetSink([](Engine::LogLevel, const std::string&) {});
    // Loading still yields a usable record, so the game can run without storage; only Save reports
    // the problem, by returning false.
    auto data = UserData::Load();
    EXPECT_EQ(data->ToJson(), kFreshJson);
    data->currency.AddVirtualCurrency(4);
    EXPECT_FALSE(data->Save());
    EXPECT_EQ(data->currency.virtual_currency, 4) << "the record in memory is unchanged";
    UserData::Restore();  // does nothing, raises nothing
}

TEST_F(UserDataTest, FailedSaveLeavesTheSaveFileAlone) {
    auto data = UserData::Load();
    ASSERT_TRUE(data->Save());
    auto good = ReadFile(SavePath());
    // The temporary file cannot be created: a directory is in its place.
    fs::create_directory(SavePath() + ".tmp");
    data->currency.AddVirtualCurrency(1);
    EXPECT_FALSE(data->Save());
    EXPECT_EQ(ReadFile(SavePath()), good);
    EXPECT_FALSE(fs::exists(UserData::BackupSavePath(SavePath())));
}

TEST_F(UserDataTest, InstanceIsCachedUntilReload) {
    auto& a = UserData::Instance();
    a.currency.AddVirtualCurrency(12);
    // The addresses are compared because equal contents would not prove that it is the same
    // object.
    EXPECT_EQ(&UserData::Instance(), &a);
    EXPECT_EQ(UserData::Instance().currency.virtual_currency, 12);
    // Nothing was saved, so the next Instance starts from a missing file and the 12 coins are
    // gone.
    UserData::Reload();
    EXPECT_EQ(UserData::Instance().currency.virtual_currency, 0) << "unsaved coins are not on disk";
}
