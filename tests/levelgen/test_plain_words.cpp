// The plain-word rule on a small WordNet in its own file formats, and on the shipped word list.
#include <gtest/gtest.h>

#include <filesystem>
#include <cctype>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "levelgen/DefinitionChecker.h"
#include "levelgen/PlainWordRule.h"
#include "levelgen/WordNet.h"
#include "puzzle/LevelData.h"
#include "support/FakeWordNet.h"
#include "support/TempDir.h"

using namespace Pelloran;
namespace fs = std::filesystem;
using Support::FakeSynset;
using Support::FakeWordNet;
using P = PartOfSpeech;

namespace {
FakeWordNet MarkedWordNet() {
    FakeWordNet wn({
        {"letter", P::Noun, {"letter", "letter_of_the_alphabet", "alphabetic_character"}, "the conventional characters of the alphabet"},
        {"letter-mail", P::Noun, {"letter", "missive"}, "a written message addressed to a person"},
        {"greek", P::Noun, {"Greek_alphabetic_character"}, "a letter of the Greek alphabet", 10, false, {{"@", "letter"}}},
        {"eta", P::Noun, {"eta"}, "the 7th letter of the Greek alphabet", 10, false, {{"@", "greek"}}},
        {"ETA", P::Noun, {"ETA", "Basque_Homeland_and_Freedom"}, "a terrorist organization", 14},
        {"zed", P::Noun, {"zed", "z"}, "the 26th letter of the Roman alphabet", 10, false, {{"@", "letter"}}},
        {"li", P::Noun, {"li"}, "Chinese distance measure"},
        {"go", P::Verb, {"go"}, "change location"},
        {"cat", P::Noun, {"cat"}, "feline mammal usually having thick soft fur"},
        {"scotland", P::Noun, {"Scotland"}, "one of the four countries that make up the United Kingdom"},
        {"slang", P::Noun, {"slang", "cant", "jargon"}, "a characteristic language of a particular group"},
        {"brae", P::Noun, {"brae"}, "a slope or hillside", 17, false, {{";r", "scotland"}}},
        {"kilt", P::Noun, {"kilt"}, "a knee-length pleated tartan skirt", 6, false, {{";r", "scotland"}}},
        {"gat", P::Noun, {"gat", "rod"}, "a gangster's pistol", 6, false, {{";u", "slang"}}},
        {"toff", P::Noun, {"toff", "nob"}, "informal term for a (predominantly British) member of the upper class"},
        {"box-slang", P::Noun, {"box"}, "a television set", 6, false, {{";u", "slang"}}},
        {"box", P::Noun, {"box"}, "a (usually rectangular) container"},
        {"galore", P::Adjective, {"galore(ip)"}, "in great numbers"},
    });
    wn.exc[int(P::Verb)] = {{"went", "go"}};
    return wn;
}
}  // namespace

TEST(PlainWordRule, NamesTheMarksOfWordsWithoutAPlainSense) {
    Support::TempDir dir;
    auto fake = MarkedWordNet();
    const auto wn = WordNet::Load(fake.Write(dir));
    const PlainWordRule rule(wn);
    struct Case { const char* word; const char* why; };
    const Case cases[] = {
        {"cat", ""},                    // a plain noun
        {"cats", ""},                   // through the morphology
        {"box", ""},                    // one plain sense is enough beside a slang one
        {"boxes", ""},
        {"went", ""},                   // a form of a verb under 3 letters stays plain
        {"galore", ""},                 // the "(ip)" marker is no capital
        {"eta", "letter/name"},         // the Greek letter, and ETA
        {"etas", "letter/name"},
        {"zed", "letter"},              // straight under the letters of the alphabet
        {"lis", "short form"},          // the plural of a two-letter noun
        {"brae", "Scotland"},           // a region domain
        {"kilt", "Scotland"},           // (the review's kept list keeps what the eye finds plain)
        {"gat", "slang"},               // a usage domain
        {"toff", "informal"},           // a gloss that says so
        {"hae", "not in WordNet"},
        {"rah", "not in WordNet"},
    };
    for (const auto& c : cases) EXPECT_EQ(rule.WhyNotPlain(c.word), c.why) << c.word;

    // What the rule reads off the data lines.
    const auto eta = wn.Synset(P::Noun, fake.OffsetOf("eta"));
    EXPECT_EQ(eta.hypernyms, std::vector<uint32_t>{fake.OffsetOf("greek")});
    EXPECT_EQ(wn.Synset(P::Noun, fake.OffsetOf("ETA")).words, (std::vector<std::string>{"ETA", "Basque_Homeland_and_Freedom"}));
    EXPECT_EQ(wn.Synset(P::Noun, fake.OffsetOf("brae")).regionDomains, std::vector<uint32_t>{fake.OffsetOf("scotland")});
    EXPECT_EQ(wn.Synset(P::Noun, fake.OffsetOf("gat")).usageDomains, std::vector<uint32_t>{fake.OffsetOf("slang")});
    EXPECT_EQ(wn.Synset(P::Adjective, fake.OffsetOf("galore")).words, std::vector<std::string>{"galore"});
}

TEST(PlainWordRule, CandidatesAreTheShortWordsWithoutAPlainSenseNotKept) {
    Support::TempDir dir;
    const auto wn = WordNet::Load(MarkedWordNet().Write(dir));
    const PlainWordRule rule(wn);
    const std::vector<std::string> words = {"ab", "brae", "cat", "eta", "gat", "hae", "kilt", "lis", "rahrah", "went"};
    const auto got = rule.Candidates(words, {"kilt", "gat"}, 3, 4);
    const std::vector<std::pair<std::string, std::string>> want = {
        {"brae", "Scotland"}, {"eta", "letter/name"}, {"hae", "not in WordNet"}, {"lis", "short form"}};
    EXPECT_EQ(got, want);  // "ab" and "rahrah" are outside the lengths looked at
    EXPECT_TRUE(rule.Candidates(words, {}, 5, 5).empty());
}

// Every word of 3 to 6 letters of the shipped word list has a plain sense, or was read by eye and kept;
// the rest went to the blocklist.
TEST(PlainWordRule, ShippedShortWordsArePlainOrKept) {
    if (!fs::is_directory(WordNet::DEFAULT_DIR)) GTEST_SKIP() << "WordNet is not installed (apt-get install wordnet-base)";
    const fs::path src = fs::path(WI_SOURCE_DIR) / "assets-src";
    std::set<std::string> kept = DefinitionChecker::LoadWordList(src / "short_words_kept.txt");
    std::ifstream in(fs::path(WI_SOURCE_DIR) / "assets/Words/words.txt");
    std::vector<std::string> words;
    std::set<std::string> listed;
    for (std::string w; std::getline(in, w);) {
        words.push_back(w);
        listed.insert(w);
    }
    ASSERT_GT(words.size(), 50000u);
    for (const auto& w : kept) EXPECT_TRUE(listed.count(w)) << w << " is kept but not in the word list";
    kept.merge(DefinitionChecker::LoadWordList(src / "definition_exceptions.txt"));

    const auto wordnet = WordNet::Load(WordNet::DEFAULT_DIR);
    const auto candidates = PlainWordRule(wordnet).Candidates(words, kept, 3, 6);
    std::string found;
    for (const auto& [w, why] : candidates) found += " " + w + " (" + why + ")";
    EXPECT_TRUE(candidates.empty()) << "blocklist them or keep them:" << found;
    for (const char* w : {"eta", "lis", "hae", "rah", "gonna", "psych", "darkie", "blotto", "verily"}) EXPECT_FALSE(listed.count(w)) << w;
}

// Board words are held to the same rule at every length: a plain sense, or a function word
// (allowed no definition), or read and kept.
TEST(PlainWordRule, ShippedBoardWordsArePlainOrKept) {
    if (!fs::is_directory(WordNet::DEFAULT_DIR)) GTEST_SKIP() << "WordNet is not installed (apt-get install wordnet-base)";
    const fs::path src = fs::path(WI_SOURCE_DIR) / "assets-src";
    std::set<std::string> kept = DefinitionChecker::LoadWordList(src / "short_words_kept.txt");
    kept.merge(DefinitionChecker::LoadWordList(src / "definition_exceptions.txt"));
    std::set<std::string> board;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(WI_SOURCE_DIR) / "assets/Levels")) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const LevelData level(text.str(), e.path().string());
        for (const auto& w : level.Words()) {
            std::string word = w.Word;
            for (char& c : word) c = char(std::tolower(static_cast<unsigned char>(c)));
            board.insert(word);
        }
    }
    ASSERT_GT(board.size(), 1000u);
    const auto wordnet = WordNet::Load(WordNet::DEFAULT_DIR);
    const auto candidates = PlainWordRule(wordnet).Candidates({board.begin(), board.end()}, kept, 3, 99);
    std::string found;
    for (const auto& [w, why] : candidates) found += " " + w + " (" + why + ")";
    EXPECT_TRUE(candidates.empty()) << "board words to blocklist or keep:" << found;
}
