/*
 * Checks how a word set turns a text into entries and how it looks them up. Loading splits at line
 * feeds, drops carriage returns, trims and lowers ASCII letters, and keeps one entry per distinct
 * result, the empty line included; lookup compares the query as given. The table cases pin down
 * single rules, ReferenceLoad supplies a second implementation to compare with on random texts,
 * and the custom hashes push words into shared probe chains so that collisions are certain.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "puzzle/WordSet.h"

namespace {

using Pelloran::BasicWordSet;
using Pelloran::WordSet;

// A multiset keeps a word that ForEach reports twice as two entries, so a duplicate in the table
// shows up, and its sorting makes slot order irrelevant.
std::multiset<std::string> Entries(const auto& set) {
    std::multiset<std::string> out;
    set.ForEach([&](std::string_view w) { out.emplace(w); });
    return out;
}

struct NormaliseCase {
    const char* name;
    std::string text;
    std::multiset<std::string> expected;
};

class WordSetNormalise : public ::testing::TestWithParam<NormaliseCase> {};

TEST_P(WordSetNormalise, StoresEachNormalisedWordOnce) {
    const auto& c = GetParam();
    WordSet set{std::string(c.text)};
    EXPECT_EQ(Entries(set), c.expected);
    EXPECT_EQ(set.Size(), c.expected.size());
    for (const auto& w : c.expected) EXPECT_TRUE(set.Contains(w)) << '"' << w << '"';
}

// Text after the last line feed counts as a line even when empty, so "tree\n" yields tree and an
// empty word. In CrInsideWord the returns vanish from the middle of a word too: ca\rt becomes cat.
// NonAsciiBytesKept has the same two final bytes in both spellings, so lowering CAF is enough to
// merge them.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordSetNormalise,
    ::testing::Values(
        NormaliseCase{"Empty", "", {""}},
        NormaliseCase{"OneWordNoEnd", "tree", {"tree"}},
        NormaliseCase{"TrailingLineFeedAddsEmpty", "tree\n", {"tree", ""}},
        NormaliseCase{"SpacedAppleAndApple", " Apple \napple", {"apple"}},
        NormaliseCase{"CrLf", "cat\r\ndog\r\n", {"cat", "dog", ""}},
        NormaliseCase{"CrInsideWord", "ca\rt\n\rdo\rg\r", {"cat", "dog"}},
        NormaliseCase{"TabsAndFormFeeds", "\t\vsun\f \n  moon\t", {"sun", "moon"}},
        NormaliseCase{"UpperCase", "HOUSE\nHouse\nhouse", {"house"}},
        NormaliseCase{"InnerSpaceKept", "ice cream\nIce  Cream", {"ice cream", "ice  cream"}},
        NormaliseCase{"BlankLines", "\n\n \r\n", {""}},
        NormaliseCase{"ByteOrderMark", "\xEF\xBB\xBFWord\nword", {"word"}},
        NormaliseCase{"NonAsciiBytesKept", "caf\xC3\xA9\nCAF\xC3\xA9", {"caf\xC3\xA9"}},
        NormaliseCase{"LongWord", std::string(40, 'Q') + "\n" + std::string(40, 'q'), {std::string(40, 'q')}},
        NormaliseCase{"OnlyReturns", "\r\r\r", {""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WordSet, CrLfAndLfGiveTheSameSet) {
    std::mt19937 rng(7);
    std::string lf, crlf;
    for (int i = 0; i < 5000; ++i) {
        std::string w(1 + rng() % 12, 'a');
        for (char& c : w) c = char((rng() % 2 ? 'a' : 'A') + rng() % 26);
        lf += w + "\n";
        crlf += w + "\r\n";
    }
    WordSet a{lf}, b{crlf};
    EXPECT_EQ(Entries(a), Entries(b));
    EXPECT_EQ(a.Size(), b.Size());
}

TEST(WordSet, MatchesOnlyWholeWords) {
    WordSet set{std::string("abc\ndef\nab cd\n")};
    // abc\ndef is a real stretch of the loaded text, so a lookup must respect where a stored word
    // ends. ABC and "abc " miss because Contains does not normalise its argument.
    for (const char* absent : {"ab", "abcd", "bc", "abc\n", "abc\ndef", "c\nd", "ABC", "abc ", " abc", "ab c"})
        EXPECT_FALSE(set.Contains(absent)) << '"' << absent << '"';
    EXPECT_TRUE(set.Contains("abc"));
    EXPECT_TRUE(set.Contains("def"));
    EXPECT_TRUE(set.Contains("ab cd"));
    EXPECT_FALSE(set.Contains(std::string(1000, 'a'))) << "longer than the buffer";
}

TEST(WordSet, DefaultAndMovedFromAreEmpty) {
    WordSet none;
    EXPECT_EQ(none.Size(), 0u);
    // Unlike a set built from an empty text, which holds the empty word.
    EXPECT_FALSE(none.Contains(""));
    WordSet a{std::string("one\ntwo")};
    WordSet b = std::move(a);
    EXPECT_EQ(b.Size(), 2u);
    EXPECT_TRUE(b.Contains("two"));
    // A defaulted move copies a plain integer, so a count kept that way would still read 2 here
    // unless the move resets it.
    EXPECT_EQ(a.Size(), 0u);  // NOLINT(bugprone-use-after-move): moved-from state is defined
    EXPECT_FALSE(a.Contains("two"));
}

// Independent reading of the rules for the comparison below.
std::unordered_set<std::string> ReferenceLoad(const std::string& text) {
    std::unordered_set<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        std::erase(line, '\r');
        const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
        while (!line.empty() && space(line.back())) line.pop_back();
        line.erase(0, std::find_if_not(line.begin(), line.end(), space) - line.begin());
        for (char& c : line)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        out.insert(line);
        // Tested after the insert, so the piece behind the last line feed is stored as well, empty
        // or not.
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

TEST(WordSet, AgreesWithUnorderedSetOnRandomWords) {
    std::mt19937 rng(2024);
    // Few letters in both cases make repeats frequent once lowered. The index below is taken
    // modulo sizeof - 1 = 15 to leave out the terminating zero.
    const char alphabet[] = "abcdeABCDE \t\r-'";
    for (int round = 0; round < 20; ++round) {
        std::string text;
        const int lines = 1 + int(rng() % 3000);
        for (int i = 0; i < lines; ++i) {
            std::string w(rng() % 10, 'a');
            for (char& c : w) c = alphabet[rng() % (sizeof alphabet - 1)];
            text += w;
            if (i + 1 < lines || rng() % 2) text += '\n';
        }
        const auto reference = ReferenceLoad(text);
        WordSet set{text};
        ASSERT_EQ(set.Size(), reference.size()) << "round " << round;
        for (const auto& w : reference) ASSERT_TRUE(set.Contains(w)) << '"' << w << '"';
        auto entries = Entries(set);
        EXPECT_EQ(std::set<std::string>(entries.begin(), entries.end()).size(), entries.size()) << "no duplicates";
        for (int q = 0; q < 3000; ++q) {
            std::string w(rng() % 8, 'a');
            // Indices 0 to 5 pick from abcdeA. A query with a capital A must miss, since stored
            // words are lowered.
            for (char& c : w) c = alphabet[rng() % 6];
            ASSERT_EQ(set.Contains(w), reference.count(w) == 1) << '"' << w << '"';
        }
        EXPECT_LE(set.Size() * 4, set.Capacity() * 3) << "load factor at most 3/4";
    }
}

// Every word in one probe chain: all comparisons go through the stored hash and the bytes.
struct ConstantHash {
    uint32_t operator()(std::string_view) const noexcept { return 0xFFFFFFFFu; }  // starts at the last slot
};
struct TwoValueHash {
    uint32_t operator()(std::string_view s) const noexcept { return s.size() % 2 ? 5u : 6u; }
};

template <class Hash>
void CheckNearlyFullTable(int words) {
    std::string text;
    std::vector<std::string> listed;
    for (int i = 0; i < words; ++i) {
        // Multiples of 7 leave gaps: w1, w8 and so on are absent, which the misses below rely on.
        listed.push_back("w" + std::to_string(i * 7));
        text += listed.back();
        if (i + 1 < words) text += '\n';
    }
    text += "\nW0\n w0 ";  // duplicates of the first
    BasicWordSet<Hash> set{text};
    ASSERT_EQ(set.Size(), size_t(words));
    EXPECT_LE(set.Size() * 4, set.Capacity() * 3);
    for (const auto& w : listed) EXPECT_TRUE(set.Contains(w)) << w;
    for (int i = 0; i < words; ++i) {
        EXPECT_FALSE(set.Contains("w" + std::to_string(i * 7 + 1)));
        EXPECT_FALSE(set.Contains("w" + std::to_string(i * 7) + "\nw"));
    }
    EXPECT_FALSE(set.Contains(""));
}

TEST(WordSet, ProbesAroundAFullTable) {
    // Three words fill 3 of 4 slots, starting at the last one and wrapping to the front; a miss
    // walks the whole chain to the one free slot.
    BasicWordSet<ConstantHash> set{std::string("ant\nbee\ncow")};
    // 3 * 4 = 12 and 4 * 3 = 12, so three words sit exactly on the 3/4 limit.
    ASSERT_EQ(set.Capacity(), 4u);
    ASSERT_EQ(set.Size(), 3u);
    for (const char* w : {"ant", "bee", "cow"}) EXPECT_TRUE(set.Contains(w)) << w;
    for (const char* w : {"dog", "", "an", "antt", "ant\nbee"}) EXPECT_FALSE(set.Contains(w)) << w;
}

TEST(WordSet, FindsEveryWordWhenAllHashesCollide) {
    CheckNearlyFullTable<ConstantHash>(1);
    CheckNearlyFullTable<ConstantHash>(7);
    // 95 words need at least 127 slots: 95 * 4 = 380 is above 126 * 3 = 378.
    CheckNearlyFullTable<ConstantHash>(95);
    CheckNearlyFullTable<TwoValueHash>(95);
}

TEST(WordSet, ReportsItsMemory) {
    std::string text;
    for (int i = 0; i < 1000; ++i) text += "word" + std::to_string(i) + "\n";
    // Taken before the move, which leaves text with an unspecified length. Here it is 7890: 1000
    // times 5 for "word" and the line feed, plus 2890 digits.
    const size_t bytes = text.size();
    WordSet set{std::move(text)};
    EXPECT_GE(set.MemoryBytes(), bytes + set.Capacity() * 8);
    EXPECT_LE(set.MemoryBytes(), 2 * bytes + set.Capacity() * 8) << "the text is not copied or doubled";
}

TEST(WordSet, ToLowerTouchesAsciiLettersOnly) {
    // The symbols sit right beside A, Z, a and z in ASCII, so a range that is off by one would
    // change them.
    EXPECT_EQ(WordSet::ToLower("AbC-xYZ@[`{\xC3\x89"), "abc-xyz@[`{\xC3\x89");
}

}  // namespace
