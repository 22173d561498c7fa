// The definitions asset as the game reads it: the format, damaged files, the lazy loader and
// the shipped asset's inflected forms.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/FileUtil.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "puzzle/DefinitionBook.h"
#include "puzzle/DefinitionLibrary.h"
#include "support/TempDir.h"

using namespace Pelloran;
using P = PartOfSpeech;

namespace {

// Expected answers as well as input: "box" and "boxes" share identical senses so that record
// sharing can be measured, and "none" has no senses, so Build drops it while a lookup still
// returns the empty list stored here.
const std::map<std::string, std::vector<WordSense>> kWords = {
    {"box", {{P::Noun, "box", "a (usually rectangular) container"}, {P::Verb, "box", "put into a box"}}},
    {"boxes", {{P::Noun, "box", "a (usually rectangular) container"}, {P::Verb, "box", "put into a box"}}},
    {"geese", {{P::Noun, "goose", "web-footed long-necked birds"}}},
    {"quickly", {{P::Adverb, "quickly", "with rapid movements"}}},
    {"late", {{P::Adjective, "late", "after the expected time"}}},
    {"none", {}},
};

TEST(DefinitionBook, LooksUpEveryWordItWasBuiltWith) {
    auto book = DefinitionBook::Parse(DefinitionBook::Build(kWords));
    ASSERT_TRUE(book);
    EXPECT_EQ(book->WordCount(), 5u) << "a word without senses is left out";
    for (const auto& [word, senses] : kWords) EXPECT_EQ(book->Lookup(word), senses) << word;
    EXPECT_EQ(book->Lookup("GeEsE"), kWords.at("geese")) << "any letter case";
    // Near misses around the sorted index: "a" sorts before the first word and "zebra" after the
    // last, "bo" and "boxe" are prefixes of stored words, and "boxess" runs one letter past one.
    for (const char* unknown : {"", "bo", "boxe", "boxess", "zebra", "a", "none"}) {
        EXPECT_TRUE(book->Lookup(unknown).empty()) << unknown;
        EXPECT_FALSE(book->Contains(unknown)) << unknown;
    }
    std::vector<std::string> order;
    book->ForEach([&](std::string_view w, const WordCard& card) {
        const auto& s = card.senses;
        order.emplace_back(w);
        EXPECT_EQ(s, kWords.at(std::string(w)));
    });
    // ForEach walks the index in byte order, the order the std::map gave Build, with "none" gone.
    EXPECT_EQ(order, (std::vector<std::string>{"box", "boxes", "geese", "late", "quickly"}));
}

// A card holds its Japanese meaning beside the senses; a function word may have Japanese alone.
// The game maps the shipped asset and hands its pages back while it checks it: the cards are the
// ones of the asset read whole, and the check calls back every so many words.
TEST(DefinitionBook, TheMappedAssetGivesTheCardsOfTheAssetReadWhole) {
    const auto path = Support::ShippedAssets() / "Words/definitions.bin";
    const auto mapped = Engine::FileUtil::MapRegularFile(path, 64u << 20);
    size_t calls = 0;
    auto book = DefinitionBook::Parse(mapped, mapped->bytes(), nullptr, [&] {
        ++calls;
        mapped->DropResident();
    });
    ASSERT_TRUE(book);
    // Integer division: the callback runs once per full stride, so a last partial stride adds no
    // call.
    EXPECT_EQ(calls, book->WordCount() / DefinitionBook::CHECK_STRIDE);
    auto whole = DefinitionBook::Parse(Engine::FileUtil::ReadAll(path, 64u << 20));
    ASSERT_TRUE(whole);
    ASSERT_EQ(book->WordCount(), whole->WordCount());
    // Hands the pages back once more after the check, so the comparison below has to fetch its
    // cards through the mapping again.
    mapped->DropResident();
    size_t compared = 0;
    whole->ForEach([&](std::string_view word, const WordCard& card) {
        // The counter rises for each word visited, but only positions 0, 97, 194 and so on get
        // past this line to be compared.
        if (compared++ % 97) return;  // a spread of the words, each card read from pages handed back
        const WordCard mine = book->Card(word);
        EXPECT_EQ(mine.japanese, card.japanese) << word;
        EXPECT_EQ(mine.senses, card.senses) << word;
    });
    // This counts words visited, not cards compared; 1001 words would mean 11 comparisons, at
    // positions 0 to 970. It keeps an almost empty asset from passing unnoticed.
    EXPECT_GT(compared, 1000u);
}

TEST(DefinitionBook, KeepsEachWordsJapaneseMeaningWithItsSenses) {
    const std::map<std::string, WordCard> cards = {
        {"box", {"箱・入れ物", kWords.at("box")}},
        {"boxes", {"箱・入れ物", kWords.at("boxes")}},
        {"she", {"彼女", {}}},
        {"late", {"", kWords.at("late")}},
        {"none", {"", {}}},
    };
    auto book = DefinitionBook::Parse(DefinitionBook::Build(cards));
    ASSERT_TRUE(book);
    EXPECT_EQ(book->WordCount(), 4u) << "an empty card is left out";
    // "none" belongs in this loop too: the book left it out, and the empty card returned for an
    // unknown word equals the one in the map.
    for (const auto& [word, card] : cards) EXPECT_EQ(book->Card(word), card) << word;
    EXPECT_EQ(book->Card("SHE").japanese, "彼女");
    EXPECT_TRUE(book->Lookup("she").empty()) << "Japanese alone: no English senses";
    EXPECT_TRUE(book->Contains("she"));
    EXPECT_TRUE(book->Card("zebra").Empty());
    // A record with neither senses nor Japanese, or Japanese outside the strings, is damage.
    auto bytes = DefinitionBook::Build(std::map<std::string, WordCard>{{"she", {"彼女", {}}}});
    // The header holds the offset of the records at byte 28, low byte first. Two bytes are enough
    // for a file this small, and with a single card the first record is the one for "she".
    const size_t records = size_t(bytes[28]) | size_t(bytes[29]) << 8;
    // Bytes 1 to 4 of the record hold the offset of its Japanese string, and all ones there reads
    // as no Japanese. As "she" has no senses either, the record is left with nothing.
    for (size_t b = 1; b < 5; ++b) bytes[records + b] = 0xFF;
    std::string why;
    EXPECT_FALSE(DefinitionBook::Parse(bytes, &why));
    EXPECT_NE(why.find("neither senses nor Japanese"), std::string::npos) << why;
    // Changing only the top byte turns the offset into 0x7FFFFFFF, which no longer means "none"
    // and points far past the strings.
    bytes[records + 4] = 0x7F;
    EXPECT_FALSE(DefinitionBook::Parse(bytes, &why));
    EXPECT_NE(why.find("Japanese lies outside"), std::string::npos) << why;
}

TEST(DefinitionBook, BuildsTheSameBytesAndSharesWhatRepeats) {
    const auto a = DefinitionBook::Build(kWords);
    EXPECT_EQ(DefinitionBook::Build(kWords), a);
    // "boxes" repeats "box"'s record: adding it costs its index entry and its own word only.
    auto fewer = kWords;
    fewer.erase("boxes");
    // 8 bytes of index entry, a 2-byte length before the string, and the 5 letters of "boxes". A
    // second copy of the record or of its definitions would make the difference larger.
    EXPECT_EQ(a.size() - DefinitionBook::Build(fewer).size(), 8u + 2u + 5u);
    EXPECT_THROW(DefinitionBook::Build({{"Box", kWords.at("box")}}), std::invalid_argument);
    // 70000 characters do not fit a 2-byte length, whose largest value is 65535, so Build throws
    // instead of writing a shortened length.
    EXPECT_THROW(DefinitionBook::Build({{"box", {{P::Noun, "box", std::string(70000, 'x')}}}}), std::invalid_argument);
}

TEST(DefinitionBook, RefusesADamagedFileWithAReason) {
    const auto good = DefinitionBook::Build(kWords);
    // Cut off anywhere: refused, with a reason, never read past the end (the sanitizer build
    // would catch that).
    for (size_t n = 0; n < good.size(); ++n) {
        std::string why;
        // A vector of exactly n bytes, so a read past the cut also leaves the allocation, where a
        // sanitizer can see it.
        auto cut = std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(n));
        EXPECT_FALSE(DefinitionBook::Parse(cut, &why)) << "cut at " << n;
        EXPECT_FALSE(why.empty());
    }
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
        const char* reason;
    };
    // Start of the strings, taken from header byte 20, low byte first. The first string is "box",
    // so its letters begin at strings + 2, after the length.
    const size_t strings = size_t(good[20]) | size_t(good[21]) << 8;
    // Each case changes one byte. Offsets are hit in their top byte, so 0x7F there puts them far
    // out of range. The word count becomes 6 where the index has 5 entries, and a 'z' makes the
    // first word "zox", which sorts after "boxes".
    const Case cases[] = {
        {"magic", 0, 'X', "not a definitions file"},
        {"version", 4, 9, "version 9"},
        {"word count", 8, 6, "index does not hold"},
        {"index offset", 15, 0x7F, "outside the file"},
        {"a word's string", DefinitionBook::HEADER_BYTES + 3, 0x7F, "outside the strings"},
        {"a record offset", DefinitionBook::HEADER_BYTES + 7, 0x7F, "has no record"},
        {"a capital letter", strings + 2, 'B', "not lower-case"},
        {"the order", strings + 2, 'z', "not in order"},
    };
    for (const auto& c : cases) {
        auto bad = good;
        bad[c.at] = c.value;
        std::string why;
        EXPECT_FALSE(DefinitionBook::Parse(bad, &why)) << c.what;
        // Matching the reason shows that the intended check refused the file, not another one that
        // happened to fail on the same byte.
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
    // Every single byte changed: refused, or still a book whose every lookup stays in bounds.
    for (size_t i = 0; i < good.size(); ++i) {
        auto bad = good;
        // XOR with a non-zero mask changes the byte whatever it held, so no round tests the
        // undamaged file.
        bad[i] ^= 0xA5;
        // Some changes, such as another letter inside a definition, can still parse. The answers
        // are then free to differ, so they are discarded and only the memory accesses matter.
        if (auto book = DefinitionBook::Parse(bad))
            book->ForEach([&](std::string_view w, const WordCard&) { (void)book->Lookup(w); });
    }
}

// Gives each test its own resource root in a temporary directory and collects what is logged. Root
// and sink are global to the process, so TearDown has to put them back before the members they
// refer to are destroyed.
class DefinitionLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(dir.path());
        Engine::Log::SetEnabled(true);
        Engine::Log::SetSink([this](Engine::LogLevel, const std::string& m) { logged.push_back(m); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it must go before `logged` does; a later
        // message would otherwise be written into a destroyed vector.
        Engine::Log::SetSink(nullptr);
        Engine::Resources::SetRoot(oldRoot);
    }
    Support::TempDir dir;
    std::filesystem::path oldRoot;
    std::vector<std::string> logged;
};

TEST_F(DefinitionLibraryTest, LoadsOffTheMainThreadOnFirstUse) {
    dir.Write("Words/definitions.bin", DefinitionBook::Build(kWords));
    DefinitionLibrary library;
    EXPECT_EQ(library.state(), DefinitionLibrary::State::NotLoaded);
    // Nothing has called Load yet: this lookup starts the load itself and waits up to ten seconds
    // for it, which is why the state can be checked right after.
    EXPECT_EQ(library.Lookup("boxes", std::chrono::seconds(10)), kWords.at("boxes"));
    EXPECT_EQ(library.state(), DefinitionLibrary::State::Ready);
    EXPECT_TRUE(library.Lookup("zebra").empty());
    EXPECT_TRUE(logged.empty());
}

TEST_F(DefinitionLibraryTest, AMissingOrDamagedAssetIsLoggedAndEveryWordIsUnknown) {
    // Empty text stands for no file at all, since the loop then skips the write.
    const std::pair<const char*, std::string> cases[] = {
        {"missing", ""},
        {"damaged", "WIDF but nothing more"},
    };
    for (const auto& [what, bytes] : cases) {
        // Both rounds share the fixture, so the messages and the file of the previous round are
        // cleared first. Removing a file that does not exist is no error here.
        logged.clear();
        std::filesystem::remove(dir / "Words/definitions.bin");
        if (!bytes.empty()) dir.Write("Words/definitions.bin", bytes);
        DefinitionLibrary library;
        library.Load();
        // The timed lookup waits for the load to finish, so the state and the log below are read
        // after the failure has been recorded.
        EXPECT_TRUE(library.Lookup("boxes", std::chrono::seconds(10)).empty()) << what;
        EXPECT_EQ(library.state(), DefinitionLibrary::State::Unavailable) << what;
        // An ASSERT rather than an EXPECT, because the lines below index logged[0].
        ASSERT_EQ(logged.size(), 1u) << what;
        EXPECT_NE(logged[0].find("Definitions could not be loaded"), std::string::npos) << logged[0];
        EXPECT_NE(logged[0].find("Words/definitions"), std::string::npos) << logged[0];
        EXPECT_TRUE(library.Lookup("box").empty());
        EXPECT_EQ(logged.size(), 1u) << "logged once, not at every lookup";
    }
}

// The shipped asset, built from WordNet by levelgen.
TEST(ShippedDefinitions, MapInflectedFormsToTheirBaseWords) {
    const auto bytes = Support::ReadBytes(std::filesystem::path(WI_SOURCE_DIR) / "assets/Words/definitions.bin");
    std::string why;
    auto book = DefinitionBook::Parse(bytes, &why);
    ASSERT_TRUE(book) << why;
    struct Case {
        const char* word;
        const char* lemma;
        P pos;
    };
    // Mostly irregular or respelled forms that stripping an ending would not resolve, such as
    // "geese" or "went"; "tea" checks that a base word maps to itself.
    const Case cases[] = {
        {"boxes", "box", P::Noun},   {"ran", "run", P::Verb},     {"geese", "goose", P::Noun}, {"mice", "mouse", P::Noun},
        {"cities", "city", P::Noun}, {"tried", "try", P::Verb},   {"eaten", "eat", P::Verb},   {"running", "run", P::Verb},
        {"went", "go", P::Verb},     {"bigger", "big", P::Adjective}, {"tea", "tea", P::Noun},
    };
    for (const auto& c : cases) {
        const auto senses = book->Lookup(c.word);
        ASSERT_FALSE(senses.empty()) << c.word;
        EXPECT_LE(senses.size(), 2u) << c.word;
        // Only the first sense is compared, so the order matters: "running" must lead with the
        // verb "run" even if a second sense follows.
        EXPECT_EQ(senses[0].lemma, c.lemma) << c.word;
        EXPECT_EQ(senses[0].pos, c.pos) << c.word;
        for (const auto& s : senses) EXPECT_FALSE(s.definition.empty()) << c.word;
    }
    EXPECT_TRUE(book->Lookup("xyzzy").empty());
}

}  // namespace
