// Which board taps open a definition card, and what the card is handed.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "GameControllerFixture.h"
#include "puzzle/DefinitionBook.h"

using namespace Pelloran;
using P = PartOfSpeech;

namespace {

const std::vector<WordSense> kEat = {{P::Verb, "eat", "take in solid food"}, {P::Verb, "eat", "eat a meal"}};
const std::vector<WordSense> kRat = {{P::Noun, "rat", "any of various long-tailed rodents"}};
const std::vector<WordSense> kTea = {{P::Noun, "tea", "a beverage made by steeping tea leaves in water"}};

class DefinitionCardTest : public PuzzleTest::GameControllerTest {
protected:
    void SetUp() override {
        GameControllerTest::SetUp();
        // "eta" and "art" are left out: their cards say they are unknown. "tea" has no Japanese.
        dirs->WriteAsset("Words/definitions.bin",
                         DefinitionBook::Build(std::map<std::string, WordCard>{{"eat", {"食べる", kEat}}, {"rat", {"ねずみ", kRat}}, {"tea", {"", kTea}}}));
    }
    struct Step {
        const char* action;  // "find WORD", "toggle" or "tap R C"
        const char* card;    // the word whose card opens, "" for none
        std::vector<WordSense> senses;
    };
    void Play(WordBoardView* board, const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            popups.clear();
            popupData.clear();
            const std::string a = s.action;
            int r = 0, c = 0;
            if (a.rfind("find ", 0) == 0) {
                gc->OnWordSelected(a.substr(5));
            } else if (a == "toggle") {
                gc->TogglePlayerSelectingHint();
            } else {
                ASSERT_EQ(std::sscanf(s.action, "tap %d %d", &r, &c), 2) << a;
                board->OnWordBoardCellClicked.Invoke(r, c);
            }
            if (a.rfind("tap", 0) != 0) continue;
            if (std::string(s.card).empty()) {
                EXPECT_TRUE(popups.empty()) << a << " opened " << (popups.empty() ? "" : popups[0]);
                continue;
            }
            ASSERT_EQ(popups, (std::vector<std::string>{"definition_card"})) << a;
            ASSERT_EQ(popupData.size(), 3u) << a;
            EXPECT_EQ(std::any_cast<std::string>(popupData[0]), s.card) << a;
            EXPECT_EQ(std::any_cast<std::vector<WordSense>>(popupData[1]), s.senses) << a;
            // The Japanese meaning travels with the senses: the asset's for the word, else none.
            const std::string japanese = s.senses == kEat ? "食べる" : s.senses == kRat ? "ねずみ" : "";
            EXPECT_EQ(std::any_cast<std::string>(popupData[2]), japanese) << a;
        }
    }
};

}  // namespace

TEST_F(DefinitionCardTest, AFoundWordsCellOnAGridOpensItsCardButNotInTargetHintMode) {
    Build();
    Support::SetCoins(100);
    Start(PuzzleTest::kStack);  // EAT, TEA, ATE across; ETA down the first column
    Play(grid, {
                   {"tap 0 1", "", {}},         // EAT is not found yet
                   {"find EAT", "", {}},
                   {"tap 0 1", "EAT", kEat},
                   {"tap 0 2", "EAT", kEat},
                   {"tap 0 0", "EAT", kEat},    // ETA crosses here, not found
                   {"tap 1 1", "", {}},         // TEA is not found
                   {"find ETA", "", {}},
                   {"tap 0 0", "EAT", kEat},    // both found: the across word
                   {"tap 1 0", "ETA", {}},      // only ETA covers it; the asset lacks it: unknown
                   {"tap 3 0", "", {}},         // off the board
                   {"tap -1 0", "", {}},
                   {"toggle", "", {}},          // target-hint mode: taps stay hint taps
                   {"tap 0 1", "", {}},
                   {"tap 1 0", "", {}},
                   {"toggle", "", {}},
                   {"tap 0 1", "EAT", kEat},
               });
    EXPECT_EQ(gc->Coins(), 100) << "no tap on a found cell cost anything";
}

TEST_F(DefinitionCardTest, AFoundWordOnAListOpensItsCard) {
    Build();
    Start(PuzzleTest::kList);  // sorted: ART, RAT
    Play(list, {
                   {"find RAT", "", {}},
                   {"tap 1 0", "RAT", kRat},
                   {"tap 1 2", "RAT", kRat},
                   {"tap 1 3", "", {}},  // past the word's last letter
                   {"tap 0 0", "", {}},  // ART is not found
                   {"find ART", "", {}},
                   {"tap 0 1", "ART", {}},
                   {"tap 2 0", "", {}},
               });
}

TEST_F(DefinitionCardTest, WithoutTheAssetEveryCardSaysTheWordIsUnknown) {
    std::filesystem::remove(dirs->assets() / "Words/definitions.bin");
    Build();
    Start(PuzzleTest::kList);
    Play(list, {{"find RAT", "", {}}, {"tap 1 0", "RAT", {}}});
    EXPECT_EQ(gc->definitions().state(), DefinitionLibrary::State::Unavailable);
}

TEST_F(DefinitionCardTest, ShowDefinitionOpensTheCardForAWordOfTheExtraWordsList) {
    Build();
    Start(PuzzleTest::kList);
    gc->ShowDefinition("tea");
    ASSERT_EQ(popups, (std::vector<std::string>{"definition_card"}));
    EXPECT_EQ(std::any_cast<std::string>(popupData[0]), "tea");
    EXPECT_EQ(std::any_cast<std::vector<WordSense>>(popupData[1]), kTea);
    EXPECT_EQ(std::any_cast<std::string>(popupData[2]), "");
}
