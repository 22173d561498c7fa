/*
 * Runs StageCache and StageSetting against small stage and level files. GetOrLoad reads an area's
 * tasks from task_0 upwards, stops at the first one missing or broken, and makes a still unparsed
 * LevelData for each level file a task names. It holds one area at a time in a single list, so
 * loading another area changes what earlier references show, while level pointers copied out of
 * the list stay good. That list outlives a test, which is why the fixture clears it before and
 * after.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "puzzle/StageCache.h"
#include "support/LevelBuilder.h"
#include "support/TempDir.h"

using namespace Pelloran;
namespace fs = std::filesystem;

namespace {
using Support::WriteFile;

// A list level of two words.
std::string Level(const std::string& id) { return Support::ListLevel(R"({"word":"tea"},{"word":"eat"})", "tea", id); }

// Area 2 has tasks 0, 1 and 3, with a gap at 2, and area 3 has a single task. Tests change or
// remove these files before or between loads.
class StageCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(root / "Stage/area_2/task_0.json", Support::StageFile({"Levels/a2/l0", "Levels/a2/l1"}, 12));
        WriteFile(root / "Stage/area_2/task_1.json", Support::StageFile({"Levels/a2/l2"}));
        WriteFile(root / "Stage/area_2/task_3.json", Support::StageFile({"Levels/a2/l3"}));
        WriteFile(root / "Stage/area_3/task_0.json", Support::StageFile({"Levels/a3/l0"}));
        for (auto n : {"a2/l0", "a2/l1", "a2/l2", "a2/l3", "a3/l0"})
            WriteFile(root / "Levels" / (std::string(n) + ".json"), Level(n));
        // An area still cached from an earlier test would be returned without a look at the files
        // just written.
        StageCache::Clear();
    }
    void TearDown() override {
        StageCache::Clear();
        Engine::Log::SetSink(nullptr);
    }
    // The order matters: the asset root and the reference below are both made from this directory,
    // so it has to be built first and destroyed last.
    Support::TempDir dir{"wi_stage_cache"};
    Support::ScopedAssetRoot assets{dir.path()};
    const fs::path& root = dir.path();
};
}  // namespace

TEST_F(StageCacheTest, LoadsTasksUpToTheFirstGapWithUnparsedLevels) {
    // After Clear no area is held, which reads as -1.
    EXPECT_EQ(StageCache::CurrentAreaId(), -1);
    const auto& stages = StageCache::GetOrLoad(2);
    EXPECT_EQ(StageCache::CurrentAreaId(), 2);
    ASSERT_EQ(stages.size(), 2u);  // task 2 is missing, so task 3 is never reached
    const CategoryInfo& first = *stages[0].task;
    EXPECT_EQ(first.coinsAwarded, 12);
    EXPECT_FLOAT_EQ(first.color.g, 0.5f);
    ASSERT_EQ(first.LevelDatas.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const LevelData& l = *first.LevelDatas[size_t(i)];
        // This check has to come before any read such as Id(), which would parse the level.
        EXPECT_FALSE(l.IsLoaded());
        EXPECT_EQ(l.CategoryIndex, 0);
        EXPECT_EQ(l.LevelIndex, i);
        EXPECT_EQ(l.GameLevelNumber, 1);
        // LevelIndex counts from 0 and PackLevelNumber from 1, so the second level has 1 and 2.
        // CategoryLevelNumber follows the task and not the level: 0 for both levels here and 1 in
        // the next task.
        EXPECT_EQ(l.PackLevelNumber, i + 1);
        EXPECT_EQ(l.CategoryLevelNumber, 0);
        EXPECT_EQ(l.SourceName(), first.levelFiles[size_t(i)]);
    }
    const LevelData& second = *stages[1].task->LevelDatas[0];
    EXPECT_EQ(second.CategoryIndex, 1);
    EXPECT_EQ(second.CategoryLevelNumber, 1);
    EXPECT_EQ(second.Id(), "a2/l2");
}

TEST_F(StageCacheTest, SameAreaTwiceReturnsTheSameListWithoutReading) {
    const auto& first = StageCache::GetOrLoad(2);
    auto level = first[0].task->LevelDatas[0];
    fs::remove_all(root / "Stage");  // a second read would now find nothing
    const auto& again = StageCache::GetOrLoad(2);
    // Compares addresses: it is the same list, not an equal copy.
    EXPECT_EQ(&first, &again);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].task->LevelDatas[0], level);
}

TEST_F(StageCacheTest, AnotherAreaRefillsTheListAndRebuildsLevels) {
    const auto& list = StageCache::GetOrLoad(2);
    // Copies the pointer and not a reference to the list's element, because the element is
    // replaced when the list is refilled.
    auto old = list[0].task->LevelDatas[0];
    EXPECT_EQ(old->Id(), "a2/l0");  // parsed
    const auto& area3 = StageCache::GetOrLoad(3);
    EXPECT_EQ(&list, &area3);
    EXPECT_EQ(list.size(), 1u);  // the earlier list changed under its holder
    const auto& back = StageCache::GetOrLoad(2);
    ASSERT_EQ(back.size(), 2u);
    auto fresh = back[0].task->LevelDatas[0];
    // The old level is still held, so its memory cannot have been reused, and a different address
    // really means a new object.
    EXPECT_NE(fresh, old);
    EXPECT_FALSE(fresh->IsLoaded());
    EXPECT_EQ(fresh->Id(), "a2/l0");
    EXPECT_TRUE(old->IsLoaded());  // a holder of the old level still has it intact
}

TEST_F(StageCacheTest, AreaWithoutTasksIsEmpty) {
    EXPECT_TRUE(StageCache::GetOrLoad(9).empty());
    // An area with no tasks still becomes the current one.
    EXPECT_EQ(StageCache::CurrentAreaId(), 9);
}

TEST_F(StageCacheTest, BrokenStageAssetEndsTheListAndIsLogged) {
    std::vector<std::string> errors;
    Engine::Log::SetSink([&](Engine::LogLevel lv, const std::string& m) {
        if (lv == Engine::LogLevel::Error) errors.push_back(m);
    });
    // Replaces the sound task 1 before anything is loaded. The level path climbs out of the asset
    // root, so the task is refused and the list ends after task 0.
    WriteFile(root / "Stage/area_2/task_1.json", R"({"color":[1,1,1,1],"coinsAwarded":5,"levelFiles":["../../etc/passwd"]})");
    EXPECT_EQ(StageCache::GetOrLoad(2).size(), 1u);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("Stage/area_2/task_1"), std::string::npos) << errors[0];
}

TEST_F(StageCacheTest, MissingLevelFileKeepsItsIndexAndIsRefused) {
    fs::remove(root / "Levels/a2/l0.json");
    const auto& stages = StageCache::GetOrLoad(2);
    ASSERT_EQ(stages[0].task->LevelDatas.size(), 2u);
    // The slot is kept with a refused level in it. Leaving it out would move "a2/l1" to index 0,
    // and positions in the task would point at the wrong level.
    EXPECT_TRUE(stages[0].task->LevelDatas[0]->IsRefused());
    EXPECT_EQ(stages[0].task->LevelDatas[1]->Id(), "a2/l1");
}

TEST(StageSetting, ParseRefusesBrokenAssets) {
    struct Case { const char* text; const char* rule; };
    // Components are numbered from 0, so "component 2" is the third value, the 2 in 1, 1, 2, 1.
    // Coins must be a whole number and not negative, and level paths must be relative strings.
    const Case cases[] = {
        {"{", "malformed JSON"},
        {"[1,2]", "not a JSON object"},
        {R"({"color":[1,1,1],"coinsAwarded":1,"levelFiles":["a"]})", "\"color\""},
        {R"({"color":[1,1,2,1],"coinsAwarded":1,"levelFiles":["a"]})", "component 2"},
        {R"({"color":[1,1,1,1],"coinsAwarded":-3,"levelFiles":["a"]})", "coinsAwarded"},
        {R"({"color":[1,1,1,1],"coinsAwarded":1.5,"levelFiles":["a"]})", "coinsAwarded"},
        {R"({"color":[1,1,1,1],"coinsAwarded":1,"levelFiles":[]})", "empty"},
        {R"({"color":[1,1,1,1],"coinsAwarded":1,"levelFiles":["/abs/path"]})", "inside the asset root"},
        {R"({"color":[1,1,1,1],"coinsAwarded":1,"levelFiles":[3]})", "inside the asset root"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        EXPECT_FALSE(StageSetting::Parse(c.text, &problems)) << c.text;
        ASSERT_FALSE(problems.empty()) << c.text;
        // The rule has to be in the first problem reported, so each text breaks just one.
        EXPECT_NE(problems[0].find(c.rule), std::string::npos) << c.text << " -> " << problems[0];
    }
    // The problem list is optional, as this call leaves it out. Parse looks only at the form of
    // the path: no such level file is written here.
    auto ok = StageSetting::Parse(R"({"color":[0.2,0.4,0.6,1],"coinsAwarded":30,"levelFiles":["Levels/x"]})");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->task->coinsAwarded, 30);
    EXPECT_EQ(ok->task->levelFiles, std::vector<std::string>{"Levels/x"});
}
