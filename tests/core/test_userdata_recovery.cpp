// The save file after a kill, damage, a refused permission, a failed write or a hostile directory.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "CoreTestEnv.h"
#include "core/FileUtil.h"
#include "core/MasterDataLoader.h"
#include "core/StorageNotices.h"

using Mivaro::FileOp;
using Mivaro::FileUtil;
using Mivaro::StorageNoticeKind;
using Mivaro::StorageNotices;
using Mivaro::UserData;

// The tests drive UserData's static Load, Save and Restore against real files in the test's data
// directory, and judge them by three things: what is left on disk, the queued notices, and the log
// text gathered here.
class UserDataRecoveryTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // A notice kind is posted once per run, so a notice left from an earlier test would hide
        // the one this test waits for.
        StorageNotices::Reset();
        // Lines of every level are kept. The text grows until a test clears it, so a loop that
        // looks for one case's message clears it first.
        Engine::Log::SetSink([this](Engine::LogLevel, const std::string& m) { log += m + "\n"; });
    }
    void TearDown() override {
        // A failed ASSERT returns from the test before its own removal of the hook. The hooks
        // refer to locals of the test, so the hook goes before any other step of the tear-down.
        FileUtil::SetFaultHook(nullptr);
        StorageNotices::Reset();
        CoreTest::TearDown();
    }
    std::string Tmp() const { return SavePath() + ".tmp"; }
    std::string Bac() const { return UserData::BackupSavePath(SavePath()); }
    // The bytes of a whole save whose balance is `coins`.
    static std::vector<uint8_t> SaveBytes(int coins) {
        // Built from a fresh record with the balance set directly, then encoded in the form Load
        // reads, so no file or earlier save is involved.
        UserData d;
        d.Initialize();
        d.currency.virtual_currency = coins;
        return Mivaro::MasterDataLoader::Encode(d.ToJson());
    }
    // TakeAll empties the queue: a second call returns only what was posted since the first, which
    // is how a test shows that nothing more was told.
    std::vector<StorageNoticeKind> Kinds() {
        std::vector<StorageNoticeKind> kinds;
        for (const auto& n : StorageNotices::TakeAll()) kinds.push_back(n.kind);
        return kinds;
    }
    // Counts from number 0 up to the first name that is not there, so it relies on the kept files
    // being numbered without gaps.
    int CorruptKept() const {
        int n = 0;
        while (fs::exists(UserData::CorruptSavePath(SavePath(), n))) ++n;
        return n;
    }
    std::string log;
};

// What comes back, from each combination of save file, ".tmp" and backup: none, a whole one with
// a balance, or a damaged one.
TEST_F(UserDataRecoveryTest, TheNewestWholeCompanionComesBack) {
    // A plain None is a file that is absent; Case::None further down is a notice that is not
    // expected.
    enum Kind { None, Whole, Damaged };
    struct File {
        // The defaults let an empty {} in the table stand for an absent file.
        Kind kind = None;
        int coins = 0;
    };
    struct Case {
        const char* name;
        File main, tmp, bac;
        int wantCoins;  // -1: a fresh record
        enum Notice { None, Unreadable, FromBackup } notice;
        // Files set aside by the load. A damaged ".tmp" is not among them, so three damaged files
        // give 2 and a damaged ".tmp" alone gives 0.
        int corruptKept;
        bool saveLostLogged = false;  // a damaged save file played on from the backup
    };
    // The order of preference is save file, ".tmp", backup: 5 wins over 6 and 4, 3 wins over 2,
    // and 2 comes back only when neither of the others is whole. The balances within a row differ,
    // so the one loaded tells which file it came from.
    const Case cases[] = {
        {"killed between the renames: the .tmp is newer", {}, {Whole, 3}, {Whole, 2}, 3, Case::None, 0},
        {"half-written .tmp: the backup", {}, {Damaged}, {Whole, 2}, 2, Case::None, 0},
        {"only a backup", {}, {}, {Whole, 2}, 2, Case::None, 0},
        {"damaged save file: the backup, the damaged file kept aside, told", {Damaged}, {}, {Whole, 2}, 2, Case::FromBackup, 1, true},
        {"damaged save file and a whole .tmp", {Damaged}, {Whole, 3}, {Whole, 2}, 3, Case::None, 1},
        {"a whole save file wins over its companions", {Whole, 5}, {Whole, 6}, {Whole, 4}, 5, Case::None, 0},
        {"nothing readable: fresh, kept aside, told", {Damaged}, {}, {}, -1, Case::Unreadable, 1},
        {"nothing readable, both kept aside", {Damaged}, {Damaged}, {Damaged}, -1, Case::Unreadable, 2},
        {"a half-written first save is no loss", {}, {Damaged}, {}, -1, Case::None, 0},
        {"nothing at all", {}, {}, {}, -1, Case::None, 0},
    };
    // Load without a Restore before it must recover just as much, and Restore followed by Load
    // must not set aside or report anything twice.
    for (bool restoreFirst : {true, false}) {
        for (const auto& c : cases) {
            const std::string name = std::string(c.name) + (restoreFirst ? " (Restore, Load)" : " (Load)");
            // This also clears the ".corrupt" files of the row before, which CorruptKept would
            // count again.
            for (const auto& f : fs::directory_iterator(dirs->data())) fs::remove(f.path());
            StorageNotices::Reset();
            log.clear();
            auto place = [](const std::string& path, const File& f) {
                if (f.kind == Whole) WriteFile(path, SaveBytes(f.coins));
                // Sixty-four equal bytes do not decode as a save, so they stand for damage of any
                // origin.
                if (f.kind == Damaged) WriteText(path, std::string(64, 'x'));
            };
            place(SavePath(), c.main);
            place(Tmp(), c.tmp);
            place(Bac(), c.bac);
            // Used further down only in rows that placed the file concerned.
            const auto backupBefore = ReadFile(Bac());
            const auto tmpBefore = ReadFile(Tmp());

            if (restoreFirst) UserData::Restore();
            auto data = UserData::Load();
            // A fresh record has a balance of 0, so -1 in the table is turned into 0 here.
            EXPECT_EQ(data->currency.virtual_currency, c.wantCoins < 0 ? 0 : c.wantCoins) << name;
            if (c.wantCoins >= 0) {
                EXPECT_EQ(UserData::ReadSaveFile(SavePath()).record->currency.virtual_currency, c.wantCoins)
                    << name << ": the save file is back in place";
            } else {
                // A balance of 0 alone could be an empty record; area 1 shows that it was set up
                // as a new player's.
                EXPECT_EQ(data->stage.current_area_id, 1) << name;
                EXPECT_FALSE(fs::exists(SavePath())) << name << ": a fresh record is not written before a save";
            }
            if (c.bac.kind == Whole) {
                EXPECT_EQ(ReadFile(Bac()), backupBefore) << name << ": the backup stays";
            }
            if (c.tmp.kind == Damaged && c.bac.kind == Whole) {
                EXPECT_EQ(ReadFile(Tmp()), tmpBefore) << name << ": the backup's copy is staged under its own name";
            }
            // The backup is copied under this name before it becomes the save file, so a leftover
            // would mean the recovery stopped halfway.
            EXPECT_FALSE(fs::exists(SavePath() + ".restore")) << name;
            // Taken whole instead of through Kinds(), which would empty the queue and lose the
            // detail checked below.
            const std::vector<Mivaro::StorageNotice> notices = StorageNotices::TakeAll();
            std::vector<StorageNoticeKind> kinds;
            for (const auto& n : notices) kinds.push_back(n.kind);
            const std::vector<StorageNoticeKind> want =
                c.notice == Case::Unreadable   ? std::vector{StorageNoticeKind::SaveUnreadable}
                : c.notice == Case::FromBackup ? std::vector{StorageNoticeKind::SaveFromBackup}
                                               : std::vector<StorageNoticeKind>{};
            EXPECT_EQ(kinds, want) << name;
            // The player is told where the damaged file is kept.
            if (c.notice == Case::FromBackup && !notices.empty()) {
                // The detail is the bare file name, without its directory.
                EXPECT_EQ(notices[0].detail, fs::path(UserData::CorruptSavePath(SavePath(), 0)).filename().string()) << name;
            }
            EXPECT_EQ(CorruptKept(), c.corruptKept) << name;
            // The log says a save was lost, and where the damaged file and the progress went.
            const bool lostLogged = log.find("the last save is lost") != std::string::npos;
            // Checked both ways: a row such as "only a backup" also plays on from the backup, but
            // no damaged save file was met, so the log must not speak of a loss.
            EXPECT_EQ(lostLogged, c.saveLostLogged) << name << ": " << log;
            if (c.saveLostLogged) {
                EXPECT_NE(log.find(fs::path(Bac()).filename().string()), std::string::npos) << name << ": " << log;
                EXPECT_NE(log.find(fs::path(UserData::CorruptSavePath(SavePath())).filename().string()), std::string::npos)
                    << name << ": " << log;
            }

            // The next save keeps what could still be read: a readable backup is only ever
            // replaced by the save file it came back as.
            data->currency.AddVirtualCurrency(1);
            // In the first row 3 came back, so this save writes 4 and moves the 3 into the backup,
            // in place of the older 2.
            ASSERT_TRUE(data->Save()) << name;
            EXPECT_FALSE(fs::exists(Tmp())) << name;
            if (c.wantCoins >= 0) {
                EXPECT_EQ(UserData::ReadSaveFile(Bac()).record->currency.virtual_currency, c.wantCoins) << name;
            }
            // Reload drops the record in memory, so Instance has to read the file just written.
            UserData::Reload();
            EXPECT_EQ(UserData::Instance().currency.virtual_currency, data->currency.virtual_currency) << name;
        }
    }
}

// Five damaged files in turn meet three places to keep them: the first three stay as they were,
// and the last two go without taking the place of an earlier one.
TEST_F(UserDataRecoveryTest, UnreadableFilesAreKeptAsideUnderNamesNeverOverwritten) {
    std::vector<std::vector<uint8_t>> damaged;
    for (int i = 0; i < UserData::MAX_CORRUPT_KEPT + 2; ++i) {
        // Each round has its own length and letter (48 bytes of 'a', 64 of 'b' and so on), so the
        // comparison below shows which round a kept file came from.
        damaged.push_back(std::vector<uint8_t>(48 + 16 * i, uint8_t('a' + i)));
        WriteFile(SavePath(), damaged.back());
        // Without this only the first round would post a notice.
        StorageNotices::Reset();
        EXPECT_EQ(UserData::Load()->stage.current_area_id, 1) << i;
        EXPECT_EQ(Kinds(), std::vector{StorageNoticeKind::SaveUnreadable}) << i;
        // True in the fourth and fifth rounds too, when no name is left to keep the file under.
        EXPECT_FALSE(fs::exists(SavePath())) << i;
    }
    EXPECT_EQ(UserData::MAX_CORRUPT_KEPT, 3);
    for (int n = 0; n < UserData::MAX_CORRUPT_KEPT; ++n)
        EXPECT_EQ(ReadFile(UserData::CorruptSavePath(SavePath(), n)), damaged[size_t(n)]) << "the first ones stay";
    // The count ends at the first missing name, so 3 also shows that nothing was kept under number
    // 3.
    EXPECT_EQ(CorruptKept(), UserData::MAX_CORRUPT_KEPT);
    // The first name has no number; the later ones end in theirs.
    EXPECT_EQ(UserData::CorruptSavePath("s"), "s.corrupt");
    EXPECT_EQ(UserData::CorruptSavePath("s", 2), "s.corrupt.2");
}

TEST_F(UserDataRecoveryTest, UnreadableNoticeIsPostedOncePerRun) {
    WriteText(SavePath(), std::string(64, 'x'));
    UserData::Restore();
    // Restore has moved the first file aside, so this is a second, different loss in the same run:
    // it is kept under its own name but brings no second notice.
    WriteText(SavePath(), std::string(80, 'y'));
    (void)UserData::Load();
    EXPECT_EQ(Kinds(), std::vector{StorageNoticeKind::SaveUnreadable});
    EXPECT_EQ(CorruptKept(), 2);
}

// A refused file may hold good progress that cannot be seen, so the run goes on with a fresh
// record and every Save fails, because a write could replace that progress.
TEST_F(UserDataRecoveryTest, ASaveFileWeMayNotReadIsLeftAloneAndNothingIsSavedOverIt) {
    for (bool backupRefused : {false, true}) {
        StorageNotices::Reset();
        for (const auto& f : fs::directory_iterator(dirs->data())) fs::remove(f.path());
        const std::string refused = backupRefused ? Bac() : SavePath();
        WriteFile(SavePath(), SaveBytes(40));
        WriteFile(Bac(), SaveBytes(30));
        if (backupRefused) fs::remove(SavePath());  // the backup is the one to come back
        const auto before = ReadFile(refused);
        // The hook's result is the error the call fails with, and 0 lets it go ahead. Just the one
        // path is refused, so in the first round the backup could still be read.
        FileUtil::SetFaultHook([&](FileOp op, const fs::path& p) {
            return op == FileOp::OpenRead && p == refused ? EACCES : 0;
        });
        auto data = UserData::Load();
        // In the first round the backup's 30 is readable but not used: the save file is there and
        // only refused, so going back to older progress would be wrong.
        EXPECT_EQ(data->currency.virtual_currency, 0) << refused << ": a fresh record";
        // This empties the queue, so the check after the two failed saves sees only what they add.
        EXPECT_EQ(Kinds(), std::vector{StorageNoticeKind::SaveNotPermitted}) << refused;
        data->currency.AddVirtualCurrency(7);
        EXPECT_FALSE(data->Save()) << refused;
        EXPECT_FALSE(data->Save()) << refused << ": for the rest of the run";
        EXPECT_TRUE(Kinds().empty()) << "told once";
        FileUtil::SetFaultHook(nullptr);
        EXPECT_EQ(ReadFile(refused), before) << refused << " stays where it is";
        EXPECT_FALSE(fs::exists(Tmp()));
        EXPECT_EQ(CorruptKept(), 0) << "a refused file is not damage";
        EXPECT_NE(log.find(std::strerror(EACCES)), std::string::npos) << log;
    }
}

TEST_F(UserDataRecoveryTest, RealPermissionsAreNotDamage) {
    // Mode 0 shuts out the file's owner but not root, for whom the load would succeed.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file; the fault hook cases above stand in";
    WriteFile(SavePath(), SaveBytes(40));
    ::chmod(SavePath().c_str(), 0);
    auto data = UserData::Load();
    EXPECT_EQ(data->currency.virtual_currency, 0);
    EXPECT_FALSE(data->Save());
    ::chmod(SavePath().c_str(), 0600);
    // With the permission back, the 40 is still there: neither the load nor the failed save moved
    // or replaced the file.
    EXPECT_EQ(UserData::ReadSaveFile(SavePath()).record->currency.virtual_currency, 40);
    EXPECT_EQ(Kinds(), std::vector{StorageNoticeKind::SaveNotPermitted});
}

// A save that fails says why, once per run, keeps the record and leaves no ".tmp"; the next
// save tries again.
TEST_F(UserDataRecoveryTest, AFailedSaveIsReportedAndRetried) {
    struct Case {
        const char* name;
        std::optional<FileOp> failAt;  // nothing: the password setting is missing
        int error;
    };
    const Case cases[] = {
        {"full disk", FileOp::Write, ENOSPC},
        {"read-only directory", FileOp::Create, EROFS},
        {"no permission to create", FileOp::Create, EACCES},
        {"flush fails", FileOp::Sync, EIO},
        {"rename fails", FileOp::Rename, EIO},
        {"missing password setting", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        StorageNotices::Reset();
        log.clear();
        for (const auto& f : fs::directory_iterator(dirs->data())) fs::remove(f.path());
        ASSERT_TRUE(Mivaro::Settings::LoadFromText(kTestSettings));
        auto data = UserData::Load();
        data->currency.AddVirtualCurrency(10);
        // A good save of 10 comes before the fault, so there is a file that the failing saves must
        // leave alone.
        ASSERT_TRUE(data->Save()) << c.name;
        const auto good = ReadFile(SavePath());

        if (c.failAt) {
            // Every call of the chosen kind fails, on any path, so the save stops at the first one
            // it makes.
            FileUtil::SetFaultHook([&](FileOp op, const fs::path&) { return op == *c.failAt ? c.error : 0; });
        } else {
            // The settings are emptied first, and the assertion below makes sure no password is
            // left; otherwise the save would succeed and the case would test nothing.
            Mivaro::Settings::Reset();
            EXPECT_FALSE(Mivaro::Settings::LoadFromText("{}")) << "a settings text without the password";
            ASSERT_TRUE(Mivaro::Settings::SavePassword().empty());
        }
        data->currency.AddVirtualCurrency(5);
        EXPECT_FALSE(data->Save()) << c.name;
        // The second failure is there for the notice count: both saves fail, yet one notice is
        // expected.
        EXPECT_FALSE(data->Save()) << c.name;
        const std::string why = c.failAt ? std::strerror(c.error) : "no save password";
        auto notices = StorageNotices::TakeAll();
        ASSERT_EQ(notices.size(), 1u) << c.name << ": one notice per run";
        EXPECT_EQ(notices[0].kind, StorageNoticeKind::SaveFailed) << c.name;
        EXPECT_NE(notices[0].detail.find(why), std::string::npos) << c.name << ": " << notices[0].detail;
        EXPECT_NE(log.find(why), std::string::npos) << c.name << ": the log has the reason: " << log;
        EXPECT_FALSE(fs::exists(Tmp())) << c.name << ": no stray .tmp";
        EXPECT_EQ(ReadFile(SavePath()), good) << c.name << ": the last good save stays";
        EXPECT_EQ(data->currency.virtual_currency, 15) << c.name << ": the record in memory is kept";

        FileUtil::SetFaultHook(nullptr);
        // Both causes are undone whichever was in use, so the same record can be saved again: 10 +
        // 5 = 15, read back from disk below.
        ASSERT_TRUE(Mivaro::Settings::LoadFromText(kTestSettings));
        EXPECT_TRUE(data->Save()) << c.name << ": the next save tries again";
        UserData::Reload();
        EXPECT_EQ(UserData::Instance().currency.virtual_currency, 15) << c.name;
    }
}

// A symbolic link waits under the name the save writes first. Following it would overwrite the
// link's target, so the save has to put a file of its own there instead.
TEST_F(UserDataRecoveryTest, APlantedLinkCannotRedirectTheSave) {
    auto data = UserData::Load();
    data->currency.AddVirtualCurrency(8);
    ASSERT_TRUE(data->Save());
    const fs::path victim = dir / "victim";
    WriteText(victim, "not yours");
    fs::create_symlink(victim, Tmp());
    ::chmod(dirs->data().c_str(), 0755);
    data->currency.AddVirtualCurrency(1);
    ASSERT_TRUE(data->Save());
    EXPECT_EQ(ReadText(victim), "not yours");
    // symlink_status looks at the link itself, so a link left behind would be found whatever it
    // points to.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Tmp())));
    EXPECT_EQ(UserData::ReadSaveFile(SavePath()).record->currency.virtual_currency, 9);
    struct stat st {};
    // lstat does not follow links: had the link been renamed into place, the save file would show
    // up here as a link and not as a regular file.
    ASSERT_EQ(::lstat(SavePath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // The mask leaves out the file type, which st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the save stays the player's own";
    ASSERT_EQ(::stat(dirs->data().c_str(), &st), 0);
    // The directory was opened to 0755 before the second save, so it is that save which sets it
    // back.
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the data directory is tightened";
}

// The game's reading of a save: what the document lacks is a fresh player's, and what the record
// can check is clamped. The document reader (and so the save tool) still shows the file as it is.
TEST_F(UserDataRecoveryTest, CraftedOrPartialSavesAreMadePlayable) {
    struct Case {
        const char* name;
        std::string json;
        std::function<void(UserData&)> expect;  // applied to a fresh player's record
    };
    // Stage values are in the order area, task, stage index. Each is clamped by itself: area 0
    // becomes 1 while task 1 and index 2 stay, area 99 becomes 4, and negative tasks and indexes
    // become 0.
    const Case cases[] = {
        {"no stage: area 1", R"({"currency":{"virtual_currency":5}})",
         [](UserData& d) { d.currency.virtual_currency = 5; }},
        {"stage not an object", R"({"stage":[2,3,4]})", [](UserData&) {}},
        {"a stage with only a task: the area clamped", R"({"stage":{"current_task":2}})",
         [](UserData& d) { d.stage.current_task = 2; }},
        {"area 0", R"({"stage":{"current_area_id":0,"current_task":1,"current_stage_index":2}})",
         [](UserData& d) { d.stage = {1, 1, 2}; }},
        {"area past the last", R"({"stage":{"current_area_id":99,"current_task":0,"current_stage_index":0}})",
         [](UserData& d) { d.stage.current_area_id = 4; }},
        {"negative task and stage", R"({"stage":{"current_area_id":2,"current_task":-3,"current_stage_index":-1}})",
         [](UserData& d) { d.stage = {2, 0, 0}; }},
        {"the largest stage index is kept (the controller clamps it to the task)",
         R"({"stage":{"current_area_id":3,"current_task":1,"current_stage_index":2147483647}})",
         [](UserData& d) { d.stage = {3, 1, INT32_MAX}; }},
        {"a negative balance", R"({"currency":{"virtual_currency":-50}})", [](UserData&) {}},
        {"no setting, language or time: a fresh player's",
         R"({"tutorial":{"flag":2},"history":{"opened_review1":true}})",
         [](UserData& d) {
             d.tutorial.flag = 2;
             d.history.opened_review1 = true;
         }},
        {"present records keep what they say",
         R"({"setting":{"enable_bgm":false},"language":{"language":""},"time":{"reward_ad_opened_at":9}})",
         [](UserData& d) {
             // Only enable_bgm is in the save. A record that is present is not filled up from a
             // fresh player's, so the other fields are written out here.
             d.setting = {false, "", true, true};
             d.language.language = "";
             // The field the save lacks is expected to be 0, whatever Initialize put there.
             d.time = {0, 9};
         }},
    };
    for (const auto& c : cases) {
        auto got = UserData::FromSaveText(c.json);
        ASSERT_NE(got, nullptr) << c.name;
        UserData want;
        // The expected record starts as a fresh player's, so each case names only what its save
        // changes.
        want.Initialize();
        c.expect(want);
        // Comparing the whole text also catches a change to a field the case does not mention.
        EXPECT_EQ(got->ToJson(), want.ToJson()) << c.name;
        // The balance is also held in this observable value, which must follow the clamping: -50
        // in the save gives 0 in both.
        EXPECT_EQ(got->currency.reactive_virtual_currency->Value(), want.currency.virtual_currency) << c.name;
        // Through a file, as the game loads it.
        WriteFile(SavePath(), Mivaro::MasterDataLoader::Encode(c.json));
        EXPECT_EQ(UserData::Load()->ToJson(), want.ToJson()) << c.name;
        // Load clamps the record in memory and does not write it back, so the raw text still reads
        // as it was crafted.
        EXPECT_EQ(UserData::ReadSaveFile(SavePath()).text, c.json) << c.name << ": the file itself is unchanged";
    }
    // A document that is not an object gives no record at all, whereas an array in the place of
    // the stage only loses the stage.
    EXPECT_EQ(UserData::FromSaveText("[1]"), nullptr);
}
