#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "GameControllerFixture.h"

using namespace Pelloran;
using PuzzleTest::GameControllerTest;

namespace {
using Words = std::vector<std::string>;
}

TEST_F(GameControllerTest, TheExtraWordsListHoldsEachLevelsExtraWordsInTheOrderFound) {
    Build();
    gc->ShowExtraWords();
    EXPECT_TRUE(popups.empty()) << "no level, no list";
    WaitForWordList();

    gc->StartLevel(Task(4, 0), 1);  // TEA: EAT, TEA, ATE, ETA on the board; TAE only in the word list
    gc->ShowExtraWords();
    ASSERT_EQ(popups, (Words{"extra_words"}));
    ASSERT_EQ(popupData.size(), 1u);
    EXPECT_EQ(std::any_cast<Words>(popupData[0]), Words{}) << "nothing found yet";

    struct Case { const char* word; Words extra; };
    const Case cases[] = {
        {"EAT", {}},       // a board word is never listed
        {"TAE", {"TAE"}},  // as selected
        {"TAE", {"TAE"}},  // found before: listed once
        {"TTT", {"TAE"}},  // not a word
        {"tea", {"TAE"}},  // a board word in other case is still the board word
    };
    for (const auto& c : cases) {
        gc->OnWordSelected(c.word);
        EXPECT_EQ(gc->ExtraWordsFound(), c.extra) << c.word;
    }
    gc->ShowExtraWords();
    EXPECT_EQ(std::any_cast<Words>(popupData.at(0)), Words{"TAE"});

    // Another level has its own list; coming back resumes the first one's.
    gc->StartLevel(Task(4, 0), 0);  // RAT, ART; TAR is extra
    EXPECT_EQ(gc->ExtraWordsFound(), Words{});
    gc->OnWordSelected("TAR");
    gc->OnWordSelected("RAT");
    EXPECT_EQ(gc->ExtraWordsFound(), Words{"TAR"});
    gc->StartLevel(Task(4, 0), 1);
    EXPECT_EQ(gc->ExtraWordsFound(), Words{"TAE"});
    EXPECT_EQ(popups.size(), 2u) << "only ShowExtraWords opens the list";
}
