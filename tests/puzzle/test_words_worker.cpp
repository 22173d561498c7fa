/*
 * Checks background loading of the extra-word list, from the generic job up to the finished word
 * set. A Worker runs Begin, then DoWork until Stop is called, then SetStopped; the tests drive it
 * directly through Run or on a thread through StartThread. ExtraWordList uses such a job to build
 * a WordSet and recognises its words only after HandOff has taken the finished set. The last tests
 * cover the prebuilt table, which stands in for hashing the text only if its bytes are intact and
 * its checksum matches that text.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/BackgroundThreads.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Resources.h"
#include "puzzle/LoadExtraWordsWorker.h"
#include "puzzle/Worker.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using Pelloran::ExtraWordList;
using Pelloran::LoadExtraWordsWorker;
using Pelloran::Worker;

constexpr auto LONG_WAIT = 20s;  // only a guard against a hung test

// Records its steps; DoWork can be held until released, and can fail.
class ScriptedWorker : public Worker {
public:
    std::promise<void> release;
    // Declared after release because it is initialised from it; members are initialised in
    // declaration order.
    std::shared_future<void> released{release.get_future().share()};
    std::promise<void> inDoWork;
    // Not owned: the promise belongs to the test and must outlive the worker, whose destructor
    // fulfils it.
    std::promise<void>* destroyed = nullptr;
    bool hold = false;
    bool fail = false;
    // Counted down once per DoWork, and Stop is called on reaching 0: with 3, the third unit is
    // the last. A negative start steps away from 0, so the job runs until something else stops it.
    int unitsBeforeStop = 1;
    std::vector<std::string> steps;  // written by the worker thread only

    ~ScriptedWorker() override {
        if (destroyed) destroyed->set_value();
    }

protected:
    void Begin() override { steps.push_back("Begin"); }
    void DoWork() override {
        steps.push_back("DoWork");
        // Two steps means Begin and the first DoWork, so only the first unit is held. This also
        // keeps inDoWork from being set twice, which would throw.
        if (hold && steps.size() == 2) {
            inDoWork.set_value();
            released.wait();
        }
        // Thrown before the countdown, so Stop is not called here; the job has to end through the
        // handling of the exception.
        if (fail) throw std::runtime_error("disk on fire");
        if (--unitsBeforeStop == 0) Stop();
    }
    // The step is recorded before the base call marks the job as stopped, so a test that has seen
    // Stopped() can read the complete list.
    void SetStopped() override {
        steps.push_back("SetStopped");
        Worker::SetStopped();
    }
};

TEST(Worker, RunsBeginThenUnitsUntilStoppedThenReports) {
    auto w = std::make_shared<ScriptedWorker>();
    w->unitsBeforeStop = 3;
    bool stoppedSeenInCallback = false;
    w->OnStopped = [&] { stoppedSeenInCallback = w->Stopped(); };
    EXPECT_FALSE(w->Stopped());
    EXPECT_FALSE(w->Stopping());
    // Run works on the calling thread and returns when the job is over, so the steps can be
    // compared without waiting.
    w->Run();
    EXPECT_EQ(w->steps, (std::vector<std::string>{"Begin", "DoWork", "DoWork", "DoWork", "SetStopped"}));
    EXPECT_TRUE(w->Stopping());
    EXPECT_TRUE(w->Stopped());
    EXPECT_TRUE(stoppedSeenInCallback) << "OnStopped comes after stopped is set";
    EXPECT_EQ(w->Error(), "");
}

TEST(Worker, AFailureEndsTheJobAsStoppedWithItsMessage) {
    auto w = std::make_shared<ScriptedWorker>();
    w->fail = true;
    Worker::StartThread(w);
    ASSERT_TRUE(w->WaitUntilStopped(LONG_WAIT));
    EXPECT_EQ(w->Error(), "disk on fire");
}

TEST(Worker, TheThreadOutlivesAnOwnerThatLetsGoMidJob) {
    std::promise<void> destroyed;
    auto gone = destroyed.get_future();
    {
        auto w = std::make_shared<ScriptedWorker>();
        w->hold = true;
        w->destroyed = &destroyed;
        auto inWork = w->inDoWork.get_future();
        Worker::StartThread(w);
        // Waits until the thread is inside DoWork, so the owner lets go of a job that is really
        // under way.
        ASSERT_EQ(inWork.wait_for(LONG_WAIT), std::future_status::ready);
        w->release.set_value();  // released, but the owner lets go right away
    }
    // The job is freed by its thread when Run returns, not under its feet.
    EXPECT_EQ(gone.wait_for(LONG_WAIT), std::future_status::ready);
}

// At exit the owner asks a running job to stop and joins it; a job started after that never runs
// and says why, so an owner waiting for it is not left waiting.
TEST(Worker, TheEndOfTheGameStopsARunningJobAndRefusesANewOne) {
    auto running = std::make_shared<ScriptedWorker>();
    // The countdown goes from -1 to -2 and on, so only the request from StopAndJoinAll ends this
    // job. Being stopped that way leaves Error() empty.
    running->unitsBeforeStop = -1;  // runs until it is asked to stop
    Worker::StartThread(running);
    Engine::BackgroundThreads::StopAndJoinAll();
    EXPECT_TRUE(running->Stopped()) << "joined before StopAndJoinAll returned";
    EXPECT_EQ(running->Error(), "");

    // Neither Begin nor DoWork runs, but SetStopped does, and already before StartThread returns:
    // the checks below need no wait.
    auto late = std::make_shared<ScriptedWorker>();
    Worker::StartThread(late);
    EXPECT_TRUE(late->Stopped());
    EXPECT_EQ(late->steps, (std::vector<std::string>{"SetStopped"}));
    EXPECT_EQ(late->Error(), "not started: the game is ending");
    // Lifts the refusal again, or later tests in this process could not start their workers.
    Engine::BackgroundThreads::Reopen();
    Engine::MainThread::Initialize();
    Engine::MainThread::Clear();
}

TEST(Worker, ProgressIsReadAndWrittenUnderItsLock) {
    class Counting : public Worker {
    protected:
        void Begin() override {}
        void DoWork() override {
            // A single unit writes 0.001 up to 1000 / 1000, which is exactly 1, so the final value
            // can be compared without a tolerance.
            for (int i = 1; i <= 1000; ++i) SetProgress(float(i) / 1000);
            Stop();
        }
    };
    auto w = std::make_shared<Counting>();
    Worker::StartThread(w);
    float last = 0;
    // The values read must not go backwards. The thread may finish before the first pass, in which
    // case only the final check counts.
    while (!w->Stopped()) {
        const float p = w->Progress();
        EXPECT_GE(p, last);
        last = p;
    }
    EXPECT_EQ(w->Progress(), 1.0f);
}

TEST(LoadExtraWordsWorker, BuildsTheSetInOneUnit) {
    auto w = std::make_shared<LoadExtraWordsWorker>();
    // Lines are trimmed and lowered before they are stored, so "Tree" and "tree" become one entry.
    // There is no line end after the last word and so no empty entry, which leaves a size of 2.
    w->wordFileContents = "Tree\r\n house \r\ntree";
    w->Run();
    ASSERT_TRUE(w->Stopped());
    ASSERT_TRUE(w->allWords.has_value());
    EXPECT_EQ(w->allWords->Size(), 2u);
    EXPECT_TRUE(w->allWords->Contains("tree"));
    EXPECT_TRUE(w->allWords->Contains("house"));
}

// Waits for the loader thread without touching the set.
void WaitForLoader(const ExtraWordList& list) {
    if (auto& w = list.loadExtraWordsWorker()) {
        ASSERT_TRUE(w->WaitUntilStopped(LONG_WAIT));
    }
}

TEST(ExtraWordList, ASelectionIsNoExtraWordUntilTheHandOff) {
    ExtraWordList list;
    list.LoadWordText("Apple\nPEAR\n");
    EXPECT_FALSE(list.IsExtraWord("apple"));
    WaitForLoader(list);
    // The loader has finished, but the set is only taken at the next hand-off.
    EXPECT_FALSE(list.allWords().has_value());
    EXPECT_FALSE(list.IsExtraWord("apple"));
    // Takes the set over from the stopped loader and drops that loader, which is why a second call
    // returns false while the words stay known.
    EXPECT_TRUE(list.HandOff());
    EXPECT_EQ(list.loadExtraWordsWorker(), nullptr) << "the loader is dropped";
    EXPECT_TRUE(list.IsExtraWord("apple"));
    EXPECT_TRUE(list.IsExtraWord("Pear")) << "the selection is lowered";
    EXPECT_FALSE(list.IsExtraWord("plum"));
    EXPECT_FALSE(list.HandOff()) << "at most once";
    EXPECT_TRUE(list.IsExtraWord("apple"));
}

TEST(ExtraWordList, HandOffWaitsForStoppedEveryFrame) {
    ExtraWordList list;
    // One word of two million letters keeps the loader busy for a while, so HandOff is likely to
    // be asked before it is done. The number of frames is not checked, since the loader may also
    // win.
    list.LoadWordText(std::string(2'000'000, 'x'));
    int frames = 0;
    while (!list.HandOff()) {
        EXPECT_FALSE(list.allWords().has_value());
        ++frames;
        std::this_thread::yield();
    }
    EXPECT_TRUE(list.IsExtraWord(std::string(2'000'000, 'X')));
}

TEST(ExtraWordList, AnEmptyFileRecognisesNoWord) {
    ExtraWordList list;
    list.LoadWordText("");
    WaitForLoader(list);
    ASSERT_TRUE(list.HandOff());
    ASSERT_TRUE(list.allWords().has_value());
    EXPECT_EQ(list.allWords()->Size(), 1u) << "only the empty line";
    EXPECT_TRUE(list.allWords()->Contains(""));
    // The empty entry must not make a lone space count as a word: the selection " " is not reduced
    // to "".
    for (const char* w : {"a", "apple", " "}) EXPECT_FALSE(list.IsExtraWord(w)) << w;
}

// Gives each test its own asset directory and collects the log lines. The log's switch, filter and
// sink are global, so the old switch and filter are kept and restored.
class WordFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(root / "Words");
        oldEnabled = Engine::Log::Enabled();
        oldFilter = Engine::Log::Filter();
        Engine::Log::SetEnabled(true);
        Engine::Log::SetFilter(Engine::LogLevel::Info);
        Engine::Log::SetSink([this](Engine::LogLevel level, const std::string& m) { logged.emplace_back(level, m); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to be removed before the fixture is destroyed.
        Engine::Log::SetSink(nullptr);
        Engine::Log::SetEnabled(oldEnabled);
        Engine::Log::SetFilter(oldFilter);
    }
    // Must stay ahead of assets and root, which are both initialised from it.
    Support::TempDir dir{"wi_words"};
    Support::ScopedAssetRoot assets{dir.path()};
    const std::filesystem::path& root = dir.path();
    bool oldEnabled = true;
    Engine::LogLevel oldFilter = Engine::LogLevel::Info;
    std::vector<std::pair<Engine::LogLevel, std::string>> logged;
};

TEST_F(WordFileTest, AMissingFileIsLoggedAndLeavesAnEmptySet) {
    ExtraWordList list;
    list.LoadWordFile("Words/missing");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].first, Engine::LogLevel::Error);
    EXPECT_NE(logged[0].second.find("\"Words/missing\""), std::string::npos) << logged[0].second;
    // No job is started for a missing file. The set is there at once with size 0, unlike that of
    // an empty file, which holds the empty line; with nothing to take over, HandOff returns false.
    EXPECT_EQ(list.loadExtraWordsWorker(), nullptr);
    ASSERT_TRUE(list.allWords().has_value());
    EXPECT_EQ(list.allWords()->Size(), 0u);
    EXPECT_FALSE(list.IsExtraWord("apple"));
    EXPECT_FALSE(list.HandOff());
}

TEST_F(WordFileTest, LoadsTheAssetOnItsThread) {
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded. The path given to LoadWordFile leaves out the extension.
    std::ofstream(root / "Words" / "words.txt", std::ios::binary) << "Zebra\r\nyak\r\n";
    ExtraWordList list;
    list.LoadWordFile("Words/words");
    EXPECT_TRUE(logged.empty());
    WaitForLoader(list);
    ASSERT_TRUE(list.HandOff());
    EXPECT_TRUE(list.IsExtraWord("zebra"));
    EXPECT_TRUE(list.IsExtraWord("yak"));
}

TEST(ExtraWordList, DestroyingTheOwnerMidLoadIsSafe) {
    std::string big;
    // A long list makes it likely that the loader is still working when its owner goes away.
    for (int i = 0; i < 200000; ++i) big += "Word" + std::to_string(i) + "\r\n";
    std::weak_ptr<LoadExtraWordsWorker> job;
    {
        ExtraWordList list;
        list.LoadWordText(big);
        // A weak pointer watches the job without keeping it alive; it expires once both the list
        // and the thread have let go.
        job = list.loadExtraWordsWorker();
        ASSERT_FALSE(job.expired());
    }
    // The thread still holds the job and frees it when it is done.
    const auto deadline = std::chrono::steady_clock::now() + LONG_WAIT;
    while (!job.expired() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(job.expired());
}

TEST(ExtraWordList, LoadingAgainReplacesTheRunningLoader) {
    ExtraWordList list;
    list.LoadWordText("first");
    list.LoadWordText("second");
    // Waits for the second loader only. The first may still be running, but its result is not
    // taken, so "first" stays unknown.
    WaitForLoader(list);
    ASSERT_TRUE(list.HandOff());
    EXPECT_FALSE(list.IsExtraWord("first"));
    EXPECT_TRUE(list.IsExtraWord("second"));
}

}  // namespace

namespace {

using Pelloran::WordSet;

// Every word of `built` is in `loaded` and they hold as many: the same set.
void ExpectSameWords(const WordSet& loaded, const WordSet& built) {
    EXPECT_EQ(loaded.Size(), built.Size());
    // Counted instead of checked word by word, so a wrong table gives one failure with a number
    // and not one for each word.
    size_t missing = 0;
    built.ForEach([&](std::string_view w) { missing += !loaded.Contains(w); });
    EXPECT_EQ(missing, 0u);
}

// The shipped table is the one of the shipped word list: a changed words.txt must be followed by
// a new table, or every start hashes the list again.
TEST(WordTable, TheShippedTableIsTheShippedListsTable) {
    const auto words = Support::ShippedAssets() / "Words";
    // Binary mode keeps the line ends as they are in the file, because the checksum is taken over
    // the raw bytes.
    std::ifstream text(words / "words.txt", std::ios::binary), table(words / "words.table", std::ios::binary);
    ASSERT_TRUE(text && table) << "no words.txt or words.table in " << words;
    const std::string t((std::istreambuf_iterator<char>(text)), {}), b((std::istreambuf_iterator<char>(table)), {});
    const auto loaded = WordSet::FromTable(b, WordSet::Checksum(t));
    ASSERT_TRUE(loaded.has_value()) << "assets/Words/words.table is not the table of assets/Words/words.txt: "
                                       "run  build/levelgen wordtable assets  and commit the table";
    // A matching checksum only ties the table to this text. Comparing with a freshly built set
    // also catches a table made under other rules for splitting or lowering words.
    ExpectSameWords(*loaded, WordSet(t));
}

TEST(WordTable, ATableGivesTheListsWordsAndIsRefusedCutDamagedOrOfAnotherList) {
    // Mixes a byte order mark, both kinds of line end, padding, a blank line and a repeat. The
    // distinct entries looked up below are zebra, yak, apple and the empty line.
    const std::string text = "\xEF\xBB\xBFZebra\r\n  yak \r\n\r\nApple\nzebra\n";
    const uint64_t sum = WordSet::Checksum(text);
    const WordSet built(text);
    const std::string table = built.ToTable(sum);
    auto loaded = WordSet::FromTable(table, sum);
    ASSERT_TRUE(loaded.has_value());
    ExpectSameWords(*loaded, built);
    for (const char* w : {"zebra", "yak", "apple", ""}) EXPECT_TRUE(loaded->Contains(w)) << w;
    EXPECT_FALSE(loaded->Contains("zebr"));

    struct Case {
        const char* what;
        std::string bytes;
        uint64_t checksum;
    };
    std::vector<Case> cases = {
        {"made from another list", table, WordSet::Checksum(text + "x")},
        {"empty", "", sum},
        {"cut short", table.substr(0, table.size() - 1), sum},
        {"a byte more", table + "x", sum},
    };
    // Samples the start, several early offsets, the middle and the last byte. The table must be
    // longer than 60 bytes for these offsets to exist.
    for (size_t at : {size_t(0), size_t(8), size_t(24), size_t(40), size_t(60), table.size() / 2, table.size() - 1}) {
        std::string flipped = table;
        // Flipping one bit guarantees a different byte. The checksum passed along stays the right
        // one, so the refusal has to come from the bytes themselves.
        flipped[at] = char(flipped[at] ^ 0x10);
        cases.push_back({"a byte changed", flipped, sum});
    }
    for (const Case& c : cases) EXPECT_FALSE(WordSet::FromTable(c.bytes, c.checksum).has_value()) << c.what;
    // An empty list has a table too.
    EXPECT_TRUE(WordSet::FromTable(WordSet("").ToTable(WordSet::Checksum("")), WordSet::Checksum("")).has_value());
}

// The loader takes a current table; a missing, stale or damaged one is left for the list itself,
// hashed as ever (line ends, trimming, repeats), with a line saying why.
TEST_F(WordFileTest, TheTableIsTakenWhenCurrentElseTheListIsHashedAgain) {
    const std::string text = "Zebra\r\n yak\r\nzebra\n";
    std::ofstream(root / "Words" / "words.txt", std::ios::binary) << text;
    const std::string current = WordSet(text).ToTable(WordSet::Checksum(text));
    std::string damaged = current;
    // Changes one bit near the end and keeps the length, so the damage cannot be noticed by size.
    damaged[damaged.size() - 3] = char(damaged[damaged.size() - 3] ^ 1);
    struct Case {
        const char* what;
        std::optional<std::string> table;  // none: no file
        bool used;
    };
    const Case cases[] = {
        {"current", current, true},
        {"missing", std::nullopt, false},
        {"stale", WordSet("zebra\n").ToTable(WordSet::Checksum("zebra\n")), false},
        {"damaged", damaged, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the table of the previous case; otherwise "missing" would find the one written
        // for "current".
        std::filesystem::remove(root / "Words" / "words.table");
        if (c.table) std::ofstream(root / "Words" / "words.table", std::ios::binary) << *c.table;
        logged.clear();
        ExtraWordList list;
        list.LoadWordFile("Words/words");
        WaitForLoader(list);
        // A copy of the pointer, taken before HandOff drops the list's own. The loader has stopped
        // by now, so tableProblem is no longer being written.
        const auto worker = list.loadExtraWordsWorker();
        ASSERT_TRUE(worker);
        EXPECT_EQ(worker->tableProblem.empty(), c.used) << worker->tableProblem;
        ASSERT_TRUE(list.HandOff());
        for (const char* w : {"Zebra", "YAK"}) EXPECT_TRUE(list.IsExtraWord(w)) << w;
        // The size is the same whichever way the set was made: "Zebra" and "zebra" are one entry,
        // " yak" is trimmed, and the text after the last line end counts as an empty line.
        EXPECT_EQ(list.allWords()->Size(), 3u) << "zebra, yak and the empty last line";
        // Counted after HandOff: falling back to the list costs exactly one log line, and using
        // the table costs none.
        EXPECT_EQ(logged.size(), c.used ? 0u : 1u);
    }
}

}  // namespace
