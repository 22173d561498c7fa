// The definition card as the game's template builds it: what it shows for known and unknown
// words, its height following its texts, and how it closes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/popups/Popups.h"
#include "core/StringManager.h"
#include "support/ShippedUITest.h"

using Pelloran::DefinitionCardPopup;
using Pelloran::WordSense;
using P = Pelloran::PartOfSpeech;

namespace {

class DefinitionCardPopupTest : public ShippedUITest {
protected:
    DefinitionCardPopupTest() : ShippedUITest("wi_card") {}
    void SetUp() override {
        ShippedUITest::SetUp();
        popup = Content::BuildDefinitionCardPopup(canvas->transform());
        Step();
    }
    // Opens the card (closing it first when it is open: the game opens one at a time).
    void Open(const std::string& word, const std::vector<WordSense>& senses, const std::string& japanese = "") {
        if (popup->isShowing) {
            popup->Hide(false);
            Step(10);
        }
        closed.clear();
        popup->Show({std::any(word), std::any(senses), std::any(japanese)}, [this](bool cancelled, const Quarnell::PopupData&) {
            closed.push_back(cancelled ? "cancelled" : "closed");
        });
        Step(10);
    }
    static std::string Shown(const Engine::Ref<Engine::Text>& t) {
        return t.Get() && t->gameObject()->activeInHierarchy() ? t->text : "(hidden)";
    }
    float CardHeight() const { return popup->card->sizeDelta.y; }

    DefinitionCardPopup* popup = nullptr;
    std::vector<std::string> closed;
};

}  // namespace

TEST_F(DefinitionCardPopupTest, ShowsTheWordItsPartsOfSpeechAndDefinitions) {
    Open("boxes", {{P::Noun, "box", "a (usually rectangular) container"}, {P::Verb, "box", "put into a box"}});
    EXPECT_EQ(Shown(popup->wordText), "BOXES");
    EXPECT_EQ(Shown(popup->partTexts[0]), "noun \xC2\xB7 form of box");
    EXPECT_EQ(Shown(popup->definitionTexts[0]), "A (usually rectangular) container");
    EXPECT_EQ(Shown(popup->partTexts[1]), "verb \xC2\xB7 form of box");
    EXPECT_EQ(Shown(popup->definitionTexts[1]), "Put into a box");
    EXPECT_EQ(Shown(popup->unknownText), "(hidden)");
    EXPECT_FALSE(popup->Unknown());

    // A base form names no other form; one sense hides the second block.
    Open("TEA", {{P::Noun, "tea", "a beverage made by steeping tea leaves in water"}});
    EXPECT_EQ(Shown(popup->wordText), "TEA");
    EXPECT_EQ(Shown(popup->partTexts[0]), "noun");
    EXPECT_EQ(Shown(popup->partTexts[1]), "(hidden)");
    EXPECT_EQ(Shown(popup->definitionTexts[1]), "(hidden)");
}

// The Japanese meaning sits large under the word and above the English; a function word may have
// it alone, and the card then says nothing of being unknown.
TEST_F(DefinitionCardPopupTest, TheJapaneseMeaningComesFirstAndMayStandAlone) {
    Open("cape", {{P::Noun, "cape", "a strip of land projecting into a body of water"}}, "岬・ケープ");
    EXPECT_EQ(Shown(popup->japaneseText), "岬・ケープ");
    EXPECT_GT(popup->japaneseText->fontSize, popup->definitionTexts[0]->fontSize) << "the Japanese is the large line";
    auto top = [](const Engine::Ref<Engine::Text>& t) { return -t->gameObject()->rectTransform()->anchoredPosition.y; };
    EXPECT_LT(top(popup->japaneseText), top(popup->partTexts[0]));
    EXPECT_EQ(Shown(popup->unknownText), "(hidden)");

    Open("she", {}, "彼女");
    EXPECT_FALSE(popup->Unknown());
    EXPECT_EQ(Shown(popup->japaneseText), "彼女");
    EXPECT_EQ(Shown(popup->unknownText), "(hidden)");
    EXPECT_EQ(Shown(popup->partTexts[0]), "(hidden)");

    // Without Japanese the line is gone and the English follows the word as before.
    Open("tea", {{P::Noun, "tea", "a drink"}});
    EXPECT_EQ(Shown(popup->japaneseText), "(hidden)");
    EXPECT_EQ(Shown(popup->partTexts[0]), "noun");
}

TEST_F(DefinitionCardPopupTest, AnUnknownWordSaysSoInBothLanguages) {
    Open("with", {});
    EXPECT_TRUE(popup->Unknown());
    EXPECT_EQ(Shown(popup->wordText), "WITH");
    const std::string unknown = Shown(popup->unknownText);
    EXPECT_EQ(unknown, Mivaro::StringManager::Find("ui_definition_unknown"));
    EXPECT_NE(unknown.find("No definition found"), std::string::npos) << unknown;
    EXPECT_NE(unknown.find("辞書"), std::string::npos) << unknown;
    for (const auto& t : popup->partTexts) EXPECT_EQ(Shown(t), "(hidden)");
    // Opened without data at all: still a card that says it does not know.
    popup->Hide(false);
    Step(10);
    popup->Show({}, nullptr);
    Step(10);
    EXPECT_TRUE(popup->Unknown());
    EXPECT_EQ(Shown(popup->unknownText), unknown);
}

TEST_F(DefinitionCardPopupTest, TheCardGrowsWithItsTextsAndKeepsThemApart) {
    Open("tea", {{P::Noun, "tea", "a drink"}});
    const float one = CardHeight();
    Open("tea", {{P::Noun, "tea", "a drink"}, {P::Noun, "tea", "a light meal"}});
    const float two = CardHeight();
    std::string lengthy;
    for (int i = 0; i < 14; ++i) lengthy += "steeped leaves ";
    Open("tea", {{P::Noun, "tea", lengthy}, {P::Noun, "tea", "a light meal"}});
    const float wrapped = CardHeight();
    EXPECT_LE(one, two);
    EXPECT_LT(two, wrapped) << "a definition of several lines makes the card taller";
    // Each text sits below the one before it, without overlap, and inside the card.
    auto bottomOf = [](Engine::Text* t) {
        auto* r = t->gameObject()->rectTransform();
        return -r->anchoredPosition.y + r->sizeDelta.y / 2;
    };
    auto topOf = [](Engine::Text* t) {
        auto* r = t->gameObject()->rectTransform();
        return -r->anchoredPosition.y - r->sizeDelta.y / 2;
    };
    std::vector<Engine::Text*> order = {popup->partTexts[0].Get(), popup->definitionTexts[0].Get(), popup->partTexts[1].Get(),
                                        popup->definitionTexts[1].Get()};
    EXPECT_GT(order[1]->gameObject()->rectTransform()->sizeDelta.y, 2.5f * order[1]->lineHeight()) << "three or more lines";
    for (size_t i = 1; i < order.size(); ++i) EXPECT_LE(bottomOf(order[i - 1]), topOf(order[i])) << i;
    EXPECT_LE(bottomOf(order.back()) + 140, wrapped) << "the last text ends above the close button";
}

TEST_F(DefinitionCardPopupTest, CloseAndATapBesideTheCardCloseIt) {
    Open("tea", {{P::Noun, "tea", "a drink"}});
    ASSERT_TRUE(popup->isShowing);
    popup->closeButton->onClick.Invoke();
    Step(10);
    EXPECT_FALSE(popup->isShowing);
    EXPECT_EQ(closed, (std::vector<std::string>{"closed"}));

    Open("tea", {{P::Noun, "tea", "a drink"}});
    Tap({540, 1850});  // on the dim, above the card's edge
    Step(10);
    EXPECT_FALSE(popup->isShowing);
    EXPECT_EQ(closed, (std::vector<std::string>{"cancelled"}));
}
