// The ladder's completion popup as the game's template builds it, on the shipped string table.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "content/popups/Popups.h"
#include "core/StringManager.h"
#include "support/ShippedUITest.h"

using Mivaro::StringManager;

namespace {

class LadderPopupTest : public ShippedUITest {
protected:
    LadderPopupTest() : ShippedUITest("wi_ladder_ui") {}
    // The pointer form of any_cast gives null for a value of another type, so a close with no
    // data, several values or a non-string is recorded as an empty string and nothing is thrown.
    // closedCancelled starts as true, so false has to come from a callback.
    Quarnell::Popup::PopupClosed Recorder() {
        return [this](bool cancelled, const Quarnell::PopupData& out) {
            closedCancelled = cancelled;
            closedWith = out.size() == 1 && std::any_cast<std::string>(&out[0]) ? *std::any_cast<std::string>(&out[0]) : "";
        };
    }
    // The values go by position, and the int32_t parameters fix the type each std::any holds,
    // since any_cast matches types exactly.
    static Quarnell::PopupData Result(int32_t rung, bool first, int32_t award, int32_t extra, int32_t before, int32_t after) {
        return {std::any(rung), std::any(first), std::any(award), std::any(extra), std::any(before), std::any(after), std::any(true)};
    }
    bool closedCancelled = true;
    std::string closedWith;
};

TEST_F(LadderPopupTest, ItShowsTheRungAndTheCoinsAndClosesWithItsChoice) {
    auto* popup = Content::BuildLadderCompletePopup(canvas->transform());
    Step();
    struct Case {
        Quarnell::PopupData in;
        std::string rung, title, coins;
        bool extraLine, coinRow;
    } cases[] = {
        // First time: the level's 25 and two extra words.
        {Result(12, true, 25, 2, 100, 127), StringManager::FormatArgs(StringManager::Find("ui_ladder_rung"), {"12"}),
         StringManager::Find("ui_ladder_cleared"), "+27", true, true},
        // Played again: no level coins; no extra words either, so no coins at all.
        {Result(3, false, 0, 0, 140, 140), StringManager::FormatArgs(StringManager::Find("ui_ladder_rung"), {"3"}),
         StringManager::Find("ui_ladder_cleared_again"), "+0", false, false},
    };
    for (const Case& c : cases) {
        popup->Show(c.in, Recorder());
        Step(20);
        EXPECT_TRUE(popup->Complete());
        EXPECT_EQ(popup->rungText->text, c.rung);
        EXPECT_EQ(popup->titleText->text, c.title);
        // In the first case 25 + 2 = 27, which is also 127 - 100. In the second the text still
        // reads +0, though its row is hidden.
        EXPECT_EQ(popup->rewardText->text, c.coins);
        EXPECT_EQ(popup->rewardRow->activeInHierarchy(), c.coinRow);
        EXPECT_EQ(popup->extraWordsText->gameObject()->activeInHierarchy(), c.extraLine);
        popup->nextButton->onClick.Invoke();
        EXPECT_FALSE(closedCancelled);
        EXPECT_EQ(closedWith, "next");
        Step(20);
    }
    // The second case hid this line but still filled it, with zeros. Both placeholders take the
    // same number, one coin for each extra word.
    EXPECT_EQ(popup->extraWordsText->text, StringManager::FormatArgs(StringManager::Find("ui_extra_words_coins"), {"0", "0"}));
    popup->Show(cases[0].in, Recorder());
    Step(20);
    EXPECT_EQ(popup->extraWordsText->text, StringManager::FormatArgs(StringManager::Find("ui_extra_words_coins"), {"2", "2"}));
    popup->homeButton->onClick.Invoke();
    EXPECT_EQ(closedWith, "home");
    Step(20);

    // Without the controller's data: a log line, no numbers made up.
    logs.clear();
    // One value in place of seven. The popup last showed rung 12, so the empty text proves that
    // the old number was cleared, and emptying the logs beforehand ties the log line to this call.
    popup->Show({std::any(3)}, Recorder());
    EXPECT_FALSE(popup->Complete());
    EXPECT_EQ(popup->rungText->text, "");
    EXPECT_FALSE(popup->rewardRow->activeInHierarchy());
    ASSERT_FALSE(logs.empty());
}

}  // namespace
