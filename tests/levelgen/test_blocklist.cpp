#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "levelgen/Blocklist.h"

using namespace Pelloran;

TEST(Blocklist, EntriesBySpaceOrLineWithStemsAndComments) {
    const auto list = Blocklist::Parse("# header: not a word\n"
                                       "cat\n"
                                       "  Hae  rah\teta   # lis is in a comment\n"
                                       "gonn* \r\n"
                                       "\n");
    struct Case { const char* word; bool blocked; };
    const Case cases[] = {
        {"cat", true},   {"cats", false},   // a whole word blocks only itself
        {"hae", true},   {"rah", true},     // several entries on one line, any case
        {"eta", true},   {"lis", false},    // nothing after '#' counts
        {"gonna", true}, {"gonnaz", true},  // a stem blocks every word starting with it
        {"gon", false},  {"header", false},
        {"haerah", false},                  // entries on one line stay apart
    };
    for (const auto& c : cases) EXPECT_EQ(list.Contains(c.word), c.blocked) << c.word;
    EXPECT_FALSE(list.Empty());
    EXPECT_TRUE(Blocklist::Parse("# only a comment\n \t\n").Empty());
}

TEST(Blocklist, WordsAfterTheBoardsOnlyLineStayOffTheBoardsOnly) {
    const auto list = Blocklist::Parse("cat\n"
                                       "[boards only]   # still a word for the player\n"
                                       "Dude screw\n");
    struct Case { const char* word; bool everywhere, offBoards; };
    const Case cases[] = {
        {"cat", true, true},     // before the line: off the boards and out of the word list
        {"dude", false, true},   // after it: off the boards, still an extra word
        {"screw", false, true},
        {"screws", false, false},  // whole words only
        {"dog", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list.Contains(c.word), c.everywhere) << c.word;
        EXPECT_EQ(list.OffBoards(c.word), c.offBoards) << c.word;
    }
    EXPECT_FALSE(Blocklist::Parse("[boards only]\ndude\n").Empty());
    // A misspelt section line or a stem after it is a mistake in the file, not a word.
    EXPECT_THROW(Blocklist::Parse("[boards]\ndude\n"), std::runtime_error);
    EXPECT_THROW(Blocklist::Parse("[boards only] dude\n"), std::runtime_error);
    EXPECT_THROW(Blocklist::Parse("[boards only]\nscrew*\n"), std::runtime_error);
}
