// The player's own settings file: what is set comes back in the next run, a damaged or strange
// file costs nothing but the defaults (and is kept aside), and the save file is never touched.
#include <string>
#include <vector>

#include "CoreTestEnv.h"
#include "core/FileUtil.h"
#include "core/GameSettings.h"
#include "core/SaveWriter.h"
#include "support/TempDir.h"

using Mivaro::GameSettings;

namespace {

// Adds a clean GameSettings and a captured log to CoreTest. Tests place a file at File(), call
// NextRun() to have it read, and look at the values, the file and the log.
class GameSettingsTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        GameSettings::Reset();
        // The sink is installed after the base SetUp, so `log` starts without its messages. It
        // captures this fixture, and CoreTest::TearDown removes it before the fixture is
        // destroyed.
        Engine::Log::SetSink([this](Engine::LogLevel, const std::string& m) { log.push_back(m); });
    }
    void TearDown() override {
        // Reset finishes queued writes, so it runs while the data directory still exists; the base
        // TearDown then releases it.
        GameSettings::Reset();
        CoreTest::TearDown();
    }
    fs::path File() const { return dirs->data() / GameSettings::FILE_NAME; }
    // The next run: what was queued is on disk, and the file is read afresh.
    static GameSettings& NextRun() {
        GameSettings::Reset();
        return GameSettings::Get();
    }
    std::vector<std::string> log;
};

TEST_F(GameSettingsTest, SwitchesAndTheWindowComeBackInTheNextRun) {
    GameSettings& s = GameSettings::Get();
    EXPECT_FALSE(s.GetBool(GameSettings::LARGE_TEXT));
    EXPECT_TRUE(s.GetBool(GameSettings::LARGE_TEXT, true)) << "an unset switch reads as its fallback";
    EXPECT_FALSE(s.GetWindow().has_value());
    s.SetBool(GameSettings::LARGE_TEXT, true);
    s.SetBool(GameSettings::REDUCED_MOTION, false);
    // A negative x is a valid position, as a monitor can lie to the left of the main one.
    s.SetWindow({.width = 720, .height = 1280, .x = -40, .y = 30, .fullscreen = true});

    GameSettings& next = NextRun();
    EXPECT_TRUE(next.GetBool(GameSettings::LARGE_TEXT));
    // The fallback is true, so only a stored false can give false here; an unset switch would read
    // as true.
    EXPECT_FALSE(next.GetBool(GameSettings::REDUCED_MOTION, true)) << "a switch set off stays off";
    ASSERT_TRUE(next.GetWindow().has_value());
    EXPECT_EQ(*next.GetWindow(), (GameSettings::Window{.width = 720, .height = 1280, .x = -40, .y = 30, .fullscreen = true}));
    EXPECT_FALSE(fs::exists(dirs->SaveFile())) << "the settings are not the save";
}

TEST_F(GameSettingsTest, AWindowWithoutAPositionKeepsItsSize) {
    // Empty braces leave x and y as empty optionals, the form of a window whose position is not
    // known.
    GameSettings::Get().SetWindow({.width = 600, .height = 1000, .x = {}, .y = {}, .fullscreen = false});
    const auto w = NextRun().GetWindow();
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(w->width, 600);
    EXPECT_FALSE(w->x.has_value());
    EXPECT_FALSE(w->fullscreen);
}

TEST_F(GameSettingsTest, AFileThatIsNoSettingsIsSetAsideAndTheDefaultsUsed) {
    // The cases are a truncated object, two valid JSON values that are not objects, an empty file,
    // and one 10 bytes over the size limit.
    const std::vector<std::string> damaged = {"{\"large_text\": tru", "[1, 2, 3]", "\"large_text\"", "",
                                              std::string(GameSettings::MAX_FILE_SIZE + 10, ' ')};
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text.substr(0, 30));
        Support::WriteFile(File(), text);
        // The copy set aside in the previous round must go first, or it could stand in for one
        // this round failed to make. The log is cleared for the same reason.
        fs::remove(File().string() + ".corrupt");
        log.clear();
        GameSettings& s = NextRun();
        EXPECT_FALSE(s.GetBool(GameSettings::LARGE_TEXT));
        EXPECT_FALSE(fs::exists(File()));
        EXPECT_EQ(Support::ReadText(File().string() + ".corrupt"), text) << "the damaged file is kept as it was";
        ASSERT_FALSE(log.empty());
        EXPECT_NE(log.back().find("settings"), std::string::npos) << log.back();
        // Settings made after it are written again as a whole file.
        s.SetBool(GameSettings::REDUCED_MOTION, true);
        EXPECT_TRUE(NextRun().GetBool(GameSettings::REDUCED_MOTION));
    }
}

TEST_F(GameSettingsTest, ValuesOfTheWrongTypeOrOutOfRangeReadAsUnset) {
    struct Case {
        const char* file;
        bool window;
    };
    // The first case has a bad switch beside a good window, which must still be read. The others
    // each spoil the window: a width too small, a height too large, a fraction, a string and an
    // array instead of an object.
    const Case cases[] = {
        {R"({"large_text": 1, "window": {"width": 700, "height": 1200}})", true},
        {R"({"window": {"width": 10, "height": 1200}})", false},
        {R"({"window": {"width": 700, "height": 99999999}})", false},
        {R"({"window": {"width": 700.5, "height": 1200}})", false},
        {R"({"window": {"width": "700", "height": 1200}})", false},
        {R"({"window": [700, 1200]})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Support::WriteFile(File(), c.file);
        GameSettings& s = NextRun();
        EXPECT_FALSE(s.GetBool(GameSettings::LARGE_TEXT));
        EXPECT_EQ(s.GetWindow().has_value(), c.window);
        EXPECT_TRUE(fs::exists(File())) << "a readable object is kept: its other values still count";
    }
    // A position far off any desktop is dropped, the size kept.
    Support::WriteFile(File(), R"({"window": {"width": 700, "height": 1200, "x": 99999999, "y": 5}})");
    const auto w = NextRun().GetWindow();
    ASSERT_TRUE(w.has_value());
    EXPECT_FALSE(w->x.has_value());
    // The y of 5 is fine by itself but goes with the bad x, since a position counts only as a
    // pair.
    EXPECT_FALSE(w->y.has_value());
}

TEST_F(GameSettingsTest, KeysTheGameDoesNotKnowAreKeptWhenItWritesTheFile) {
    Support::WriteFile(File(), R"({"from_a_newer_version": {"a": [1, 2]}, "large_text": false})");
    NextRun().SetBool(GameSettings::LARGE_TEXT, true);
    // Setting a value only queues the write, so the file is read after the flush; before it, the
    // old text could still be there.
    Mivaro::SaveWriter::Flush();
    const std::string text = Support::ReadText(File());
    EXPECT_NE(text.find("from_a_newer_version"), std::string::npos) << text;
    EXPECT_TRUE(NextRun().GetBool(GameSettings::LARGE_TEXT));
}

TEST_F(GameSettingsTest, AnotherDataDirectoryHasSettingsOfItsOwn) {
    GameSettings::Get().SetBool(GameSettings::LARGE_TEXT, true);
    // The value must be on disk before the directory changes, because it is expected back once the
    // first directory is restored.
    Mivaro::SaveWriter::Flush();
    Support::TempDir other("wi-other");
    Platform::OsBridge::SetWritablePath(other.path());
    // No Reset is called here, so Get itself has to notice that the writable path has changed and
    // load that directory's settings.
    EXPECT_FALSE(GameSettings::Get().GetBool(GameSettings::LARGE_TEXT));
    // The path is switched back before `other` goes out of scope, so the settings do not point at
    // its directory afterwards.
    Platform::OsBridge::SetWritablePath(dirs->data());
    EXPECT_TRUE(GameSettings::Get().GetBool(GameSettings::LARGE_TEXT));
}

TEST_F(GameSettingsTest, AFailedWriteIsLoggedAndTheValueStaysForThisRun) {
    // The hook returns an errno value to make an operation fail, or 0 to let it through. Only
    // writes fail here, as on a full disk.
    Mivaro::FileUtil::SetFaultHook([](Mivaro::FileOp op, const fs::path&) { return op == Mivaro::FileOp::Write ? ENOSPC : 0; });
    GameSettings::Get().SetBool(GameSettings::LARGE_TEXT, true);
    // Forces the queued write to run while the hook is in place; removing the hook first could let
    // it succeed.
    Mivaro::SaveWriter::Flush();
    Mivaro::FileUtil::SetFaultHook(nullptr);
    // Read without a Reset in between, so this is the value in memory, which must outlive the
    // failed write.
    EXPECT_TRUE(GameSettings::Get().GetBool(GameSettings::LARGE_TEXT));
    bool logged = false;
    for (const auto& line : log) logged = logged || line.find("settings were not saved") != std::string::npos;
    EXPECT_TRUE(logged);
    // The failed write must not leave an empty or partial file, which the next run would take for
    // a damaged one.
    EXPECT_FALSE(fs::exists(File()));
}

}  // namespace
