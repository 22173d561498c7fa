/*
 * Exercises LevelProgressStore, which keeps half-played levels in level_progress.json and gives
 * one back only if it still fits its level. Save queues a record, Flush waits for the write and
 * tells whether it worked, Restore returns a record or null, and Discard drops one level's entry.
 * A store reads its file once, so the tests replace the store object to act out a restart. Save
 * also sends a changed player record to disk, which is why several tests look at the save file as
 * well.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "core/StorageNotices.h"
#include "core/UserData.h"
#include "engine/Log.h"
#include "puzzle/LevelProgressStore.h"
#include "support/GameDirs.h"
#include "support/LevelBuilder.h"

using nlohmann::json;
using Pelloran::LevelProgressStore;
using Pelloran::LevelSaveData;
namespace fs = std::filesystem;

namespace {

// CAT across row 0, CAR down column 0... two crossing words on a 3 x 3 board.
const std::string kGrid = Support::GridLevel(Support::GridWord("cat", false, 0, 0) + "," +
                                                 Support::GridWord("car", true, 0, 0),
                                             "cart", 3, 3, "g1");

class LevelProgressTest : public ::testing::Test {
protected:
    // The directories come first, because the store is given its data path from them.
    void SetUp() override {
        dirs = std::make_unique<Support::GameDirs>("wi-progress", Support::GameDirs::Assets::Shipped);
        store = std::make_unique<LevelProgressStore>(dirs->data());
        level = Support::PlayableLevel(kGrid);
    }
    // A test's sink may refer to that test's local vectors, which are gone by now, so it is
    // removed before anything else can log through it.
    void TearDown() override { Engine::Log::SetSink(nullptr); }
    // A record part way through: one word found, a hint on the other, an extra word.
    LevelSaveData Played() const {
        // The record must agree with itself to be restored. "car" runs down column 0, so its
        // letter 2 is the cell at row 2, column 0, and that cell is revealed together with hint
        // flag 2. "art" is not a word of the level and is the one counted in extraWords.
        LevelSaveData r(*level.levelData);
        r.foundWords = {"cat", "art"};
        r.characterGrid[0] = {u'c', u'a', u't'};
        r.characterGrid[2][0] = u'r';
        r.hintIndicesUsed["car"][2] = true;
        r.extraWords = 1;
        return r;
    }
    std::string Text() const { return Support::ReadText(store->path()); }
    // Members are destroyed in reverse order, so the store goes before the directories. It writes
    // what is still queued when it is destroyed and needs the data directory for that.
    std::unique_ptr<Support::GameDirs> dirs;
    std::unique_ptr<LevelProgressStore> store;
    Pelloran::ActiveLevel level;
};

TEST_F(LevelProgressTest, SavedProgressComesBackWithThePlayerRecord) {
    Mivaro::UserData::Instance().currency.AddVirtualCurrency(42);
    const LevelSaveData played = Played();
    ASSERT_TRUE(store->Save(*level.levelData, played));
    // Save only queues the write, so the file checks below have to wait for this.
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(store->path(), dirs->data() / "level_progress.json");
    // The text is written under the ".tmp" name first. Once the write has succeeded, that name
    // must be gone.
    EXPECT_FALSE(fs::exists(store->path().string() + ".tmp"));
    // The coins the hint cost are on disk with the letter it revealed.
    auto saved = Mivaro::UserData::ReadSaveFile(dirs->SaveFile().string());
    // This reads the save file itself and not the record in memory, so it proves that the coins
    // were written.
    ASSERT_EQ(saved.status, Mivaro::UserData::ReadResult::Status::Ok) << saved.error;
    EXPECT_EQ(saved.record->currency.virtual_currency, 42);

    auto back = store->Restore(*level.levelData);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->foundWords, played.foundWords);
    EXPECT_EQ(back->hintIndicesUsed, played.hintIndicesUsed);
    EXPECT_EQ(back->characterGrid, played.characterGrid);
    EXPECT_EQ(back->extraWords, 1);

    // This was the only level in the store, so its removal deletes the file instead of leaving an
    // empty one behind.
    store->Discard(*level.levelData);
    ASSERT_TRUE(store->Flush());
    EXPECT_FALSE(fs::exists(store->path()));
    EXPECT_EQ(store->Restore(*level.levelData), nullptr);
}

TEST_F(LevelProgressTest, ProgressThatDoesNotFitTheLevelIsIgnored) {
    std::vector<std::string> warnings;
    Engine::Log::SetSink([&](Engine::LogLevel l, const std::string& m) {
        if (l >= Engine::LogLevel::Warning) warnings.push_back(m);
    });
    struct Case {
        const char* name;
        std::function<void(json&)> change;
        bool warned;  // this level's progress that no longer fits is logged; another level's is not
    };
    // Each case changes one thing in a record that fits. Cell (0, 1) must hold the 'a' of "cat",
    // so 'x' is refused. Cell (1, 1) belongs to neither word and may not hold a letter at all. The
    // board has three rows, so erasing row 2 leaves it short. 70000 is above 65535, the largest
    // value a 16-bit character can hold.
    const Case cases[] = {
        {"another level", [](json& d) { d["level_id"] = "g2"; }, false},
        {"words regenerated", [](json& d) { d["words"] = {"cat", "cart"}; }, true},
        {"a letter the level does not have there", [](json& d) { d["character_grid"][0][1] = int(u'x'); }, true},
        {"a cell off the board", [](json& d) { d["character_grid"][1][1] = int(u'a'); }, true},
        {"a row short", [](json& d) { d["character_grid"].erase(2); }, true},
        {"hint flags of another length", [](json& d) { d["hint_indices_used"]["cat"] = {false}; }, true},
        {"hint flags of a word not in the level", [](json& d) { d["hint_indices_used"]["dog"] = {false}; }, true},
        {"negative extra words", [](json& d) { d["extra_words"] = -1; }, true},
        {"no found words", [](json& d) { d.erase("found_words"); }, true},
        {"a cell that is no code unit", [](json& d) { d["character_grid"][0][0] = 70000; }, true},
    };
    const json good = json::parse(LevelProgressStore::ToJson(*level.levelData, Played()));
    // The unchanged document has to be accepted first; otherwise the refusals below could have a
    // cause other than the change under test.
    ASSERT_NE(LevelProgressStore::FromJson(good.dump(), *level.levelData), nullptr);
    for (const Case& c : cases) {
        json doc = good;
        c.change(doc);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the new store reads it.
        std::ofstream(store->path()) << doc.dump();
        warnings.clear();
        // The file is read once per store, as a new run of the game reads it.
        store = std::make_unique<LevelProgressStore>(dirs->data());
        EXPECT_EQ(store->Restore(*level.levelData), nullptr) << c.name;
        EXPECT_EQ(!warnings.empty(), c.warned) << c.name;
    }
    // Empty text, text that is not JSON, an array instead of an object and an id of the wrong type
    // must all give null and not an exception.
    for (const char* text : {"", "not json", "[]", "{\"level_id\":3}"}) {
        std::ofstream(store->path()) << text;
        store = std::make_unique<LevelProgressStore>(dirs->data());
        EXPECT_EQ(store->Restore(*level.levelData), nullptr) << text;
    }
}

TEST_F(LevelProgressTest, WritesInARowEndWithTheNewestAndTheRecordIsSavedOnlyWhenItChanged) {
    LevelSaveData r(*level.levelData);
    // The saves carry 0 to 19 with no wait between them. However many of them reach the disk, an
    // older one must not finish after the newest, so 19 is expected.
    for (int i = 0; i < 20; ++i) {
        r.extraWords = i;
        ASSERT_TRUE(store->Save(*level.levelData, r));
    }
    ASSERT_TRUE(store->Flush());
    auto back = store->Restore(*level.levelData);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->extraWords, 19);
    // The record did not change after the first save: the save file is not written again...
    const auto written = fs::last_write_time(dirs->SaveFile());
    // Moving the time back an hour makes a rewrite visible even where file times are coarse, since
    // a new write would set the present time.
    fs::last_write_time(dirs->SaveFile(), written - std::chrono::hours(1));
    ASSERT_TRUE(store->Save(*level.levelData, r));
    // The player record is saved through a queue too. Without this wait a late write could come
    // after the check and go unnoticed.
    Mivaro::UserData::FlushSaves();
    EXPECT_EQ(fs::last_write_time(dirs->SaveFile()), written - std::chrono::hours(1));
    // ...until it does.
    Mivaro::UserData::Instance().currency.AddVirtualCurrency(3);
    ASSERT_TRUE(store->Save(*level.levelData, r));
    auto saved = Mivaro::UserData::ReadSaveFile(dirs->SaveFile().string());
    ASSERT_EQ(saved.status, Mivaro::UserData::ReadResult::Status::Ok) << saved.error;
    EXPECT_EQ(saved.record->currency.virtual_currency, 3);
    // A store that goes away writes what it had queued.
    r.extraWords = 99;
    // No Flush follows, so the 99 read back by the second store can only have been written while
    // the first one was being destroyed.
    store->Save(*level.levelData, r);
    store.reset();
    LevelProgressStore again(dirs->data());
    back = again.Restore(*level.levelData);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->extraWords, 99);
}

TEST_F(LevelProgressTest, AListLevelKeepsItsHintFlags) {
    auto list = Support::PlayableLevel(
        Support::ListLevel(R"({"word":"tea"},{"word":"eat"},{"word":"ate"})", "tea", "l1"));
    LevelSaveData r(*list.levelData);
    r.foundWords = {"eat"};
    // The uneven pattern shows that each flag returns to its own position; equal flags would hide
    // a mix-up.
    r.hintIndicesUsed["tea"] = {true, false, true};
    ASSERT_TRUE(store->Save(*list.levelData, r));
    auto back = store->Restore(*list.levelData);
    ASSERT_NE(back, nullptr);
    // A list level has no board, so an empty grid fits it and must not be taken for missing rows.
    EXPECT_TRUE(back->characterGrid.empty());
    EXPECT_EQ(back->hintIndicesUsed, r.hintIndicesUsed);
    EXPECT_EQ(back->foundWords, r.foundWords);
    // Not the grid level's.
    EXPECT_EQ(store->Restore(*level.levelData), nullptr);
}

TEST_F(LevelProgressTest, LevelsPlayedInTurnsKeepTheirOwnProgress) {
    // A task level and the daily puzzle, played in turns and across a restart.
    auto daily = Support::PlayableLevel(
        Support::ListLevel(R"({"word":"tea"},{"word":"eat"},{"word":"ate"})", "tea", "daily_001"));
    LevelSaveData d(*daily.levelData);
    d.foundWords = {"eat"};
    ASSERT_TRUE(store->Save(*level.levelData, Played()));
    // Both levels share one file, so this save has to add an entry beside the first and not
    // replace it.
    ASSERT_TRUE(store->Save(*daily.levelData, d));
    ASSERT_TRUE(store->Flush());
    store = std::make_unique<LevelProgressStore>(dirs->data());
    auto task = store->Restore(*level.levelData);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->foundWords, Played().foundWords);
    auto back = store->Restore(*daily.levelData);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->foundWords, d.foundWords);
    // Finishing the daily puzzle leaves the task level's progress, on disk too.
    store->Discard(*daily.levelData);
    ASSERT_TRUE(store->Flush());
    store = std::make_unique<LevelProgressStore>(dirs->data());
    EXPECT_EQ(store->Restore(*daily.levelData), nullptr);
    ASSERT_NE(store->Restore(*level.levelData), nullptr);
    store->Discard(*level.levelData);
    ASSERT_TRUE(store->Flush());
    // The file stayed while the other level was still in it, and goes away with the last entry.
    EXPECT_FALSE(fs::exists(store->path()));
}

TEST_F(LevelProgressTest, AFileOfOneLevelIsReadAndTheOldestLevelGivesWay) {
    // The file as the game wrote it when it kept one level.
    std::ofstream(store->path()) << LevelProgressStore::ToJson(*level.levelData, Played());
    // ToJson writes a single level's document, and a new store must accept that as a whole file.
    store = std::make_unique<LevelProgressStore>(dirs->data());
    ASSERT_NE(store->Restore(*level.levelData), nullptr);
    // Saving MAX_LEVELS other levels pushes it out.
    std::vector<Pelloran::ActiveLevel> others;
    // Together with the level already in the file this makes MAX_LEVELS + 1, so exactly one has to
    // go. The last loop finds each of the new levels again, which shows that the one dropped was
    // the oldest.
    for (size_t i = 0; i < LevelProgressStore::MAX_LEVELS; ++i) {
        others.push_back(Support::PlayableLevel(Support::ListLevel(
            R"({"word":"tea"},{"word":"eat"},{"word":"ate"})", "tea", "l" + std::to_string(i))));
        ASSERT_TRUE(store->Save(*others.back().levelData, LevelSaveData(*others.back().levelData)));
    }
    ASSERT_TRUE(store->Flush());
    store = std::make_unique<LevelProgressStore>(dirs->data());
    EXPECT_EQ(store->Restore(*level.levelData), nullptr);
    for (const auto& o : others) EXPECT_NE(store->Restore(*o.levelData), nullptr) << o.levelData->Id();
}

TEST_F(LevelProgressTest, AWriteThatFailsLeavesTheLastProgressAndNoTemporaryFile) {
    ASSERT_TRUE(store->Save(*level.levelData, Played()));
    ASSERT_TRUE(store->Flush());
    const std::string before = Text();
    // The temporary file's name taken by a directory: the write fails.
    fs::create_directories(store->path().string() + ".tmp");
    // The failure is expected, so its log messages are swallowed.
    Engine::Log::SetSink([](Engine::LogLevel, const std::string&) {});
    LevelSaveData other(*level.levelData);
    store->Save(*level.levelData, other);
    // Flush is where the failed write shows. The old file is still whole because the new text
    // never got past the temporary name.
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(Text(), before);
}

}  // namespace

namespace {

// Two results are kept apart here: Flush answers for the progress file, while Save answers for the
// last player record save whose outcome is known.
TEST_F(LevelProgressTest, APlayerRecordSaveThatFailedIsTriedAgainWithTheNextProgress) {
    Engine::Log::SetSink([](Engine::LogLevel, const std::string&) {});
    Mivaro::UserData::Instance().currency.AddVirtualCurrency(7);
    // The save file's temporary name taken by a directory: the record's write fails.
    const fs::path blocker = dirs->SaveFile().string() + ".tmp";
    fs::create_directories(blocker);
    EXPECT_TRUE(store->Save(*level.levelData, Played())) << "no failure known yet";
    EXPECT_TRUE(store->Flush()) << "the progress itself was written";
    // The failed write leaves no save file at all, not a partial one.
    EXPECT_EQ(Mivaro::UserData::ReadSaveFile(dirs->SaveFile().string()).status,
              Mivaro::UserData::ReadResult::Status::Missing);
    // Works because the blocking directory is empty; remove would throw on a filled one.
    fs::remove(blocker);
    // The record did not change since, yet it goes to disk again.
    EXPECT_FALSE(store->Save(*level.levelData, Played())) << "the last record save failed";
    ASSERT_TRUE(store->Flush());
    auto saved = Mivaro::UserData::ReadSaveFile(dirs->SaveFile().string());
    ASSERT_EQ(saved.status, Mivaro::UserData::ReadResult::Status::Ok) << saved.error;
    EXPECT_EQ(saved.record->currency.virtual_currency, 7);
    EXPECT_TRUE(store->Save(*level.levelData, Played()));
    Mivaro::StorageNotices::Reset();  // the failure's notice is this test's own
}

}  // namespace
