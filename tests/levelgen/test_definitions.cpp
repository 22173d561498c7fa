// Definitions from WordNet: morphology, sense order, the family filter, the asset and its check.
// A small database in WordNet's own file formats (support/FakeWordNet.h) stands in for the real one.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "levelgen/DefinitionChecker.h"
#include "levelgen/DefinitionExtractor.h"
#include "levelgen/Morphology.h"
#include "levelgen/SenseFilter.h"
#include "levelgen/WordNet.h"
#include "support/FakeWordNet.h"
#include "support/LevelBuilder.h"
#include "support/TempDir.h"

using namespace Pelloran;
namespace fs = std::filesystem;

namespace {

using Support::FakeSynset;
using Support::FakeWordNet;
using P = PartOfSpeech;

// Builds the database by value, so a test can add its own counts before Write without touching
// another test's data. Some entries are there to be mistaken for a base: "bos" is what a bare -s
// rule would make of "boss", and "glass" and "glasses" are both nouns. "box" and "run" are each
// noun and verb, which gives the ordering tests something to rank.
FakeWordNet SmallWordNet() {
    FakeWordNet wn({
        {"box", P::Noun, {"box"}, "a (usually rectangular) container; may have a lid; \"he rummaged through a box\""},
        {"box-v", P::Verb, {"box"}, "put into a box"},
        {"goose", P::Noun, {"goose"}, "web-footed long-necked birds"},
        {"run", P::Verb, {"run"}, "move fast by using one's feet"},
        {"run-n", P::Noun, {"run"}, "a score in baseball"},
        {"church", P::Noun, {"church"}, "a place for public worship"},
        {"woman", P::Noun, {"woman"}, "an adult female person"},
        {"city", P::Noun, {"city"}, "a large town"},
        {"glass", P::Noun, {"glass"}, "a brittle transparent solid"},
        {"glasses", P::Noun, {"glasses", "spectacles"}, "optical instrument worn in front of the eyes"},
        {"big", P::Adjective, {"big"}, "above average in size"},
        {"late", P::Adjective, {"late"}, "after the expected time"},
        {"bos", P::Noun, {"bos"}, "a genus of cattle"},
        {"boss", P::Noun, {"boss"}, "a person who exercises control over workers"},
        {"try", P::Verb, {"try"}, "make an effort"},
        {"well", P::Adverb, {"well"}, "in a good manner"},
        {"tea", P::Noun, {"tea"}, "a beverage made by steeping tea leaves in water"},
        {"eat", P::Verb, {"eat"}, "take in solid food"},
        {"fresh", P::Adjective, {"fresh"}, "recently made"},
    });
    // Exceptions are kept per part of speech, indexed by the enum's integer value. That is why
    // "geese" gives "goose" as a noun but nothing as a verb.
    wn.exc[int(P::Noun)] = {{"geese", "goose"}};
    wn.exc[int(P::Verb)] = {{"ran", "run"}, {"running", "run"}, {"tried", "try"}};
    wn.exc[int(P::Adjective)] = {{"bigger", "big"}};
    wn.exc[int(P::Adverb)] = {{"better", "well"}};
    return wn;
}

// Each case compares the whole list of bases, so a surplus base or a different order fails as
// surely as a missing one. An empty list means the form has no base in that part of speech, as for
// "boxes" as an adjective, although it has one as a noun and as a verb.
TEST(Morphology, MapsInflectedFormsToTheirBaseForms) {
    Support::TempDir dir;
    const auto wn = WordNet::Load(SmallWordNet().Write(dir));
    struct Case {
        const char* word;
        P pos;
        std::vector<std::string> bases;
    };
    const Case cases[] = {
        {"boxes", P::Noun, {"box"}},           // -xes
        {"boxes", P::Verb, {"box"}},           // -es
        {"boxed", P::Verb, {"box"}},           // -ed
        {"boxing", P::Verb, {"box"}},          // -ing
        {"box", P::Noun, {"box"}},             // a base form is its own
        {"geese", P::Noun, {"goose"}},         // noun.exc
        {"ran", P::Verb, {"run"}},             // verb.exc
        {"running", P::Verb, {"run"}},         // verb.exc: the rules give "runn" and "runne"
        {"sunning", P::Verb, {}},              // no exception, and the rules give no verb
        {"tried", P::Verb, {"try"}},           // verb.exc ("trie" and "tri" are no verbs)
        {"runs", P::Verb, {"run"}},
        {"runs", P::Noun, {"run"}},
        {"churches", P::Noun, {"church"}},     // -ches
        {"women", P::Noun, {"woman"}},         // -men
        {"cities", P::Noun, {"city"}},         // -ies
        {"glasses", P::Noun, {"glasses", "glass"}},  // a word of its own first, then the plural's base
        {"boss", P::Noun, {"boss"}},           // "ss" is no plural ending: not "bos"
        {"bigger", P::Adjective, {"big"}},     // adj.exc
        {"later", P::Adjective, {"late"}},     // -er -> -e
        {"latest", P::Adjective, {"late"}},
        {"better", P::Adverb, {"well"}},       // adv.exc: adverbs have no rules
        {"boxes", P::Adjective, {}},
        {"geese", P::Verb, {}},
        {"xyzzy", P::Noun, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(BaseForms(wn, c.word, c.pos), c.bases) << c.word << " as " << PartOfSpeechName(c.pos);
}

TEST(WordNetFiles, ReadsSynsetsByOffsetAndRefusesAMissingFile) {
    Support::TempDir dir;
    const auto root = SmallWordNet().Write(dir);
    const auto wn = WordNet::Load(root);
    // The fatal assertion comes first because the next lines index element 0, which does not exist
    // when the lookup finds nothing.
    ASSERT_EQ(wn.Senses("glasses", P::Noun).size(), 1u);
    // Senses yields offsets, not synsets, and an offset means something only together with its
    // part of speech, since WordNet keeps a separate data file for each. Synset therefore needs
    // the same P::Noun the offset was looked up with.
    const auto s = wn.Synset(P::Noun, wn.Senses("glasses", P::Noun)[0]);
    EXPECT_EQ(s.gloss, "optical instrument worn in front of the eyes");
    // The "glasses" entry names no lexicographer file, so 3 is the number the fake writes when
    // none is given.
    EXPECT_EQ(s.lexFile, 3);
    // One past a valid offset points inside a record. The reader must notice that no synset starts
    // there instead of parsing from the middle of the line.
    EXPECT_THROW(wn.Synset(P::Noun, wn.Senses("glasses", P::Noun)[0] + 1), std::runtime_error);

    // The same folder loaded without trouble above, so the deleted file is the one difference and
    // the error has to be about it.
    fs::remove(root / "verb.exc");
    try {
        WordNet::Load(root);
        FAIL() << "a missing exception list was accepted";
    } catch (const std::runtime_error& e) {
        // The message is checked as well as the type, because a bare runtime_error would not tell
        // the user which of the database's files is absent.
        EXPECT_NE(std::string(e.what()).find("verb.exc"), std::string::npos) << e.what();
    }
}

TEST(DefinitionExtractor, ShortDefinitionKeepsTheFirstDefinitionWithoutExamples) {
    // A semicolon ends the definition only outside parentheses, so the cake's gloss stays whole
    // while the box's stops before "may have a lid". An opening quote ends it too, even with no
    // semicolon before it, and the space left in front of the quote is trimmed.
    const std::pair<std::string, std::string> cases[] = {
        {"a (usually rectangular) container; may have a lid; \"he rummaged through a box\"", "a (usually rectangular) container"},
        {"take in solid food; \"She ate a banana\"", "take in solid food"},
        {"a sweet (often with nuts; or fruit) cake", "a sweet (often with nuts; or fruit) cake"},
        {"move fast \"he ran\"", "move fast"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& [gloss, expected] : cases) EXPECT_EQ(DefinitionExtractor::ShortDefinition(gloss), expected) << gloss;

    std::string lengthy;
    // Forty times five characters make 200 with no semicolon or quote, so only the length limit
    // can shorten this text.
    for (int i = 0; i < 40; ++i) lengthy += "word ";
    const auto cut = DefinitionExtractor::ShortDefinition(lengthy);
    EXPECT_LE(cut.size(), DefinitionExtractor::MAX_DEFINITION);
    // The last seven characters are a whole "word" plus three dots: the cut falls between words,
    // and the dots count towards MAX_DEFINITION.
    EXPECT_EQ(cut.substr(cut.size() - 7), "word...");
}

TEST(DefinitionExtractor, OrdersSensesByTagCountAcrossPartsOfSpeech) {
    Support::TempDir dir;
    auto fake = SmallWordNet();
    // A count is keyed by lemma, part of speech and sense number, and the sense number starts at
    // 1.
    fake.counts[{"run", int(P::Verb), 1}] = 40;
    fake.counts[{"run", int(P::Noun), 1}] = 3;
    // An explicit 0 for the verb ranks the same as the noun's absent count, so "box" is a tie that
    // the part of speech has to settle.
    fake.counts[{"box", int(P::Verb), 1}] = 0;
    const auto wn = WordNet::Load(fake.Write(dir));
    const SenseFilter none;

    auto ran = DefinitionExtractor::SensesOf(wn, none, "ran");
    ASSERT_EQ(ran.size(), 1u);  // "ran" is no noun
    EXPECT_EQ(ran[0], (WordSense{P::Verb, "run", "move fast by using one's feet"}));

    // Unlike "ran", "runs" is a form of both the noun and the verb, so both senses are candidates.
    // The verb's 40 beats the noun's 3, against the noun-first order used for ties.
    auto runs = DefinitionExtractor::SensesOf(wn, none, "runs");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].pos, P::Verb) << "the sense tagged most often comes first";
    EXPECT_EQ(runs[1].pos, P::Noun);

    // No counts at all: the noun before the verb.
    auto boxes = DefinitionExtractor::SensesOf(wn, none, "boxes");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], (WordSense{P::Noun, "box", "a (usually rectangular) container"}));
    EXPECT_EQ(boxes[1], (WordSense{P::Verb, "box", "put into a box"}));
    // The last argument caps the number of senses returned: "boxes" has two, and a limit of 1
    // leaves one.
    EXPECT_EQ(DefinitionExtractor::SensesOf(wn, none, "boxes", 1).size(), 1u);

    EXPECT_TRUE(DefinitionExtractor::SensesOf(wn, none, "xyzzy").empty());
}

// Lookup ignores case, so "nut" also finds the lemma written "Nut" and "doe" finds "DOE". The
// spelling in the synset is what marks a sense as a name, and that outranks the tag count: the
// goddess has 9 and still comes after two senses with none.
TEST(DefinitionExtractor, PutsSensesWrittenAsANameAfterThePlainOnes) {
    Support::TempDir dir;
    FakeWordNet fake({
        {"goddess", P::Noun, {"Nut"}, "Egyptian goddess of the sky"},
        {"doe-dept", P::Noun, {"Department_of_Energy", "DOE"}, "the federal department responsible for energy policy"},
        {"seed", P::Noun, {"nut"}, "usually large hard-shelled seed"},
        {"doe", P::Noun, {"doe"}, "mature female of mammals of which the male is called 'buck'"},
        {"bolt-nut", P::Noun, {"nut"}, "a small metal block with internal screw thread"},
    });
    fake.counts[{"nut", int(P::Noun), 1}] = 9;  // the name is tagged most often
    // The department is listed before the animal, so sense 1 of "doe", and with it this count,
    // belongs to the department.
    fake.counts[{"doe", int(P::Noun), 1}] = 2;
    const auto wn = WordNet::Load(fake.Write(dir));
    const SenseFilter none;

    const auto nut = DefinitionExtractor::SensesOf(wn, none, "nut", 3);
    ASSERT_EQ(nut.size(), 3u);
    EXPECT_EQ(nut[0].definition, "usually large hard-shelled seed");
    EXPECT_EQ(nut[1].definition, "a small metal block with internal screw thread");
    EXPECT_EQ(nut[2].definition, "Egyptian goddess of the sky") << "a name still comes, after the plain senses";
    // With a limit of 1 the animal is returned, so names have to be moved back before the list is
    // cut. Cutting first would keep the department, which has the higher count.
    const auto doe = DefinitionExtractor::SensesOf(wn, none, "doe", 1);
    ASSERT_EQ(doe.size(), 1u);
    EXPECT_EQ(doe[0].definition, "mature female of mammals of which the male is called 'buck'");
}

// "cock" has four noun senses and one verb sense, and each of three rule kinds removes one noun:
// usage the foolish person, lexfile 8 the body part, synset the faucet. The chicken with count 10
// and the verb with 5 remain, in that order.
TEST(SenseFilter, DropsFamilyUnfriendlySensesAndKeepsTheOthers) {
    Support::TempDir dir;
    FakeWordNet fake({
        {"bird", P::Noun, {"cock"}, "adult male chicken"},
        {"slang", P::Noun, {"cock"}, "a foolish person", 3, true},
        {"body", P::Noun, {"cock"}, "the male genitals", 8},
        {"tap", P::Noun, {"cock"}, "a faucet for drawing water"},
        {"word", P::Verb, {"cock"}, "tilt to one side; \"cock one's head\""},
        {"drug", P::Noun, {"pot"}, "street name for marijuana"},
        {"only-bad", P::Noun, {"smut"}, "obscene talk"},
        {"example", P::Adjective, {"cruel"}, "disposed to inflict pain; \"cruel tortures\""},
    });
    fake.counts[{"cock", int(P::Noun), 2}] = 90;   // the slang sense is the commonest
    fake.counts[{"cock", int(P::Noun), 3}] = 80;
    fake.counts[{"cock", int(P::Noun), 1}] = 10;
    fake.counts[{"cock", int(P::Verb), 1}] = 5;
    const auto wn = WordNet::Load(fake.Write(dir));
    // The index here starts at 0 while the sense numbers in counts start at 1, so index 3 is the
    // fourth noun sense, the faucet. at() throws if the sense is not there, so a changed fixture
    // cannot yield a wrong offset unnoticed.
    const auto synsetOf = [&](const std::string& lemma, P pos, size_t sense) { return wn.Senses(lemma, pos).at(sense); };
    // The offset is looked up at run time because it depends on how the fake lays out its files.
    // to_string adds no leading zeros, so the synset rule has to accept an unpadded number.
    const auto filter = SenseFilter::Parse("# family filter\nusage 07157273  # slang\nlexfile 8\ngloss marijuana\ngloss obscen*\ngloss torture*\nsynset n " +
                                           std::to_string(synsetOf("cock", P::Noun, 3)) + "\n");

    const auto senses = DefinitionExtractor::SensesOf(wn, filter, "cock", 4);
    ASSERT_EQ(senses.size(), 2u);
    EXPECT_EQ(senses[0].definition, "adult male chicken");
    EXPECT_EQ(senses[1].definition, "tilt to one side");
    EXPECT_TRUE(DefinitionExtractor::SensesOf(wn, filter, "pot").empty());
    // Examples are never shown and may quote anything: only the definitions count.
    EXPECT_EQ(DefinitionExtractor::SensesOf(wn, filter, "cruel").size(), 1u);
    // A word with no sense left is not in the asset at all: its card says it is unknown.
    const auto entries = DefinitionExtractor::Extract(wn, filter, nullptr, nullptr, {"cock", "pot", "smut"});
    // "pot" falls to the marijuana rule and "smut" to the obscen* stem, which leaves "cock" alone.
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries.count("cock"));

    // The same words unfiltered: what the filter took away was there.
    EXPECT_EQ(DefinitionExtractor::SensesOf(wn, SenseFilter{}, "cock", 4)[0].definition, "a foolish person");
    // A stem rule matches any ending in any case: obscen* covers OBSCENITY. The next text contains
    // no word that a rule names.
    EXPECT_TRUE(filter.BlocksText("Some OBSCENITY here"));
    EXPECT_FALSE(filter.BlocksText("a potted marigold"));
}

TEST(SenseFilter, RefusesARuleItCannotRead) {
    for (const char* text : {"usage x", "gloss", "gloss two words", "synset q 123", "lexfile 100", "block sex"}) {
        try {
            SenseFilter::Parse(std::string("# ok\n") + text + "\n");
            // ADD_FAILURE does not end the test, so the remaining texts are still tried after one
            // is wrongly accepted.
            ADD_FAILURE() << "accepted " << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
        }
    }
}

// An asset folder with one list level and a word list, and its definitions built from the fake.
struct AssetFolder {
    // Members are initialised in the order they are declared, and both root and wn use dir, so dir
    // has to stay first.
    Support::TempDir dir;
    fs::path root = dir / "assets";
    WordNet wn;
    AssetFolder() : wn(WordNet::Load(SmallWordNet().Write(dir))) {
        dir.Write("assets/Levels/area_1/task_0/level_0.json", Support::ListLevel(R"({"word":"tea"},{"word":"eat"})", "tea"));
        // Both board words are repeated here, so the asset is built from six distinct words and
        // not eight.
        dir.Write("assets/Words/words.txt", "ate\nboxes\ngeese\neat\ntea\nzzz\n");
    }
};

TEST(DefinitionExtractor, WritesTheSameAssetForTheSameInputsAndTheBookReadsIt) {
    AssetFolder a;
    EXPECT_EQ(DefinitionExtractor::BoardWords(a.root), (std::set<std::string>{"eat", "tea"}));
    const auto result = DefinitionExtractor::Write(a.root, a.wn, SenseFilter{});
    EXPECT_EQ(result.words, 6u);
    EXPECT_EQ(result.defined, 4u);  // "ate" has no exception list entry here, "zzz" no sense
    const auto first = Support::ReadBytes(a.root / DefinitionExtractor::ASSET);
    EXPECT_EQ(first.size(), result.bytes);
    DefinitionExtractor::Write(a.root, a.wn, SenseFilter{});
    EXPECT_EQ(Support::ReadBytes(a.root / DefinitionExtractor::ASSET), first) << "a rerun changed the asset";
    // The temporary name next to the asset must be gone once Write returns, or it would stay
    // behind in the asset folder.
    EXPECT_FALSE(fs::exists(a.root / (std::string(DefinitionExtractor::ASSET) + ".tmp")));

    auto book = DefinitionBook::Parse(first);
    ASSERT_TRUE(book);
    // The book answers for the inflected form itself, with the base word stored in the sense, so a
    // reader needs neither WordNet nor the morphology rules.
    EXPECT_EQ(book->Lookup("geese"), (std::vector<WordSense>{{P::Noun, "goose", "web-footed long-necked birds"}}));
    EXPECT_TRUE(book->Lookup("zzz").empty());
}

TEST(DefinitionChecker, EveryBoardWordHasADefinitionOrIsAnAllowedException) {
    AssetFolder a;
    // There are two board words at this point, yet a missing asset counts as one problem and not
    // as one for each word.
    EXPECT_TRUE((DefinitionChecker::Check(a.root, {}, nullptr).problems.size() == 1)) << "no asset yet";
    // "zzz" has no synset in the fake, so putting it on a board gives the checker a third board
    // word, and one without a definition.
    a.dir.Write("assets/Levels/area_1/task_0/level_1.json", Support::ListLevel(R"({"word":"zzz"})", "zzz", "l2"));
    DefinitionExtractor::Write(a.root, a.wn, SenseFilter{});

    auto report = DefinitionChecker::Check(a.root, {}, nullptr);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("\"zzz\" has no definition"), std::string::npos) << report.problems[0];
    EXPECT_EQ(report.boardWords, 3u);

    report = DefinitionChecker::Check(a.root, {"zzz"}, nullptr);
    EXPECT_TRUE(report.Ok());
    // An allowed exception is still counted as undefined; it only stops being a problem.
    EXPECT_EQ(report.undefined, 1u);

    // An exception that is defined after all is named, so the list does not go stale.
    report = DefinitionChecker::Check(a.root, {"zzz", "tea"}, nullptr);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("\"tea\" is listed as an allowed exception"), std::string::npos) << report.problems[0];

    // A definition the filter blocks (an asset built without it) is named too.
    const auto filter = SenseFilter::Parse("gloss beverage\n");
    // The asset was written with an empty filter, so tea's "a beverage made by..." is in it. "zzz"
    // stays exempt so that the filter's finding is the only problem.
    report = DefinitionChecker::Check(a.root, {"zzz"}, &filter);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("\"tea\" has a definition the sense filter blocks"), std::string::npos) << report.problems[0];

    // A damaged asset is a problem, not a crash.
    auto bytes = Support::ReadBytes(a.root / DefinitionExtractor::ASSET);
    // Half the bytes leave a file that exists but cannot be read as a book. The checker has to
    // report that once, under the asset's path, and not let the error escape or blame each word.
    bytes.resize(bytes.size() / 2);
    a.dir.Write(fs::path("assets") / DefinitionExtractor::ASSET, bytes);
    report = DefinitionChecker::Check(a.root, {"zzz"}, nullptr);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("Words/definitions.bin: "), std::string::npos) << report.problems[0];
}

}  // namespace
