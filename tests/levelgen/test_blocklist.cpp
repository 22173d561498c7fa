#include <gtest/gtest.h>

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
