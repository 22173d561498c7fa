/*
 * Presses the hint buttons of a started level through the event system and checks what a press
 * does to the coins, the board cells and the open popups. The fixture walks from the home screen
 * through the task list into a level, so a test begins with an active one. Results are read mostly
 * from the JSON of State() and compared with the live controller, board and UI. A test that checks
 * a balance sets the coins first, since the expected amount is worked out from that start. The two
 * video tests set up the ad network for each mode and destroy the ad manager's object at the end
 * of each pass.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>

#include "ads/AdManager.h"
#include "app/StateReport.h"
#include "content/Content.h"
#include "content/dialogs/Dialogs.h"
#include "core/StringManager.h"
#include "core/UserData.h"
#include "dialogs/RootCanvas.h"
#include "dialogs/SafeButton.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "platform/AdNetwork.h"
#include "puzzle/GameController.h"
#include "puzzle/StageCache.h"
#include "popups/NotEnoughCoinsPopup.h"
#include "menus/UIController.h"
#include "puzzle_ui/WordBoard.h"
#include "screens/PopupManager.h"
#include "support/ShippedGame.h"

using namespace Engine;
using nlohmann::json;

namespace {

// The hint buttons of the real game screen on the shipped assets, pressed through the event system.
class HintButtonsTest : public ShippedGameTest {
protected:
    HintButtonsTest() : ShippedGameTest("wi_hints", Taps::FrameEach) {}
    // A fatal failure inside a helper returns from that helper alone, so LoadHome is wrapped:
    // without the wrapper the clicks would go on with no home scene to press. The frames after
    // each tap let the next screen come in before its button is looked for.
    void SetUp() override {
        ShippedGameTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadHome(true));
        Click("PlayButton");
        Step(30);
        Click("TaskRow");  // the current task, first in the list
        Step(30);
        // The controller is checked before the level, which is reached through it. The tests and
        // Board() later dereference both without asking again.
        ASSERT_NE(Controller(), nullptr);
        ASSERT_TRUE(Controller()->CurrentActiveLevel().has_value());
    }
    // The list is copied out of the report first, so that begin and end belong to one array; two
    // calls of State() would give iterators of two different ones.
    bool Listed(const std::string& button) {
        json buttons = State()["buttons"];
        return std::find(buttons.begin(), buttons.end(), json(button)) != buttons.end();
    }
    Pelloran::GameController* Controller() const { return Pelloran::GameController::Instance(); }
    // Needs an active level, as the optional is dereferenced unchecked. The result is null if the
    // level's board is of another type than WordBoard.
    Pelloran::WordBoard* Board() const {
        return dynamic_cast<Pelloran::WordBoard*>(Controller()->BoardFor(*Controller()->CurrentActiveLevel()->levelData));
    }
    Pelloran::UIController* UI() const { return Pelloran::UIController::Instance(); }
};

}  // namespace

// The price labels are compared with the controller's own values, while the table below has fixed
// numbers and so holds only for the shipped prices.
TEST_F(HintButtonsTest, PricesShowAndTooFewCoinsOpenThePopupWithTheShortfall) {
    ASSERT_NE(UI(), nullptr);
    EXPECT_EQ(UI()->coinsPerHintText->text, std::to_string(Controller()->coinCostPerHint));
    EXPECT_EQ(UI()->coinsPerMultiHintText->text, std::to_string(Controller()->coinCostPerMultiHint));
    EXPECT_EQ(UI()->coinsPerTargetHintText->text, std::to_string(Controller()->coinCostPerTargetHint));
    struct Case {
        const char* button;
        int coins;
        int missing;
    };
    // The shortfall is the price less the coins: 20 coins against a multi hint of 50 leave 30
    // missing, and 24 against a target hint of 25 leave 1, the closest a player can come without
    // being able to pay.
    const Case cases[] = {{"MultiHintButton", 0, 50}, {"MultiHintButton", 20, 30}, {"TargetHintButton", 24, 1}};
    for (const Case& c : cases) {
        Support::SetCoins(c.coins);
        Click(c.button);
        Step(30);
        json state = State();
        ASSERT_EQ(state["popups"], json::array({"not_enough_coins"})) << c.button;
        auto* popup = dynamic_cast<Pelloran::NotEnoughCoinsPopup*>(
            Quarnell::PopupManager::Instance()->GetPopup("not_enough_coins"));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->Missing(), c.missing);
        // Only the number is looked for in the message, so the wording around it is free to
        // change.
        EXPECT_NE(popup->messageText->text.find(std::to_string(c.missing)), std::string::npos) << popup->messageText->text;
        EXPECT_EQ(state["coins"], c.coins) << "nothing charged";
        // Matters for the target hint: a press that cannot be paid must not leave the board
        // waiting for a cell to be chosen.
        EXPECT_EQ(state["hintMode"], false);
        // The popup has to be closed before the next case, which expects exactly one name in the
        // popup list.
        Click("OkButton");
        Step(30);
        EXPECT_EQ(State()["popups"], json::array());
    }
}

TEST_F(HintButtonsTest, TargetModeShowsTheOverlayAndATappedCellRevealsItsLetter) {
    Support::SetCoins(100);
    Click("TargetHintButton");
    Step(2);
    EXPECT_EQ(State()["hintMode"], true);
    ASSERT_NE(UI()->hintSelectOverlay.Get(), nullptr);
    EXPECT_TRUE(UI()->hintSelectOverlay->activeInHierarchy());
    EXPECT_EQ(UI()->hintSelectIcon->color, UI()->hintSelectIconActiveColor);
    // A tap on the overlay leaves the mode; the button turns it on again.
    Click("HintSelectOverlay");
    EXPECT_FALSE(Controller()->PlayerSelectingHint());
    EXPECT_FALSE(UI()->hintSelectOverlay->activeInHierarchy());
    EXPECT_EQ(UI()->hintSelectIcon->color, UI()->hintSelectIconNormalColor);
    Click("TargetHintButton");
    Step(2);
    ASSERT_TRUE(Controller()->PlayerSelectingHint());

    // The board stays above the overlay: tap the last cell of the board.
    std::vector<Pelloran::WordBoardCell*> cells = Board()->AllCells();
    ASSERT_FALSE(cells.empty());
    Pelloran::WordBoardCell* cell = cells.back();
    // If the overlay took this tap, the mode would end with nothing revealed and all 100 coins
    // kept; the balance and the hinted cell below tell the two outcomes apart.
    TapCanvas(cell->rect()->WorldRect().center());
    Step(40);
    json state = State();
    EXPECT_EQ(state["hintMode"], false);
    EXPECT_EQ(state["coins"], 100 - Controller()->coinCostPerTargetHint);
    int hinted = 0;
    // Each hinted cell must be the tapped one. The count after the loop is needed as well, since
    // with no hinted cell at all the loop would pass without checking anything.
    for (const json& c : state["level"]["cells"]) {
        if (!c["hint"].get<bool>()) continue;
        ++hinted;
        EXPECT_EQ(c["row"], cell->Row);
        EXPECT_EQ(c["col"], cell->Col);
        EXPECT_EQ(c["state"], "hinted");
        EXPECT_EQ(c["letter"], cell->Letter());
    }
    EXPECT_EQ(hinted, 1);
}

TEST_F(HintButtonsTest, AMultiHintRevealsLettersAndTheButtonsGoOffOnAFullBoard) {
    Support::SetCoins(200);
    Controller()->numToShowForMultiHint = 2;  // the first level has more cells: it stays unfinished
    for (const char* b : {"HintButton", "MultiHintButton", "TargetHintButton"}) EXPECT_TRUE(Listed(b)) << b;
    // Taken before the press because the coin marks are read from here. The loop below pairs the
    // two reports by index, so it relies on both listing the cells in the same order.
    const json before = State()["level"]["cells"];
    Click("MultiHintButton");
    Step(40);
    json state = State();
    int hinted = 0, coinCells = 0;
    for (size_t i = 0; i < state["level"]["cells"].size(); ++i) {
        const json& c = state["level"]["cells"][i];
        if (!c["hint"].get<bool>()) continue;
        ++hinted;
        EXPECT_NE(c["letter"], "");
        if (before[i]["coin"].get<bool>()) ++coinCells;
    }
    // The price, less the coins of the coin cells the hint uncovered.
    EXPECT_EQ(state["coins"], 200 - Controller()->coinCostPerMultiHint + coinCells * Controller()->coinsMultiplier);
    EXPECT_EQ(hinted, 2);
    EXPECT_TRUE(Controller()->HintsAvailable());
    const auto& level = *Controller()->CurrentActiveLevel()->levelData;

    // Fill the board: the three buttons stop taking taps, and come back with the next level.
    auto record = Controller()->CurrentActiveLevel()->levelSaveData;
    // The words go straight to the controller, without the wheel. The found list is searched anew
    // for each word, so one that is already in it, or gets in along the way, is not handed over
    // again.
    for (const auto& w : level.Words())
        if (std::find(record->foundWords.begin(), record->foundWords.end(), w.Word) == record->foundWords.end())
            Controller()->OnWordSelected(w.Word);
    // Two frames are far less than the delay of the level-complete popup, so the buttons are seen
    // to be off because the board is full and not because a popup covers them.
    Step(2);
    for (const char* b : {"HintButton", "MultiHintButton", "TargetHintButton"}) {
        EXPECT_FALSE(UI()->hintButton->interactable) << b;
        EXPECT_FALSE(Listed(b)) << b;
    }
    // A full second takes the test past that delay, so that the popup's NextButton is there to be
    // pressed.
    Step(60);
    Click("NextButton");
    Step(60);
    for (const char* b : {"HintButton", "MultiHintButton", "TargetHintButton"}) EXPECT_TRUE(Listed(b)) << b;
}

TEST_F(HintButtonsTest, TheVideoHintRevealsOneLetterOnlyForAVideoWatchedToTheEnd) {
    struct Case {
        Platform::AdMode mode;
        bool closeEarly;
        int hinted;   // letters revealed
        int dialogs;  // error dialogs shown
    };
    // A reward and an error dialog exclude each other: each row has one of them at 1 and the other
    // at 0.
    const Case cases[] = {
        {Platform::AdMode::Instant, false, 1, 0},
        {Platform::AdMode::Instant, true, 0, 1},  // closed before its end: no reward
        {Platform::AdMode::Fail, false, 0, 1},    // every load fails: after the retries, once
    };
    for (const Case& c : cases) {
        const std::string name = std::string(Platform::ToString(c.mode)) + (c.closeEarly ? " closed early" : "");
        Platform::AdNetwork::Reset();
        Platform::AdNetworkSettings settings;
        // With no latency the ten frames below are enough for the ad manager to report itself
        // initialized.
        settings.latencySeconds = 0;
        settings.videoSeconds = 2;
        Platform::AdNetwork::Configure(settings);
        Platform::AdNetwork::SetMode(c.mode);
        Mivaro::AdManager* ads = Mivaro::AdManager::Instance();
        ASSERT_NE(ads, nullptr);
        Step(10);
        ASSERT_TRUE(ads->IsInitialized()) << name;
        Support::SetCoins(40);
        auto hintedCells = [](const json& state) {
            int n = 0;
            for (const json& cell : state["level"]["cells"]) n += cell["hint"].get<bool>() ? 1 : 0;
            return n;
        };
        // The level is kept from pass to pass, so letters revealed earlier are still counted.
        // After the first row one cell is hinted already, and only the difference shows what this
        // press did.
        const int before = hintedCells(State());

        Click("HintButton");
        Step(2);
        EXPECT_TRUE(State()["connecting"].get<bool>()) << name;
        if (c.closeEarly) {
            // Half a second into a video of two seconds, well before its end.
            Step(30);
            EXPECT_TRUE(Platform::AdNetwork::CloseOverlay()) << name;
        } else if (c.mode == Platform::AdMode::Instant) {
            // 2 s at 60 frames make 120, and ten more put the close surely after the end. A
            // failing load takes neither branch, as no video opens that could be closed.
            Step(int(settings.videoSeconds * 60) + 10);
            EXPECT_TRUE(Platform::AdNetwork::CloseOverlay()) << name;
        }
        Step(int(35 * 60));  // past the last retry of a failing video
        json state = State();
        EXPECT_FALSE(state["connecting"].get<bool>()) << name;
        EXPECT_EQ(state["dialogs"].size(), size_t(c.dialogs)) << name;
        if (c.dialogs) {
            // A video the player closed is no failure of the ad: it says the hint comes with the whole video.
            EXPECT_EQ(state["dialogs"][0]["body"],
                      Mivaro::StringManager::Find(c.closeEarly ? "ui_dialog_video_closed_early" : "ui_dialog_error_video"))
                << name;
        }
        EXPECT_EQ(hintedCells(state) - before, c.hinted) << name;
        EXPECT_EQ(state["coins"], 40) << "the video hint costs no coins: " << name;
        // A dialog left open would be counted in the next pass, which expects an exact number of
        // them.
        if (auto* host = Mivaro::RootCanvas::Instance()) host->Clear();
        Engine::Destroy(ads->gameObject());
        Step(2);
    }
}

// Escape while the connecting indicator waits for a video the network cannot fill cancels the
// request: the indicator goes, the level stays, and no failure dialog opens later, on this screen
// or any other; the next video hint asks afresh.
TEST_F(HintButtonsTest, EscapeDuringTheConnectingIndicatorCancelsTheVideoRequest) {
    for (Platform::AdMode mode : {Platform::AdMode::Off, Platform::AdMode::Fail}) {
        const std::string name = Platform::ToString(mode);
        Platform::AdNetwork::Reset();
        Platform::AdNetworkSettings settings;
        settings.latencySeconds = 0;
        Platform::AdNetwork::Configure(settings);
        Platform::AdNetwork::SetMode(mode);
        Mivaro::AdManager* ads = Mivaro::AdManager::Instance();
        ASSERT_NE(ads, nullptr);
        Step(10);
        ASSERT_TRUE(ads->IsInitialized()) << name;
        Click("HintButton");
        // Half a second with no latency: the indicator is still up because neither mode can
        // deliver a video, not because an answer is slow.
        Step(30);
        ASSERT_TRUE(State()["connecting"].get<bool>()) << name;
        PushKeyDown(Engine::Key::Escape);
        Step(2);
        json state = State();
        EXPECT_FALSE(state["connecting"].get<bool>()) << name;
        EXPECT_EQ(state["screen"], "game") << name << ": Escape cancelled the wait, it did not leave the level";
        // Checks the request itself and not just the indicator: a request still pending could open
        // its dialog later, on another screen.
        EXPECT_FALSE(ads->VideoAd()->RequestPending()) << name;
        // The player leaves; whatever the network answers later opens nothing.
        PushKeyDown(Engine::Key::Escape);
        // 40 s, or 2400 frames, is longer than the 35 s the test above allows for the last retry,
        // so a late failure would have shown by now.
        Step(int(40 * 60));
        state = State();
        EXPECT_NE(state["screen"], "game") << name;
        EXPECT_TRUE(state["dialogs"].empty()) << name << ": a failure dialog opened over " << state["screen"];
        EXPECT_FALSE(state["connecting"].get<bool>()) << name;
        // Leaving the level led back to the task list; the next mode needs a level again for its
        // HintButton.
        Click("TaskRow");
        Step(30);
        ASSERT_EQ(State()["screen"], "game") << name;
        Engine::Destroy(ads->gameObject());
        Step(2);
    }
}

