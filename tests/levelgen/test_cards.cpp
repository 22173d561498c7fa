// What a board word's card says: its base word and first sense on the real WordNet, the
// English-Japanese dictionary and its filter, the reviewed cards and the check that wants them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "levelgen/DefinitionChecker.h"
#include "levelgen/DefinitionExtractor.h"
#include "levelgen/JapaneseDictionary.h"
#include "levelgen/Morphology.h"
#include "levelgen/SenseFilter.h"
#include "levelgen/SenseReview.h"
#include "levelgen/WordNet.h"
#include "support/FakeWordNet.h"
#include "support/LevelBuilder.h"
#include "support/TempDir.h"

using namespace Pelloran;
namespace fs = std::filesystem;
using P = PartOfSpeech;

namespace {

const WordNet* RealWordNet() {
    static const std::optional<WordNet> wn = []() -> std::optional<WordNet> {
        if (!fs::is_directory(WordNet::DEFAULT_DIR)) return std::nullopt;
        return WordNet::Load(WordNet::DEFAULT_DIR);
    }();
    return wn ? &*wn : nullptr;
}

const SenseFilter& ShippedFilter() {
    static const SenseFilter f = SenseFilter::Load(fs::path(WI_SOURCE_DIR) / "assets-src" / "definition_filter.txt");
    return f;
}

// The dictionary's own format: entries as dictd writes them, an index of base-64 offsets.
std::string B64(size_t v) {
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    do {
        out.insert(out.begin(), digits[v % 64]);
        v /= 64;
    } while (v);
    return out;
}
JapaneseDictionary SmallDictionary(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string text = "00-database-info\nheader\n", index = "00databaseinfo\tA\t" + B64(text.size()) + "\n";
    for (const auto& [word, entry] : entries) {
        index += word + "\t" + B64(text.size()) + "\t" + B64(entry.size()) + "\n";
        text += entry;
    }
    return JapaneseDictionary::Parse(index, text);
}
const std::vector<std::pair<std::string, std::string>> kEntries = {
    {"dog", "dog //dɑɡ// <n>\n1. 犬, 狗\nanimal\n2. ぶす\ndull, unattractive girl or woman\n3. 悪党, 犬\nmorally reprehensible person\n"},
    {"nut", "nut //nʌt// <n>\n1. 堅果, ナッツ, 木の実\nhard-shelled fruit\n2. 気違い\nslang: insane person\n3. ナット\nthat fits on a bolt\n"},
    {"box", "box //bɑks// <n>\n箱, 入れ物\ncuboid space; container\n"},
    {"now", "now //naʊ// <adv>\n1. いざ, さて\n(word to introduce a point)\n2. 今, 現在\nat the present time\n"},
    {"can", "can //kæn// <n>\n缶 2.\na more or less cylindrical vessel for liquids\n 3.\na tin-plate canister\n\n"},
    {"can", "can //kən// <v>\nできる, られる, れる\nto be able\n"},
    {"crush", "crush //kɹʌʃ// <v>\n押しつぶす, 砕く\nto press\n"},
    {"sake", "sake //seɪk// <n>\n-のために\nbenefit\n"},
    {"sleigh", "sleigh //sleɪ// <n>\nそり\nvehicle on runners\n"},
    {"the", "the //ðə// <article>\n1. adj.1 + れば + adj.2 程, その\narticle\n"},
};

}  // namespace

// The base word and the first sense of the card, on WordNet 3.0 itself: a word that is a lemma
// of its own is shown as itself, an inflection through a base its exception list or a plausible
// rule gives. (CI installs wordnet-base; the case runs wherever WordNet is.)
TEST(CardRules, BaseWordsAndFirstSensesOnTheRealWordNet) {
    const WordNet* wn = RealWordNet();
    if (!wn) GTEST_SKIP() << "WordNet is not installed (apt-get install wordnet-base)";
    struct Case {
        const char* word;
        const char* lemma;     // the first sense's base word; "" for no sense at all
        P pos;
        std::set<std::string> never;  // bases the card must not offer
    };
    const Case cases[] = {
        {"bed", "bed", P::Noun, {"be"}},        // not "be" + "d"
        {"seed", "seed", P::Noun, {"see"}},     // not "see" + "d"
        {"bees", "bee", P::Noun, {"be"}},       // "-es" does not follow "be"
        {"his", "", P::Noun, {"hi"}},           // no plural of "HI" (Hawaii) or of the greeting
        {"its", "", P::Noun, {"it"}},           // no plural of "IT"
        {"sites", "site", P::Noun, {"sit"}},
        {"tapes", "tape", P::Noun, {"tap"}},
        {"outer", "outer", P::Adjective, {"out"}},
        {"owner", "owner", P::Noun, {"own"}},
        {"boxes", "box", P::Noun, {}},          // -xes
        {"ran", "run", P::Verb, {}},            // verb.exc
        {"geese", "goose", P::Noun, {}},        // noun.exc
        {"are", "be", P::Verb, {}},             // verb.exc, and "be" is tagged far more than the unit of area
        {"china", "china", P::Noun, {}},        // the porcelain before the country
    };
    for (const auto& c : cases) {
        const auto senses = DefinitionExtractor::SensesOf(*wn, ShippedFilter(), c.word, 4);
        if (std::string(c.lemma).empty()) {
            EXPECT_TRUE(senses.empty()) << c.word << " leads with " << (senses.empty() ? "" : senses[0].lemma);
        } else {
            ASSERT_FALSE(senses.empty()) << c.word;
            EXPECT_EQ(senses[0].lemma, c.lemma) << c.word << ": " << senses[0].definition;
            EXPECT_EQ(senses[0].pos, c.pos) << c.word;
        }
        for (const auto& s : senses) EXPECT_FALSE(c.never.count(s.lemma)) << c.word << " offers " << s.lemma << ": " << s.definition;
        if (std::string(c.word) == "china") {
            EXPECT_EQ(senses[0].definition.find("People's Republic"), std::string::npos);
        }
    }
    // The rules give the bases each inflection plausibly has, per part of speech.
    EXPECT_EQ(BaseForms(*wn, "bed", P::Verb), (std::vector<std::string>{"bed"}));
    EXPECT_EQ(BaseForms(*wn, "boxes", P::Verb), (std::vector<std::string>{"box"}));
    EXPECT_EQ(BaseForms(*wn, "nicest", P::Adjective), (std::vector<std::string>{"nice"}));
}

// The senses a family game never shows, on the real WordNet and the shipped filter.
TEST(CardRules, FamilyUnfriendlySensesAreNeverOnACard) {
    const WordNet* wn = RealWordNet();
    if (!wn) GTEST_SKIP() << "WordNet is not installed (apt-get install wordnet-base)";
    const std::pair<const char*, const char*> cases[] = {
        {"colored", "melanin"}, {"white", "racial"}, {"maid", "virgin"}, {"pants", "underpants"},
        {"mug", "gunpoint"},    {"shot", "kill"},    {"lesbian", "Lesbos"},
    };
    for (const auto& [word, bad] : cases)
        for (const auto& s : DefinitionExtractor::SensesOf(*wn, ShippedFilter(), word, 4))
            EXPECT_EQ(s.definition.find(bad), std::string::npos) << word << ": " << s.definition;
}

TEST(JapaneseDictionary, ReadsDictdEntriesAndRefusesADamagedIndex) {
    const auto dict = SmallDictionary(kEntries);
    EXPECT_EQ(dict.HeadwordCount(), 9u) << "dictd's own 00database entries are no words";
    ASSERT_EQ(dict.Entries("dog").size(), 1u);
    const auto& dog = dict.Entries("dog")[0];
    EXPECT_EQ(dog.pos, "n");
    ASSERT_EQ(dog.senses.size(), 3u);
    EXPECT_EQ(dog.senses[0].terms, (std::vector<std::string>{"犬", "狗"}));
    EXPECT_EQ(dog.senses[1].gloss, "dull, unattractive girl or woman");
    // One unnumbered sense; a sense whose terms carry the next gloss's number ("缶 2.").
    EXPECT_EQ(dict.Entries("box")[0].senses[0].terms, (std::vector<std::string>{"箱", "入れ物"}));
    const auto& can = dict.Entries("can");
    ASSERT_EQ(can.size(), 2u);
    EXPECT_EQ(can[0].senses.size(), 2u);
    EXPECT_EQ(can[0].senses[1].terms, (std::vector<std::string>{"缶"}));
    EXPECT_EQ(can[1].pos, "v");
    // The dictionary's notation is no term; a dash for the headword's place goes.
    EXPECT_EQ(dict.Entries("the")[0].senses[0].terms, (std::vector<std::string>{"その"}));
    EXPECT_EQ(dict.Entries("sake")[0].senses[0].terms, (std::vector<std::string>{"のために"}));
    EXPECT_TRUE(dict.Entries("cat").empty());

    for (const char* index : {"dog\tA\n", "dog\tA\t!\n", "dog\tzzzzzz\tB\n"})
        EXPECT_THROW(JapaneseDictionary::Parse(index, "dog <n>\n犬\nanimal\n"), std::runtime_error) << index;
}

// The Japanese meaning a card gets: from the entry of its first sense's base word and part of
// speech, the sense that matches its definition, with slurs and slang left out.
TEST(JapaneseDictionary, TheCardsMeaningIsFilteredAndFollowsTheFirstSense) {
    const auto dict = SmallDictionary(kEntries);
    const auto filter = SenseFilter::Parse("gloss slang\njapanese ぶす\njapanese *気違い*\n");
    struct Case {
        const char* word;
        std::vector<WordSense> senses;
        std::vector<std::string> synonyms;
        const char* japanese;
    };
    const Case cases[] = {
        {"dog", {{P::Noun, "dog", "a domesticated animal"}}, {}, "犬・狗"},
        {"boxes", {{P::Noun, "box", "a container"}}, {}, "箱・入れ物"},          // the base word's entry
        {"now", {{P::Adverb, "now", "at the present moment"}}, {}, "今・現在"},  // the sense matching the definition
        {"can", {{P::Noun, "can", "airtight sealed metal container"}}, {}, "缶"},
        {"cans", {{P::Verb, "can", "preserve in a can"}}, {}, "できる・られる"}, // the entry of the card's part of speech
        {"sled", {{P::Noun, "sled", "a vehicle on runners"}}, {"sledge", "sleigh"}, "そり"},  // a synonym's entry
        {"the", {}, {}, "その"},                                                // a function word: its own entry
        {"zebra", {{P::Noun, "zebra", "a striped horse"}}, {}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DefinitionExtractor::JapaneseOf(dict, filter, c.word, c.senses, c.synonyms), c.japanese) << c.word;

    // NUT's slang sense and DOG's insult never show, even when the definition points at them.
    EXPECT_EQ(DefinitionExtractor::JapaneseOf(dict, filter, "nut", {{P::Noun, "nut", "an insane person"}}), "堅果・ナッツ");
    EXPECT_EQ(DefinitionExtractor::JapaneseOf(dict, filter, "dog", {{P::Noun, "dog", "a dull unattractive girl or woman"}}),
              "犬・狗");
    // A whole-term rule blocks that term only: つぶす is no ぶす; a "*term*" rule blocks any holder.
    EXPECT_FALSE(filter.BlocksJapanese("押しつぶす"));
    EXPECT_TRUE(filter.BlocksJapanese("ぶす"));
    EXPECT_TRUE(filter.BlocksJapanese("気違い沙汰"));
    for (const char* slur : {"気違い", "ぶす"}) EXPECT_TRUE(ShippedFilter().BlocksJapanese(slur)) << slur;
    EXPECT_THROW(SenseFilter::Parse("japanese\n"), std::runtime_error);
}

TEST(SenseReview, ReadsEachLineOrNamesTheOneItCannot) {
    const auto review = SenseReview::Parse("# cards read by eye\n"
                                           "bed =\n"
                                           "act n:act:2 v:act:1   # a deed first\n"
                                           "elves n:elf:1 .\n"
                                           "his - ja=彼の\n"
                                           "now = ja=今・現在\n"
                                           "zebra = ja=-\n");
    EXPECT_EQ(review.Size(), 6u);
    ASSERT_TRUE(review.Find("bed"));
    EXPECT_TRUE(review.Find("bed")->lead.empty());
    EXPECT_FALSE(review.Find("bed")->japanese);
    const auto* act = review.Find("act");
    ASSERT_EQ(act->lead.size(), 2u);
    EXPECT_EQ(act->lead[0].pos, P::Noun);
    EXPECT_EQ(act->lead[0].lemma, "act");
    EXPECT_EQ(act->lead[0].sense, 2);
    EXPECT_FALSE(act->only);
    EXPECT_TRUE(review.Find("elves")->only);
    EXPECT_TRUE(review.Find("his")->noSenses);
    EXPECT_EQ(*review.Find("his")->japanese, "彼の");
    EXPECT_EQ(*review.Find("zebra")->japanese, "") << "ja=- is no Japanese at all";
    EXPECT_FALSE(review.Contains("dog"));

    for (const char* bad : {"bed", "Bed =", "act x:act:1", "act n:act", "act n:act:0", "act n:act:two", "bed = ja=", "bed = extra",
                            "bed = ja=寝台 ja=床"}) {
        try {
            SenseReview::Parse(std::string("dog =\n") + bad + "\n");
            ADD_FAILURE() << "accepted " << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(SenseReview::Parse("dog =\ndog =\n"), std::runtime_error) << "a word listed twice";
}

// A reviewed card leads with the senses the review names, keeps to them after '.', shows no
// English for '-', and takes the reviewer's Japanese; a sense it names that the word has not, or
// that the filter blocks, stops the build.
TEST(SenseReview, TheCardFollowsTheReview) {
    Support::TempDir dir;
    Support::FakeWordNet fake({
        {"act-law", P::Noun, {"act"}, "a legal document"},
        {"act-deed", P::Noun, {"act"}, "something that people do"},
        {"act-v", P::Verb, {"act"}, "perform an action"},
        {"act-rude", P::Verb, {"act"}, "behave in an obscene way"},
    });
    const auto wn = WordNet::Load(fake.Write(dir));
    const auto filter = SenseFilter::Parse("gloss obscene\njapanese ぶす\n");
    const auto dict = SmallDictionary(kEntries);
    auto card = [&](const std::string& reviewText, const std::string& word) {
        const auto review = SenseReview::Parse(reviewText);
        return DefinitionExtractor::CardOf(wn, filter, &dict, &review, word);
    };
    EXPECT_EQ(card("", "act").senses[0].definition, "a legal document") << "unreviewed: as WordNet orders it";
    auto c = card("act n:act:2\n", "act");
    ASSERT_EQ(c.senses.size(), 2u);
    EXPECT_EQ(c.senses[0].definition, "something that people do");
    EXPECT_EQ(c.senses[1].definition, "a legal document");
    c = card("acts n:act:2 v:act:1\n", "acts");
    ASSERT_EQ(c.senses.size(), 2u);
    EXPECT_EQ(c.senses[1].definition, "perform an action");
    EXPECT_EQ(card("act n:act:2 .\n", "act").senses.size(), 1u);
    c = card("act - ja=行い\n", "act");
    EXPECT_TRUE(c.senses.empty());
    EXPECT_EQ(c.japanese, "行い");
    EXPECT_EQ(card("act = ja=-\n", "act").japanese, "");
    EXPECT_THROW(card("act n:act:9\n", "act"), std::runtime_error) << "no such sense";
    EXPECT_THROW(card("act v:act:2\n", "act"), std::runtime_error) << "the filter blocks it";
    EXPECT_THROW(card("act n:act:1 v:run:1\n", "act"), std::runtime_error) << "not a base word of act";
    EXPECT_THROW(card("act = ja=犬・ぶす\n", "act"), std::runtime_error) << "a blocked Japanese term";
}

// The check refuses a board word whose card was not reviewed, counts the board words with a
// Japanese meaning and refuses too few, and names a blocked Japanese term in the asset.
TEST(SenseReview, TheCheckWantsEveryBoardCardReviewedAndTheJapaneseCovered) {
    Support::TempDir dir;
    const fs::path root = dir / "assets";
    dir.Write("assets/Levels/area_1/task_0/level_0.json", Support::ListLevel(R"({"word":"tea"},{"word":"eat"})", "tea"));
    dir.Write("assets/Levels/area_1/task_0/level_1.json", Support::ListLevel(R"({"word":"ate"},{"word":"eat"})", "eat", "l2"));
    const std::vector<WordSense> drink = {{P::Noun, "tea", "a drink"}}, food = {{P::Verb, "eat", "take in food"}};
    auto write = [&](const std::map<std::string, WordCard>& cards) {
        dir.Write(fs::path("assets") / DefinitionExtractor::ASSET, DefinitionBook::Build(cards));
    };
    write({{"tea", {"茶", drink}}, {"eat", {"食べる", food}}, {"ate", {"", food}}});
    const auto all = SenseReview::Parse("tea =\neat =\nate =\n");
    auto report = DefinitionChecker::Check(root, {}, nullptr, &all, 0.6);
    EXPECT_TRUE(report.Ok()) << report.problems[0];
    EXPECT_EQ(report.japanese, 2u);

    const auto some = SenseReview::Parse("tea =\neat =\n");
    report = DefinitionChecker::Check(root, {}, nullptr, &some, 0);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("\"ate\" has not been reviewed"), std::string::npos) << report.problems[0];

    report = DefinitionChecker::Check(root, {}, nullptr, &all, 0.97);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("2 of 3 board words have a Japanese meaning"), std::string::npos) << report.problems[0];

    write({{"tea", {"茶・ぶす", drink}}, {"eat", {"食べる", food}}, {"ate", {"", food}}});
    const auto filter = SenseFilter::Parse("japanese ぶす\n");
    report = DefinitionChecker::Check(root, {}, &filter, &all, 0);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("\"tea\" has a Japanese term the sense filter blocks: ぶす"), std::string::npos) << report.problems[0];

    // A function word with Japanese alone counts as undefined, as an allowed exception should.
    write({{"tea", {"茶", drink}}, {"eat", {"食べる", food}}, {"ate", {"食べた", {}}}});
    report = DefinitionChecker::Check(root, {"ate"}, nullptr, &all, 0);
    EXPECT_TRUE(report.Ok()) << report.problems[0];
    EXPECT_EQ(report.undefined, 1u);
}
