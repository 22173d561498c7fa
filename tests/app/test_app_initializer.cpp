/*
 * Runs the game's start-up headlessly and checks what it leaves behind: the player's record, the
 * save files, the log, the services and the storage notices. The order under test is the hook
 * before the scene, the scene load, the hook after it, then stepped frames, since some results
 * appear only once frames run. Much of what start-up touches is static and outlives a test, so the
 * fixture resets it on both sides of a test. Several tests stop partway through that order to see
 * what is, and is not, there yet. One test stands outside the fixture and only compares file names
 * and places.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/AppInitializer.h"
#include "app/StorageNoticeDialogs.h"
#include "app/StateReport.h"
#include "core/StorageNotices.h"
#include "content/Content.h"
#include "core/SceneName.h"
#include "core/StringManager.h"
#include "core/UserData.h"
#include "dialogs/RootCanvas.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"
#include "engine/ui/UISystem.h"
#include "platform/Analytics.h"
#include "platform/CrashReporter.h"
#include "platform/RemoteConfigService.h"
#include "platform/Services.h"
#include "platform/UserDirs.h"
#include "platform/AdNetwork.h"
#include "puzzle/StageCache.h"
#include "services/AnalyticsManager.h"
#include "services/RemoteConfig.h"
#include "services/ServicesManager.h"
#include "support/GameDirs.h"
#include "support/HeadlessApp.h"

using namespace Engine;
using Mivaro::AppInitializer;
using Mivaro::UserData;
namespace fs = std::filesystem;

namespace {

// Start-up as main runs it, on the shipped assets and a fresh data directory.
class AppInitializerTest : public HeadlessAppTest {
protected:
    // The base fixture is set up first and torn down last. The directories are in place before a
    // test calls a start-up hook, so the record and the log of a run land in them.
    void SetUp() override {
        HeadlessAppTest::SetUp();
        Mivaro::StorageNotices::Reset();
        dirs = std::make_unique<Support::GameDirs>("wi-startup", Support::GameDirs::Assets::Shipped);
        ResetServices();
        Pelloran::StageCache::Clear();
        Content::RegisterAll(*app);
    }
    void TearDown() override {
        // The ad network's thread stops before the objects its events are posted for.
        Platform::AdNetwork::Reset();
        AppInitializer::Reset();
        Mivaro::StorageNotices::Reset();
        World::Get().Reset();
        Audio::Close();
        UISystem::Uninstall();
        Resources::ClearPrefabs();
        Pelloran::StageCache::Clear();
        // The table is static: texts left in it would let a later test find "ui_ok" without its
        // own start-up having loaded anything.
        Mivaro::StringManager::stringTable.clear();
        ResetServices();
        dirs.reset();
        HeadlessAppTest::TearDown();
    }
    // Called from both SetUp and TearDown, because this state is static: a test that switches the
    // services off, or lets them initialize, must not decide what the next one sees.
    static void ResetServices() {
        Platform::Services::Reset();
        Platform::CrashReporter::SetCollectionEnabled(false);
        Mivaro::RemoteConfig::ResetToDefaults();
        Mivaro::AnalyticsManager::Reset();
        Mivaro::ServicesManager::Reset();
    }
    // The hook, the first scene, the hook after it, and a second of frames.
    void StartGame() {
        // A failed ASSERT returns from this helper only, not from the test that called it, so the
        // test's later checks still run and may fail as a consequence.
        ASSERT_TRUE(AppInitializer::OnInitializeBeforeSceneLoad());
        ASSERT_TRUE(SceneManager::LoadSceneNow(Content::StartScene()));
        AppInitializer::OnInitializeAfterSceneLoad();
        Step(60);
    }
    fs::path Save() const { return dirs->SaveFile(); }
    std::unique_ptr<Support::GameDirs> dirs;
};

TEST_F(AppInitializerTest, FirstStartLoadsEverythingAndWritesNoSaveFile) {
    StartGame();
    // The fresh record, the string table of its language, the dialog host.
    const auto& stage = UserData::Instance().stage;
    EXPECT_EQ(stage.current_area_id, 1);
    EXPECT_EQ(stage.current_task, 0);
    EXPECT_EQ(stage.current_stage_index, 0);
    EXPECT_EQ(UserData::Instance().language.language, "ja");
    // Find gives back the key itself when the table has no text for it, so a result that differs
    // from the key shows that the table was loaded.
    EXPECT_NE(Mivaro::StringManager::Find("ui_ok"), "ui_ok");
    Mivaro::RootCanvas* host = Mivaro::RootCanvas::Instance();
    ASSERT_NE(host, nullptr);
    // Nothing is saved until something asks for a save.
    UserData::FlushSaves();
    EXPECT_FALSE(fs::exists(Save()));
    EXPECT_FALSE(fs::exists(Save().string() + ".bac"));
    EXPECT_FALSE(fs::exists(Save().string() + ".tmp"));

    // The host outlives scene loads, both ways.
    Ref<Mivaro::RootCanvas> ref(host);
    for (const char* scene : {Mivaro::SceneName::ISLAND, Mivaro::SceneName::HOME}) {
        ASSERT_TRUE(SceneManager::LoadSceneNow(scene)) << scene;
        Step(5);
        EXPECT_EQ(Mivaro::RootCanvas::Instance(), ref.Get()) << scene;
        // Needed beside the equality above, which would also hold if the host were gone and both
        // sides were null.
        EXPECT_NE(ref.Get(), nullptr) << scene;
    }
    UserData::FlushSaves();
    EXPECT_FALSE(fs::exists(Save()));
}

TEST_F(AppInitializerTest, TheLogGoesToItsFileAndTheTerminalIsSilenced) {
    std::vector<std::string> terminal;
    // Installed before start-up, so that anything start-up itself prints would be caught as well.
    Log::SetSink([&](LogLevel, const std::string& m) { terminal.push_back(m); });
    StartGame();
    EXPECT_FALSE(Log::Enabled());
    // The terminal's filter does not govern the file: with it at Error, the warning below still
    // reaches the log file, while the info line does not.
    EXPECT_EQ(Log::Filter(), LogLevel::Error);
    Log::Info("an info line");
    Log::Warning("a warning line");
    Log::Error("an error line");
    EXPECT_TRUE(terminal.empty());
    const std::string log = Support::ReadText(AppInitializer::LogPath());
    EXPECT_EQ(fs::path(AppInitializer::LogPath()), dirs->data() / AppInitializer::LOG_FILE_NAME);
    EXPECT_EQ(log.find("an info line"), std::string::npos);
    EXPECT_NE(log.find("[warning] a warning line"), std::string::npos) << log;
    EXPECT_NE(log.find("[error] an error line"), std::string::npos) << log;

    // --verbose: the terminal keeps everything from info up; the file still only the problems.
    AppInitializer::StartLog(true);
    Log::Info("verbose info");
    Log::Warning("verbose warning");
    EXPECT_EQ(terminal, (std::vector<std::string>{"verbose info", "verbose warning"}));
    const std::string again = Support::ReadText(AppInitializer::LogPath());
    EXPECT_EQ(again.find("a warning line"), std::string::npos) << "each start begins a new log";
    EXPECT_NE(again.find("verbose warning"), std::string::npos);
    EXPECT_EQ(again.find("verbose info"), std::string::npos);
}

// Traced through the runs: the second run's first StartLog sets aside the file holding "first run
// again", and its second StartLog only begins the current file anew. The third run then replaces
// the set-aside file with the one holding "second run again".
TEST_F(AppInitializerTest, TheRunBeforesLogIsKeptBesideThisOne) {
    // A process's first start moves the last run's log aside; starting the log again in the
    // same process (main, then the start-up hook) does not push it out.
    const fs::path previous = dirs->data() / AppInitializer::PREVIOUS_LOG_FILE_NAME;
    for (const char* run : {"first run", "second run", "third run"}) {
        // Makes the next StartLog count as the first of a process; without it the three runs would
        // look like one and no log would be moved aside.
        AppInitializer::Reset();
        AppInitializer::StartLog(false);
        Log::Error(std::string(run) + " failed");
        AppInitializer::StartLog(false);
        Log::Error(std::string(run) + " again");
    }
    const std::string now = Support::ReadText(AppInitializer::LogPath());
    const std::string before = Support::ReadText(previous);
    EXPECT_NE(now.find("third run again"), std::string::npos) << now;
    EXPECT_NE(before.find("second run again"), std::string::npos) << before;
    EXPECT_EQ(before.find("first run"), std::string::npos) << "only the run before is kept";
}

TEST(UserDirsNames, TheNamesOfFilesThatMovedAreTheNamesTheirOwnersUse) {
    // Keyed by name, so a name listed twice counts once in the size check at the end.
    std::map<std::string, Platform::Place> moved;
    for (const auto& f : Platform::UserDirs::OldFiles()) moved[f.name] = f.place;
    const std::pair<std::string, Platform::Place> owners[] = {
        {Mivaro::AppInitializer::LOG_FILE_NAME, Platform::Place::State},
        {Platform::Analytics::LOG_FILE, Platform::Place::State},
        {Platform::Analytics::ROLLED_FILE, Platform::Place::State},
        {Platform::CrashReporter::CRASH_DIR, Platform::Place::State},
        {Platform::RemoteConfigService::CACHE_FILE, Platform::Place::Cache},
        {Platform::RemoteConfigService::SERVER_FILE, Platform::Place::Config},
    };
    for (const auto& [name, place] : owners) {
        // Must come before the lookup by index below, which would add an entry for a missing name
        // and so change the map's size.
        ASSERT_TRUE(moved.count(name)) << name;
        EXPECT_EQ(int(moved[name]), int(place)) << name;
    }
    // With each owner's name already found, equal sizes mean that the list of moved files holds no
    // name without an owner here.
    EXPECT_EQ(moved.size(), std::size(owners));
}

TEST_F(AppInitializerTest, TheSaveFilesPresentDecideTheRecord) {
    // Which files are there at start-up, and the coins the player then has.
    struct Case {
        const char* name;
        std::function<void(const std::string& save)> arrange;
        int32_t coins;
        bool saveFileAfter;
    };
    // Saves a fresh record with the given coins straight to the path. The amounts differ between
    // files, so the coins seen after start-up tell which file was read.
    auto write = [](int32_t coins, const std::string& path) {
        UserData record;
        record.Initialize();
        record.currency.AddVirtualCurrency(coins);
        ASSERT_TRUE(UserData::WriteSaveFile(record, path));
    };
    // The last two fields of a case are the coins expected and whether a save file exists after
    // the flush. A start with no files must not create one, while a start from the backup alone
    // must put the save file back.
    const Case cases[] = {
        {"nothing", [](const std::string&) {}, 0, false},
        {"only the backup",
         [&](const std::string& save) {
             write(77, save);
             fs::rename(save, UserData::BackupSavePath(save));
         },
         77, true},
        {"save and backup",
         [&](const std::string& save) {
             // Two writes to one path: start-up must take the later record, with 9 coins, and not
             // the earlier one with 5.
             write(5, save);
             write(9, save);
         },
         9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old files go first, then the record in memory, so neither carries the last case's
        // coins into this one.
        for (const auto& entry : fs::directory_iterator(dirs->data())) fs::remove_all(entry.path());
        UserData::Reload();
        c.arrange(Save().string());
        ASSERT_TRUE(AppInitializer::OnInitializeBeforeSceneLoad());
        EXPECT_EQ(UserData::Instance().currency.virtual_currency, c.coins);
        // A record recovered from the backup may still be waiting to be saved, so the flush comes
        // before looking for the file.
        UserData::FlushSaves();
        EXPECT_EQ(fs::exists(Save()), c.saveFileAfter);
        // One host per process: the next case's start-up makes its own.
        World::Get().Reset();
        AppInitializer::Reset();
    }
}

TEST_F(AppInitializerTest, ServicesOffSendNothingAndKeepTheRemoteDefaults) {
    // Has to precede StartGame, because the start-up hook is what sets the services going.
    Platform::Services::SetSwitchedOff(true);
    StartGame();
    EXPECT_FALSE(Mivaro::ServicesManager::IsInitialized());
    EXPECT_FALSE(Mivaro::AnalyticsManager::IsInitialized());
    EXPECT_TRUE(Mivaro::RemoteConfig::ENABLE_INTERSTITIAL_AD);
    EXPECT_EQ(Mivaro::RemoteConfig::INTERSTITIAL_AD_INTERVAL, 3);
    // An event sent on purpose: with the services off it must be dropped without even creating the
    // analytics log.
    Mivaro::AnalyticsManager::SendStageClear(1, 0, 1);
    EXPECT_FALSE(fs::exists(dirs->data() / Platform::Analytics::LOG_FILE));
    EXPECT_FALSE(Platform::CrashReporter::IsCollecting());
}

// The hook after the scene load is left out here: the first hook, the scene and 60 frames are
// enough for the services to come up. No frame is stepped before the first check, so it sees them
// still pending.
TEST_F(AppInitializerTest, ServicesComeUpWithoutHoldingTheStartUp) {
    ASSERT_TRUE(AppInitializer::OnInitializeBeforeSceneLoad());
    // The hook has returned before the services answered.
    EXPECT_FALSE(Mivaro::ServicesManager::IsInitialized());
    ASSERT_TRUE(SceneManager::LoadSceneNow(Content::StartScene()));
    Step(60);
    EXPECT_TRUE(Mivaro::ServicesManager::IsInitialized());
    EXPECT_TRUE(Mivaro::AnalyticsManager::IsInitialized());
}

TEST_F(AppInitializerTest, StorageNoticesShowAsMessageBoxesOnceTheSceneIsThere) {
    using Mivaro::StorageNoticeKind;
    // Posted while the record is first read, before any dialog exists...
    Mivaro::StorageNotices::Post(StorageNoticeKind::SaveUnreadable, "com.telquin.dat.corrupt");
    Mivaro::StorageNotices::Post(StorageNoticeKind::SaveNotPermitted, "Permission denied");
    ASSERT_TRUE(AppInitializer::OnInitializeBeforeSceneLoad());
    // Frames alone must not show or lose the notices: they stay queued until a scene is loaded and
    // the second hook has run.
    Step(3);
    EXPECT_EQ(nlohmann::json::parse(App::DescribeState())["dialogs"].size(), 0u) << "no scene yet";
    ASSERT_TRUE(SceneManager::LoadSceneNow(Content::StartScene()));
    AppInitializer::OnInitializeAfterSceneLoad();
    Step(30);
    // ...they show, in posting order, each text with its detail on a line of its own.
    struct Shown {
        StorageNoticeKind kind;
        const char* detail;
    };
    auto dialogs = nlohmann::json::parse(App::DescribeState())["dialogs"];
    const Shown first[] = {{StorageNoticeKind::SaveUnreadable, "com.telquin.dat.corrupt"},
                           {StorageNoticeKind::SaveNotPermitted, "Permission denied"}};
    ASSERT_EQ(dialogs.size(), 2u) << dialogs.dump();
    for (size_t i = 0; i < 2; ++i) {
        const std::string key = Mivaro::StorageNoticeDialogs::TextKey(first[i].kind);
        const std::string text = Mivaro::StringManager::Find(key);
        // Guards the comparison below: with a text missing from the table, both sides could hold
        // the bare key and still match.
        EXPECT_NE(text, key) << "the string table has " << key;
        // For the second notice the body is its text, a line break, then "(Permission denied)".
        EXPECT_EQ(dialogs[i]["body"], text + "\n(" + first[i].detail + ")");
    }
    // A save that fails later in the run shows on the next frame.
    Mivaro::StorageNotices::Post(StorageNoticeKind::SaveFailed, "No space left on device");
    Step(2);
    dialogs = nlohmann::json::parse(App::DescribeState())["dialogs"];
    // The first two boxes are still open, as nothing has closed them, so the new one is third, at
    // index 2.
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(dialogs[2]["body"], Mivaro::StringManager::Find("ui_dialog_save_failed") + "\n(No space left on device)");
    EXPECT_NE(Mivaro::StringManager::Find("ui_dialog_save_failed"), "ui_dialog_save_failed");
}

}  // namespace
