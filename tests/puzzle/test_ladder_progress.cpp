// The ladder's progress and its file: read back as written, a damaged file set aside and told
// once, a cut-off temporary brought back, and a step in flight settled against the save's coins.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "core/FileUtil.h"
#include "core/SaveWriter.h"
#include "core/StorageNotices.h"
#include "engine/Log.h"
#include "puzzle/Ladder.h"
#include "puzzle/LadderProgress.h"
#include "puzzle/LadderProgressStore.h"
#include "support/TempDir.h"

using namespace Pelloran;
namespace fs = std::filesystem;

namespace {

TEST(LadderProgress, TheFileReadsBackAndRefusesWhatIsNoProgress) {
    LadderProgress p;
    EXPECT_FALSE(p.Solve(0)) << "nothing is solved on a closed ladder";
    p.Open();
    EXPECT_TRUE(p.Solve(0));
    EXPECT_TRUE(p.Solve(1));
    EXPECT_FALSE(p.Solve(1)) << "solved before";
    EXPECT_FALSE(p.Solve(5)) << "not the next one";
    EXPECT_EQ(p.Solved(), 2);
    EXPECT_TRUE(p.IsSolved(1));
    EXPECT_FALSE(p.IsSolved(2));
    for (const LadderProgress& q : {p, p.InFlight({1, 340}), LadderProgress()}) {
        const auto back = LadderProgress::FromJson(q.ToJson());
        ASSERT_TRUE(back.has_value()) << q.ToJson();
        EXPECT_EQ(*back, q) << q.ToJson();
    }
    const char* bad[] = {
        "",
        "[]",
        R"({"open":true})",
        R"({"open":1,"solved":0})",
        R"({"open":true,"solved":-1})",
        R"({"open":true,"solved":2.5})",
        R"({"open":true,"solved":99999999999})",
        R"({"open":false,"solved":3})",
        R"({"open":true,"solved":3,"paying":[]})",
        R"({"open":true,"solved":3,"paying":{"level":2}})",
        R"({"open":true,"solved":3,"paying":{"level":4,"balance":10}})",
        R"({"open":true,"solved":3,"paying":{"level":2,"balance":-1}})",
        R"({"open":true,"solved":3,"x":{"y":{"z":[]}}})",
    };
    for (const char* text : bad) {
        std::string problem;
        EXPECT_FALSE(LadderProgress::FromJson(text, &problem).has_value()) << text;
        EXPECT_FALSE(problem.empty()) << text;
    }
}

TEST(LadderProgress, AStepInFlightCountsOnlyWhenTheSaveHoldsItsBalance) {
    struct Case {
        int32_t solved, from, balance, saved;
        int32_t after;
    } cases[] = {
        {5, 4, 300, 300, 5},  // the save landed
        {5, 4, 300, 275, 4},  // the save before it: the level is still to solve
        {7, 4, 300, 0, 4},    // several levels in one step, none landed
        {5, 4, 0, 0, 5},      // a step that paid nothing (the balance at its limit)
    };
    for (const Case& c : cases) {
        LadderProgress p;
        p.Open();
        for (int32_t i = 0; i < c.solved; ++i) p.Solve(i);
        LadderProgress flying = p.InFlight({c.from, c.balance});
        EXPECT_TRUE(flying.Settle(c.saved));
        EXPECT_EQ(flying.Solved(), c.after) << c.saved;
        EXPECT_FALSE(flying.Paying().has_value());
        EXPECT_FALSE(flying.Settle(c.saved)) << "settled once";
    }
}

TEST(Ladder, LevelIdsAndPaths) {
    EXPECT_EQ(Ladder::LevelId(0), "ladder_0000");
    EXPECT_EQ(Ladder::LevelId(1234), "ladder_1234");
    EXPECT_EQ(Ladder::LevelId(12345), "ladder_12345");
    EXPECT_EQ(Ladder::LevelPath(7), "Levels/Ladder/ladder_0007");
    EXPECT_EQ(Ladder::IndexOfLevelId("ladder_0007"), 7);
    EXPECT_EQ(Ladder::IndexOfLevelId("ladder_12345"), 12345);
    for (const char* id : {"ladder_007", "ladder_00007", "ladder_00x7", "daily_007", "ladder_", "Ladder_0007"})
        EXPECT_FALSE(Ladder::IndexOfLevelId(id).has_value()) << id;
}

class LadderStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Mivaro::StorageNotices::Reset();
        Engine::Log::SetRecord([this](Engine::LogLevel, const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        Mivaro::FileUtil::SetFaultHook(nullptr);
        Engine::Log::SetRecord(nullptr);
        Mivaro::StorageNotices::Reset();
    }
    std::string LogText() const {
        std::string all;
        for (const auto& l : log) all += l + "\n";
        return all;
    }
    Support::TempDir dir{"wi-ladder"};
    std::vector<std::string> log;
};

TEST_F(LadderStoreTest, TheProgressComesBackFromItsFileWrittenThroughATemporary) {
    {
        LadderProgressStore store(dir.path());
        EXPECT_EQ(store.path(), dir / "ladder.json");
        Mivaro::SaveWriter::Flush();
        EXPECT_FALSE(fs::exists(store.path())) << "nothing written until the ladder opens";
        store.Open();
        EXPECT_TRUE(store.Solve(0));
        EXPECT_TRUE(store.Solve(1));
        EXPECT_FALSE(store.Solve(1));
    }
    EXPECT_FALSE(fs::exists(dir / "ladder.json.tmp"));
    LadderProgressStore again(dir.path());
    EXPECT_TRUE(again.progress().IsOpen());
    EXPECT_EQ(again.progress().Solved(), 2);
    EXPECT_TRUE(log.empty()) << LogText();

    // A complete temporary left by a kill before its rename is the newest progress.
    dir.Write("ladder.json.tmp", R"({"open":true,"solved":3})");
    EXPECT_EQ(LadderProgressStore(dir.path()).progress().Solved(), 3);
    EXPECT_FALSE(fs::exists(dir / "ladder.json.tmp"));
    // A cut-off one is not: it goes, and the file stays.
    dir.Write("ladder.json.tmp", R"({"open":true,"sol)");
    EXPECT_EQ(LadderProgressStore(dir.path()).progress().Solved(), 3);
    EXPECT_FALSE(fs::exists(dir / "ladder.json.tmp"));
}

TEST_F(LadderStoreTest, ADamagedFileIsSetAsideTheLadderStartsAgainAndThePlayerIsToldOnce) {
    const std::string damaged = R"({"open":true,"solved":)";
    dir.Write("ladder.json", damaged);
    LadderProgressStore store(dir.path());
    EXPECT_FALSE(store.progress().IsOpen());
    EXPECT_EQ(store.progress().Solved(), 0);
    EXPECT_EQ(Support::ReadText(dir / "ladder.json.corrupt"), damaged);
    EXPECT_NE(LogText().find("ladder.json cannot be read"), std::string::npos) << LogText();
    EXPECT_NE(LogText().find("kept aside as ladder.json.corrupt and the ladder starts again"), std::string::npos) << LogText();
    auto notices = Mivaro::StorageNotices::TakeAll();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, Mivaro::StorageNoticeKind::LadderReset);
    EXPECT_EQ(notices[0].detail, "ladder.json.corrupt");
    // Play goes on and writes a good file; a second damaged one takes the next name.
    store.Open();
    EXPECT_TRUE(store.Solve(0));
    EXPECT_EQ(LadderProgressStore(dir.path()).progress().Solved(), 1);
    dir.Write("ladder.json", "{}");
    LadderProgressStore third(dir.path());
    EXPECT_EQ(Support::ReadText(dir / "ladder.json.corrupt"), damaged);
    EXPECT_EQ(Support::ReadText(dir / "ladder.json.corrupt.1"), "{}");
    EXPECT_TRUE(Mivaro::StorageNotices::TakeAll().empty()) << "told once per run";
}

TEST_F(LadderStoreTest, AFileTheGameMayNotReadIsLeftAloneAndNothingIsSavedOverIt) {
    dir.Write("ladder.json", R"({"open":true,"solved":40})");
    // As the system refuses another user's file (even to root, here).
    Mivaro::FileUtil::SetFaultHook([&](Mivaro::FileOp op, const fs::path& path) {
        return op == Mivaro::FileOp::OpenRead && path == dir / "ladder.json" ? EACCES : 0;
    });
    LadderProgressStore store(dir.path());
    Mivaro::FileUtil::SetFaultHook(nullptr);
    EXPECT_FALSE(store.Writable());
    store.Open();
    EXPECT_TRUE(store.Solve(0)) << "this run goes on in memory";
    EXPECT_FALSE(store.Save());
    Mivaro::SaveWriter::Flush();
    EXPECT_NE(LogText().find("the ladder's progress may not be read"), std::string::npos) << LogText();
    EXPECT_EQ(Support::ReadText(dir / "ladder.json"), R"({"open":true,"solved":40})");
    EXPECT_FALSE(fs::exists(dir / "ladder.json.corrupt"));
}

// A step is one job: the file names it in flight with the save's balance, the save is written,
// then the file takes it. A save that fails leaves the step in flight (the next start undoes it
// against the older save), and the next write tries the step again with the save as it is then.
TEST_F(LadderStoreTest, AStepAndTheSaveThatPaysItAreWrittenInOrderAndTriedAgainAfterAFailure) {
    LadderProgressStore store(dir.path());
    store.Open();
    std::vector<std::string> order;
    int32_t balance = 125;
    bool saveWorks = true;
    store.payment = [&] {
        return std::make_pair(balance, LadderProgressStore::SaveJob([&, b = balance] {
                                  order.push_back("save " + std::to_string(b) + " while the file says " +
                                                  Support::ReadText(dir / "ladder.json"));
                                  return saveWorks;
                              }));
    };
    ASSERT_TRUE(store.Save());
    ASSERT_TRUE(store.Solve(0));
    Mivaro::SaveWriter::Flush();
    EXPECT_EQ(order, (std::vector<std::string>{R"(save 125 while the file says {"open":true,"paying":{"balance":125,"level":0},"solved":1})"}));
    EXPECT_EQ(Support::ReadText(dir / "ladder.json"), R"({"open":true,"solved":1})");

    // The save fails: the file keeps the step in flight, and a start on the older save undoes it.
    saveWorks = false;
    balance = 150;
    ASSERT_TRUE(store.Solve(1));
    Mivaro::SaveWriter::Flush();
    EXPECT_EQ(Support::ReadText(dir / "ladder.json"), R"({"open":true,"paying":{"balance":150,"level":1},"solved":2})");
    {
        Support::TempDir copy("wi-ladder-copy");
        fs::copy_file(dir / "ladder.json", copy / "ladder.json");
        LadderProgressStore later(copy.path());
        later.Settle(125);
        EXPECT_EQ(later.progress().Solved(), 1);
        EXPECT_EQ(LadderProgressStore(copy.path()).progress().Solved(), 1) << "the settled file is written";
    }
    // The next write takes the step again with the coins of now, and lands it.
    saveWorks = true;
    balance = 160;
    order.clear();
    ASSERT_TRUE(store.Save());
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0].rfind("save 160 while the file says {\"open\":true,\"paying\":{\"balance\":160,\"level\":1}", 0), 0u) << order[0];
    EXPECT_EQ(Support::ReadText(dir / "ladder.json"), R"({"open":true,"solved":2})");
    // Once landed, a plain write carries no save.
    order.clear();
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(order.empty());
}

}  // namespace
