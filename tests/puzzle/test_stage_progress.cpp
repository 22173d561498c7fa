/*
 * Checks how a finished stage moves the player's position, and what is stored and reported with
 * it. The rule is tried first on its own: Next takes a position plus the stage and task counts and
 * returns the new position, the clear data and whether anything moved. The fixture tests then run
 * Advance on the shared player record and compare the position in memory, the save file on disk
 * and the recorded analytics calls. They set the position with Put before each Advance, since the
 * record is shared between calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "core/UserData.h"
#include "platform/Analytics.h"
#include "puzzle/StageCache.h"
#include "puzzle/StageProgress.h"
#include "support/GameDirs.h"
#include "support/LevelBuilder.h"
#include "support/RecordingAnalytics.h"

using Pelloran::ClearData;
using Pelloran::StagePosition;
using Pelloran::StageProgress;

namespace {

// The argument order is task, stage, area, while StagePosition is written area, task, stage:
// finishing {1, 5, 5} gives Clear(5, 5, 1, ...). In the rows below the area stays 0 unless the
// stage opens a new area.
ClearData Clear(int task, int stage, int area, bool isTask, bool isArea, bool isAll) {
    return {task, stage, area, isTask, isArea, isAll};
}

}  // namespace

// With {1, 2, 2} and 10 stages only the stage goes up. {1, 2, 9} is the last index of 10, so the
// task becomes 3 and the stage 0. {1, 5, 5} with 6 stages and 6 tasks opens area 2 at task 0. Area
// 4 is the end: its last stage sets both isTask and isAll, and the position stays. Areas count
// from 1, tasks and stages from 0.
TEST(StageProgressRule, EveryOutcomeOfAFinishedStage) {
    struct Case {
        const char* what;
        StagePosition before;
        // These are counts, not last indices: stages belongs to the current task and tasks to the
        // current area.
        int stages, tasks;
        StagePosition after;
        ClearData clear;
        bool moved;
    };
    const Case cases[] = {
        {"first stage", {1, 0, 0}, 10, 6, {1, 0, 1}, Clear(0, 0, 0, false, false, false), true},
        {"third stage of ten", {1, 2, 2}, 10, 6, {1, 2, 3}, Clear(0, 2, 0, false, false, false), true},
        {"last stage of a task", {1, 2, 9}, 10, 6, {1, 3, 0}, Clear(2, 9, 0, true, false, false), true},
        {"fifth task of area 1", {1, 4, 5}, 6, 6, {1, 5, 0}, Clear(4, 5, 0, true, false, false), true},
        {"last task of area 1", {1, 5, 5}, 6, 6, {2, 0, 0}, Clear(5, 5, 1, false, true, false), true},
        {"last task of area 3", {3, 6, 3}, 4, 7, {4, 0, 0}, Clear(6, 3, 3, false, true, false), true},
        {"a task of area 4", {4, 2, 3}, 4, 8, {4, 3, 0}, Clear(2, 3, 0, true, false, false), true},
        {"last task of area 4", {4, 7, 3}, 4, 8, {4, 7, 3}, Clear(7, 3, 0, true, false, true), false},
        {"a one-stage task", {2, 0, 0}, 1, 7, {2, 1, 0}, Clear(0, 0, 0, true, false, false), true},
        // A save written by hand may point past the end: it counts as the end, never overflows.
        {"stage past the end", {1, 1, 2147483647}, 3, 6, {1, 2, 0}, Clear(1, 2147483647, 0, true, false, false), true},
        {"task past the end", {2, 9, 2}, 3, 7, {3, 0, 0}, Clear(9, 2, 2, false, true, false), true},
    };
    for (const Case& c : cases) {
        // The clear data keeps the position as given, even past the end: stage 2147483647 of 3 is
        // reported unchanged while the task moves from 1 to 2.
        const StageProgress::Step step = StageProgress::Next(c.before, c.stages, c.tasks);
        EXPECT_EQ(step.after, c.after) << c.what;
        EXPECT_EQ(step.clear, c.clear) << c.what;
        EXPECT_EQ(step.moved, c.moved) << c.what;
    }
}

namespace {

// The player's record in a fresh data directory; areas 1 and 4 have two tasks each.
class StageProgressTest : public ::testing::Test {
protected:
    // The directory comes first because the assets are written through it. Each task lists three
    // levels, so stage index 2 is the last one and the tests pass 3 to Advance.
    void SetUp() override {
        dirs = std::make_unique<Support::GameDirs>("wi_progress");
        Mivaro::Settings::Reset();
        ASSERT_TRUE(Mivaro::Settings::LoadFromText(R"({"save_password":"TestPassword0123"})"));
        for (const char* id : {"a", "b", "c"})
            dirs->WriteAsset(std::string("Levels/") + id + ".json", Support::ListLevel(R"({"word":"tea"})", "tea", id));
        for (int area : {1, 4})
            for (int task = 0; task < 2; ++task)
                dirs->WriteAsset("Stage/area_" + std::to_string(area) + "/task_" + std::to_string(task) + ".json",
                                 Support::StageFile({"Levels/a", "Levels/b", "Levels/c"}));
        // Cleared here and again in TearDown, so stage files from another test's directory are not
        // reused.
        Pelloran::StageCache::Clear();
        sink = std::make_shared<RecordingAnalytics>();
        Platform::Analytics::SetSink(sink);
    }
    // The sink and the settings are global, so they are put back for the next test; the directory
    // goes last, once the rest is reset.
    void TearDown() override {
        Platform::Analytics::SetSink(nullptr);
        Mivaro::Settings::Reset();
        Pelloran::StageCache::Clear();
        dirs.reset();
    }
    static void Put(StagePosition p) { Support::SetPosition(p.areaId, p.task, p.stageIndex); }
    // Reads the file, not the record in memory. A read that is not Ok gives nullopt, which never
    // equals a position, so a missing save fails the comparison instead of crashing the test.
    std::optional<StagePosition> Saved() const {
        auto read = Mivaro::UserData::ReadSaveFile(dirs->SaveFile());
        if (read.status != Mivaro::UserData::ReadResult::Status::Ok) return std::nullopt;
        const auto& s = read.record->stage;
        return StagePosition{s.current_area_id, s.current_task, s.current_stage_index};
    }

    std::unique_ptr<Support::GameDirs> dirs;
    std::shared_ptr<RecordingAnalytics> sink;
};

}  // namespace

TEST_F(StageProgressTest, MovesSavesAndReportsTheNewPosition) {
    struct Case {
        StagePosition before, after;
        const char* property;
    };
    const Case cases[] = {
        {{1, 0, 1}, {1, 0, 2}, "orkfnlelw=1_0_2"},
        {{1, 0, 2}, {1, 1, 0}, "orkfnlelw=1_1_0"},
        {{1, 1, 2}, {2, 0, 0}, "orkfnlelw=2_0_0"},
        {{4, 0, 2}, {4, 1, 0}, "orkfnlelw=4_1_0"},
    };
    for (const Case& c : cases) {
        Put(c.before);
        // Emptied after Put, so front() below is the first call made by Advance itself.
        sink->calls.clear();
        const auto step = StageProgress::Advance(3);
        ASSERT_TRUE(step.has_value());
        EXPECT_EQ(StageProgress::Current(), c.after);
        // There is no FlushSaves before this read: the move must be written by the time Advance
        // returns.
        EXPECT_EQ(Saved(), c.after) << "the new position is on disk at once";
        ASSERT_FALSE(sink->calls.empty());
        EXPECT_EQ(sink->calls.front(), c.property);
    }
}

TEST_F(StageProgressTest, TheVeryLastStageStaysSavesTheCoinsAndSendsNothingEachTime) {
    ASSERT_TRUE(Mivaro::UserData::Instance().Save()) << "saving works here";
    // With this file gone, the one read below has to come from a save made inside the loop.
    std::filesystem::remove(dirs->SaveFile());
    for (int time = 0; time < 2; ++time) {
        Put({4, 1, 2});
        // The coins the last level earned, in memory only so far.
        Mivaro::UserData::Instance().currency.AddVirtualCurrency(7);
        // Read after the 7 coins are added. In the second round the file left by the first would
        // be 7 short, so the comparison below proves a new save each time.
        const int coins = Mivaro::UserData::Instance().currency.virtual_currency;
        const auto step = StageProgress::Advance(3);
        ASSERT_TRUE(step.has_value());
        EXPECT_TRUE(step->clear.IsClearAll && step->clear.IsClearTask);
        EXPECT_EQ(step->clear.ClearedTaskId, 1);
        EXPECT_EQ(StageProgress::Current(), (StagePosition{4, 1, 2}));
        Mivaro::UserData::FlushSaves();  // what the game queued is on disk
        EXPECT_EQ(Saved(), (StagePosition{4, 1, 2})) << "the position does not move";
        const auto read = Mivaro::UserData::ReadSaveFile(dirs->SaveFile());
        ASSERT_TRUE(read.record);
        EXPECT_EQ(read.record->currency.virtual_currency, coins) << "the coins earned are saved";
        // The list is not emptied between rounds, so the second check covers both.
        EXPECT_EQ(sink->calls, std::vector<std::string>{}) << "nothing reported";
    }
}

TEST_F(StageProgressTest, ATaskWithoutStagesMovesNothing) {
    ASSERT_TRUE(Mivaro::UserData::Instance().Save()) << "saving works here";
    // The save just made shows that writing works, so a file still missing at the end means that
    // Advance(0) wrote nothing.
    std::filesystem::remove(dirs->SaveFile());
    Put({1, 0, 0});
    EXPECT_FALSE(StageProgress::Advance(0).has_value());
    EXPECT_EQ(StageProgress::Current(), (StagePosition{1, 0, 0}));
    // Without this, a queued write could land after the check and go unnoticed.
    Mivaro::UserData::FlushSaves();  // what the game queued is on disk
    EXPECT_FALSE(std::filesystem::exists(dirs->SaveFile()));
    EXPECT_EQ(sink->calls, std::vector<std::string>{});
}
