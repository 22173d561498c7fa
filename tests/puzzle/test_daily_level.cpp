// The daily level and the definition cards alone: no controller, board or popup.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/DateUti.h"
#include "engine/Log.h"
#include "puzzle/DailyLevel.h"
#include "puzzle/DefinitionCards.h"
#include "support/TempDir.h"

using namespace Pelloran;
using Mivaro::DateUti;

namespace daily_level_test {

const char* kList = R"({"id":"ID","type":1,"letters":"RAT","words":[{"word":"RAT"},{"word":"ART"}]})";

std::string Named(const char* json, const std::string& id) {
    std::string text = json;
    // The search is case-sensitive, so it passes over the key "id" and finds the value "ID". A
    // text without "ID" would make replace throw std::out_of_range.
    text.replace(text.find("ID"), 2, id);
    return text;
}

class DailyLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures the fixture, so TearDown has to remove it before the fixture is gone.
        Engine::Log::SetSink([this](Engine::LogLevel, const std::string& m) { logs.push_back(m); });
    }
    void TearDown() override { Engine::Log::SetSink(nullptr); }
    void Write(int32_t index, const std::string& text) {
        dir.Write("assets/" + DailyPuzzle::LevelPath(index) + ".json", text);
    }
    Support::TempDir dir{"wi-daily-level"};
    // Declared after the directory because it uses its path. Members are destroyed in reverse
    // order, so the asset root is released before the directory.
    Support::ScopedAssetRoot root{dir.path() / "assets"};
    std::vector<std::string> logs;
};

}  // namespace daily_level_test

using namespace daily_level_test;

TEST_F(DailyLevelTest, ReadsTheDaysLevelAsATaskOfOneAndRefusesAWrongOne) {
    const DailyPuzzle::Date day = *DateUti::ParseDate("2027-01-03");  // daily level 2
    // The cycle starts on Monday 2026-12-28 and this Sunday comes six days later, so the index is
    // 6.
    const int32_t index = DailyPuzzle::LevelIndexOf(day);
    const Engine::Color purple = Engine::Color::Hex("#8E44AD");
    struct Case {
        const char* what;
        std::string file;  // empty: no file
        bool reads;
    };
    // In the third case a well-formed level lies at the right path under the next day's id. Being
    // readable is not enough: the id inside must match the day.
    const Case cases[] = {
        {"its own", Named(kList, DailyPuzzle::LevelId(index)), true},
        {"missing", "", false},
        {"another day's", Named(kList, DailyPuzzle::LevelId(index + 1)), false},
        {"not a level", "{", false},
        {"no words", R"({"id":")" + DailyPuzzle::LevelId(index) + R"(","type":1,"letters":"RAT","words":[]})", false},
    };
    for (const Case& c : cases) {
        logs.clear();
        // Removes what the previous case wrote, or "missing" would find a file. Removing a file
        // that is not there is no error.
        std::filesystem::remove(dir.path() / "assets" / (DailyPuzzle::LevelPath(index) + ".json"));
        if (!c.file.empty()) Write(index, c.file);
        const std::optional<ActiveLevel> level = DailyLevel::Read(day, purple);
        ASSERT_EQ(level.has_value(), c.reads) << c.what;
        // A refused level comes back empty, and the last log line must name the date so that the
        // bad file can be found.
        if (!level) {
            ASSERT_FALSE(logs.empty()) << c.what;
            EXPECT_NE(logs.back().find("2027-01-03"), std::string::npos) << logs.back();
            continue;
        }
        EXPECT_EQ(level->levelData->Id(), DailyPuzzle::LevelId(index));
        EXPECT_EQ(level->levelData->LevelIndex, index);
        EXPECT_EQ(level->levelData->CategoryIndex, -1) << "no task of an area";
        EXPECT_EQ(level->levelIndex, 0);
        EXPECT_EQ(level->categoryInfo->LevelDatas.size(), 1u);
        EXPECT_EQ(level->categoryInfo->color, purple);
        EXPECT_EQ(level->levelSaveData, nullptr) << "the controller attaches the progress";
    }
}

TEST_F(DailyLevelTest, SolvesTheDayItWasOpenedForInMemoryWithoutAStore) {
    DailyLevel daily;
    const auto jan3 = *DateUti::ParseDate("2027-01-03"), jan4 = *DateUti::ParseDate("2027-01-04");
    daily.Begin(jan3);
    // Finished after midnight: it still counts for the 3rd.
    const DailyProgress::Solved first = daily.Solve(nullptr, jan4);
    // Begin fixed the day to the 3rd, so the 4th passed to Solve is ignored. With a null store the
    // progress lives in the DailyLevel object itself.
    EXPECT_TRUE(first.firstTime);
    EXPECT_EQ(first.streak, 1);
    EXPECT_TRUE(daily.Record(nullptr).IsSolved(jan3));
    EXPECT_FALSE(daily.Record(nullptr).IsSolved(jan4));
    daily.End();
    EXPECT_FALSE(daily.Date());
    const DailyProgress::Solved next = daily.Solve(nullptr, jan4);  // none on screen: today
    // The passed date is used now that End has cleared the day. The 4th follows the 3rd, so the
    // streak is 2.
    EXPECT_EQ(next.streak, 2);

    const std::vector<std::any> data = DailyLevel::PopupData(jan4, next, 3, 100, 128, 2);
    // The popup reads these values by position and type. any_cast needs the exact type, so an
    // int32_t stored as another integer type would throw.
    ASSERT_EQ(data.size(), 8u);
    EXPECT_EQ(std::any_cast<std::string>(data[0]), "2027-01-04");
    EXPECT_EQ(std::any_cast<bool>(data[1]), next.firstTime);
    EXPECT_EQ(std::any_cast<int32_t>(data[2]), 2);
    EXPECT_EQ(std::any_cast<int32_t>(data[3]), next.reward);
    EXPECT_EQ(std::any_cast<int32_t>(data[4]), 3);
    EXPECT_EQ(std::any_cast<int32_t>(data[5]), 100);
    EXPECT_EQ(std::any_cast<int32_t>(data[6]), 128);
    EXPECT_EQ(std::any_cast<int32_t>(data[7]), 2);
}

TEST(DefinitionCards, ACellGivesTheFoundWordItBelongsToAcrossFirst) {
    // C A T   CAT across, CAR down.
    // A . .
    // R . .
    ActiveLevel grid;
    grid.levelData = std::make_shared<LevelData>(R"({"id":"g","type":0,"letters":"CART","rowCount":3,"colCount":3,"words":[
      {"word":"CAT","vertical":false,"rowIndex":0,"colIndex":0},{"word":"CAR","vertical":true,"rowIndex":0,"colIndex":0}]})");
    grid.levelSaveData = std::make_shared<LevelSaveData>(*grid.levelData);
    ActiveLevel list;
    // Sorting makes ART row 0 and RAT row 1. In a list the row picks the word and the column its
    // letter.
    list.levelData = std::make_shared<LevelData>(Named(kList, "l"));  // sorted ART, RAT
    list.levelSaveData = std::make_shared<LevelSaveData>(*list.levelData);
    list.levelSaveData->foundWords = {"RAT"};
    struct Case {
        ActiveLevel* level;
        std::vector<std::string> found;
        int row, col;
        const char* word;
    };
    // CAT and CAR share cell 0,0. With both found, CAT wins although CAR was found first, because
    // the word across goes first. Cell 1,0 belongs to CAR alone and stays empty while only CAT is
    // found. Cells beyond the grid, past a word's last letter or below the last word give an empty
    // string.
    const Case cases[] = {
        {&grid, {}, 0, 0, ""},       {&grid, {"CAR"}, 0, 0, "CAR"}, {&grid, {"CAR", "CAT"}, 0, 0, "CAT"},
        {&grid, {"CAT"}, 0, 2, "CAT"}, {&grid, {"CAT"}, 1, 0, ""},   {&grid, {"CAT"}, 9, 9, ""},
        {&list, {"RAT"}, 1, 2, "RAT"}, {&list, {"RAT"}, 0, 0, ""},   {&list, {"RAT"}, 1, 3, ""},
        {&list, {"RAT"}, 2, 0, ""},
    };
    for (const Case& c : cases) {
        // The cases share two levels, so the found words are replaced each time.
        c.level->levelSaveData->foundWords = c.found;
        EXPECT_EQ(DefinitionCards::FoundWordAt(*c.level, c.row, c.col), c.word) << c.row << "," << c.col;
    }
    DefinitionCards cards;
    const std::vector<std::any> card = cards.CardFor("cat", false);
    ASSERT_EQ(card.size(), 3u);
    EXPECT_EQ(std::any_cast<std::string>(card[0]), "cat");
    EXPECT_TRUE(std::any_cast<std::vector<WordSense>>(card[1]).empty()) << "no asset: no senses";
    EXPECT_EQ(std::any_cast<std::string>(card[2]), "") << "nor a meaning";
}
