/*
 * Feeds short rank lists to the parser, as strings and as files, and checks the lookups and the
 * errors that come back. An entry is a rank followed by a lower-case word; comments and blank
 * lines add no entry. Parsing and loading both report trouble by exception, so those tests catch
 * it and look for the line number in its text.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "levelgen/WordFrequency.h"
#include "support/TempDir.h"

using namespace Pelloran;

TEST(WordFrequency, RanksComeFromTheirLinesAndUnlistedWordsRankZero) {
    const auto ranks = WordFrequency::Parse("# source line\n\n1 you\n3 the   # a comment after the entry\n  250 tea\r\n9000 gale\n");
    EXPECT_EQ(ranks.Size(), 4u);
    EXPECT_EQ(ranks.RankOf("you"), 1);
    EXPECT_EQ(ranks.RankOf("the"), 3);
    EXPECT_EQ(ranks.RankOf("tea"), 250) << "a CR LF line end";
    EXPECT_EQ(ranks.RankOf("ova"), 0);
    EXPECT_EQ(ranks.MaxRank(), 9000);

    struct Case { const char* word; int32_t maxRank; bool within; };
    // The limit is inclusive: tea at rank 250 is within 250 but not within 249. A limit of 0
    // admits even ova, whose own rank is 0.
    const Case cases[] = {
        {"tea", 250, true}, {"tea", 249, false}, {"gale", 10000, true}, {"gale", 8999, false},
        {"ova", 100000, false},  // rarer than every listed word
        {"ova", 0, true},        // no limit
    };
    for (const auto& c : cases) EXPECT_EQ(ranks.WithinRank(c.word, c.maxRank), c.within) << c.word << " within " << c.maxRank;
}

TEST(WordFrequency, MalformedListsNameTheirLine) {
    struct Case { const char* text; const char* message; };
    const Case cases[] = {
        {"1 you\ntea\n", "line 2: needs \"RANK WORD\""},
        {"1 you\n0 tea\n", "line 2: needs \"RANK WORD\" with a rank of 1 or more"},
        {"-4 tea\n", "line 1: needs"},
        {"1 you\n2 tea pot\n", "line 2: needs \"RANK WORD\""},
        {"1 You\n", "line 1: \"You\" is not a lower-case word a-z"},
        {"1 don't\n", "line 1: \"don't\" is not a lower-case word"},
        {"1 tea\n2 you\n3 tea\n", "line 3: \"tea\" is listed twice"},
        {"99999999999 tea\n", "line 1: needs"},
    };
    for (const auto& c : cases) {
        try {
            WordFrequency::Parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            // Only a part of the message is compared, so a case can stop at "needs". An exception
            // of another type would escape the catch and fail the test.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.text << " -> " << e.what();
        }
    }
}

TEST(WordFrequency, LoadNamesTheFile) {
    Support::TempDir dir("wi_word_frequency");
    dir.Write("ranks.txt", "1 you\n2 x-ray\n");
    try {
        WordFrequency::Load(dir.path() / "ranks.txt");
        ADD_FAILURE() << "a malformed file was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("ranks.txt line 2"), std::string::npos) << e.what();
    }
    EXPECT_THROW(WordFrequency::Load(dir.path() / "missing.txt"), std::runtime_error);
    dir.Write("good.txt", "7 tea\n");
    EXPECT_EQ(WordFrequency::Load(dir.path() / "good.txt").RankOf("tea"), 7);
}
