#include <gtest/gtest.h>

#include "BoardTestFixture.h"
#include "core/UserData.h"
#include "engine/ui/Text.h"
#include "puzzle_ui/CoinBalance.h"
#include "puzzle_ui/CoinController.h"
#include "content/prefabs/Prefabs.h"
#include "puzzle_ui/WordBoardGrid.h"

using namespace Pelloran;

namespace {

const char* kCoins = R"({"id":"coins","type":0,"letters":"CATR","rowCount":3,"colCount":3,"words":[
  {"word":"CAT","vertical":false,"rowIndex":0,"colIndex":0,"coinIndices":[0,2]},
  {"word":"CAR","vertical":true,"rowIndex":0,"colIndex":0,"coinIndices":[]}]})";

class CoinControllerTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        board = Content::BuildWordBoardGrid(area);
        board->Initialize();
        target = MakeRect("CoinBalance", canvas->transform(), {900, 1800}, {120, 80});
        coins = Content::BuildCoinController(canvas->transform());
        coins->animateTo = target;
        coins->OnBalanceShown.AddListener([this](int b) { shown.push_back(b); });
        Step();
    }
    std::vector<Engine::GameObject*> Flying() const {
        std::vector<Engine::GameObject*> out;
        for (auto& child : coins->transform()->children())
            if (!child->IsDestroyed()) out.push_back(child.get());
        return out;
    }
    WordBoardGrid* board = nullptr;
    Engine::RectTransform* target = nullptr;
    CoinController* coins = nullptr;
    std::vector<int> shown;
};

}  // namespace

TEST_F(CoinControllerTest, IsTheSceneCoinDisplay) {
    EXPECT_EQ(CoinController::Instance(), coins);
    EXPECT_EQ(CoinDisplay::Instance(), coins);
}

TEST_F(CoinControllerTest, CollectedCoinsFlyFromTheirCellsToTheBalanceOneAfterAnother) {
    gc->coinsMultiplier = 5;
    auto level = Level(kCoins);
    board->Setup(level);
    Step();
    const Engine::Vector2 fromC = board->CellAt(0, 0)->coinObject->rectTransform()->WorldRect().center();
    const int before = gc->Coins();
    board->ShowWord(Word(level, "CAT"));
    EXPECT_EQ(gc->Coins(), before + 10) << "credited at once; the flight only shows it";

    auto flying = Flying();
    ASSERT_EQ(flying.size(), 2u);
    EXPECT_EQ(coins->FlyingCount(), 2u);
    // Each coin starts on its marker.
    const Engine::Rect first = flying[0]->rectTransform()->WorldRect();
    EXPECT_NEAR(first.center().x, fromC.x, 0.5f);
    EXPECT_NEAR(first.center().y, fromC.y, 0.5f);

    SetFrameTime(0.01f);
    Step(30);
    EXPECT_TRUE(shown.empty()) << "nothing has landed yet";
    const Engine::Vector2 goal = target->WorldRect().center();
    const float d0 = (flying[0]->rectTransform()->WorldRect().center() - goal).Magnitude();
    const float d1 = (flying[1]->rectTransform()->WorldRect().center() - goal).Magnitude();
    EXPECT_LT(d0, (fromC - goal).Magnitude());
    EXPECT_GT(d1, 0.0f);
    Step(40);  // 0.7 s: both have landed (0.6 s flight, 0.08 s apart)
    EXPECT_EQ(shown, (std::vector<int>{before + 5, before + 10}));
    EXPECT_EQ(coins->DisplayedBalance(), before + 10);
    Step();
    EXPECT_TRUE(Flying().empty());
    EXPECT_EQ(coins->FlyingCount(), 0u);
}

TEST_F(CoinControllerTest, WithoutATargetTheBalanceShowsAtOnce) {
    coins->animateTo = nullptr;
    auto level = Level(kCoins);
    board->Setup(level);
    const int before = gc->Coins();
    board->ShowLetterForHint(Word(level, "CAT"), 2);
    EXPECT_EQ(shown, (std::vector<int>{before + 1}));
    EXPECT_TRUE(Flying().empty());
}

TEST_F(CoinControllerTest, HintedCoinsAreCreditedAlsoWithoutACoinDisplay) {
    Engine::Destroy(coins->gameObject());
    Step();
    ASSERT_EQ(CoinController::Instance(), nullptr);
    auto level = Level(kCoins);
    board->Setup(level);
    const int before = gc->Coins();
    board->ShowLetterForHint(Word(level, "CAT"), 0);
    EXPECT_EQ(gc->Coins(), before + 1);
    board->ShowWord(Word(level, "CAT"));
    EXPECT_EQ(gc->Coins(), before + 2);
}

TEST_F(CoinControllerTest, ADestroyedBoardMidFlightLeavesTheCoinsFlying) {
    auto level = Level(kCoins);
    board->Setup(level);
    const int before = gc->Coins();
    board->ShowWord(Word(level, "CAT"));
    Engine::Destroy(board->gameObject());
    SetFrameTime(0.01f);
    Step(80);
    EXPECT_EQ(shown.back(), before + 2);
    EXPECT_TRUE(Flying().empty());
}

TEST_F(CoinControllerTest, TheShownBalanceFollowsABalanceThatWentDownInBetween) {
    Engine::RectTransform* marker = MakeRect("Marker", canvas->transform(), {300, 900}, {76, 76});
    SetFrameTime(0.01f);
    // 100 → 110 lands in full.
    coins->AnimateCoins(100, 110, {marker, marker});
    Step(80);
    ASSERT_EQ(shown, (std::vector<int>{105, 110}));
    // Coins were spent (the balance is 60 now), then one more coin is collected.
    shown.clear();
    coins->AnimateCoins(60, 65, {marker});
    Step(80);
    EXPECT_EQ(shown, (std::vector<int>{65}));
    EXPECT_EQ(coins->DisplayedBalance(), 65);

    // Spending while coins are still in flight: the earlier coins land without showing their
    // balance, which is no longer the player's.
    shown.clear();
    coins->AnimateCoins(65, 75, {marker, marker});
    Step(10);
    coins->AnimateCoins(30, 35, {marker});
    Step(80);
    EXPECT_EQ(shown, (std::vector<int>{35}));
    EXPECT_EQ(coins->DisplayedBalance(), 35);

    // Awards that follow one another in flight still count up together.
    shown.clear();
    coins->AnimateCoins(35, 45, {marker, marker});
    Step(10);
    coins->AnimateCoins(45, 50, {marker});
    Step(80);
    EXPECT_EQ(shown, (std::vector<int>{40, 45, 50}));
}

// The top bar's balance: it shows the old balance while the coins fly and climbs as each lands,
// not the new balance before they leave the board.
TEST_F(CoinControllerTest, TheBalanceCountsUpAsTheCoinsLand) {
    auto* label = MakeRect("Balance", canvas->transform(), {880, 1780}, {200, 80})->gameObject()->AddComponent<Engine::Text>();
    auto* balance = label->gameObject()->AddComponent<CoinBalance>();
    balance->text = label;
    balance->coinDisplay = coins;
    Step();
    gc->coinsMultiplier = 5;
    auto level = Level(kCoins);
    board->Setup(level);
    Step();
    const int before = gc->Coins();
    EXPECT_EQ(label->text, std::to_string(before));

    board->ShowWord(Word(level, "CAT"));
    ASSERT_EQ(gc->Coins(), before + 10);
    SetFrameTime(0.01f);
    Step();
    EXPECT_EQ(label->text, std::to_string(before)) << "the coins have only just left";
    EXPECT_EQ(balance->Shown(), before);
    Step(62);  // 0.63 s: the first coin has landed, the second (0.08 s later) not yet
    EXPECT_EQ(label->text, std::to_string(before + 5));
    Step(10);
    EXPECT_EQ(label->text, std::to_string(before + 10));

    // Coins spent while others fly show at once: the balance shown is never above the real one.
    auto again = Level(kCoins);
    board->Setup(again);
    Step();
    board->ShowWord(Word(again, "CAT"));
    Step(5);
    Mivaro::UserData::Instance().currency.ConsumeVirtualCurrency(before + 15);
    Step();
    EXPECT_EQ(label->text, std::to_string(gc->Coins()));
    Step(80);
    EXPECT_EQ(label->text, std::to_string(gc->Coins())) << "the landing coins do not raise it again";
}

// A completed level's award is credited before its coins fly from the popup: the balance shown
// holds the old value until they land, and Next (SetCoinsText) shows the balance at once.
TEST_F(CoinControllerTest, AHeldBalanceWaitsForTheCoinsThatCarryIt) {
    auto* label = MakeRect("Balance", canvas->transform(), {880, 1780}, {200, 80})->gameObject()->AddComponent<Engine::Text>();
    auto* balance = label->gameObject()->AddComponent<CoinBalance>();
    balance->text = label;
    balance->coinDisplay = coins;
    Step();
    const int before = gc->Coins();
    gc->GiveCoins(10, false);
    coins->HoldBalance(before, before + 10);
    SetFrameTime(0.01f);
    Step(50);  // the popup's wait: nothing flies yet
    EXPECT_EQ(label->text, std::to_string(before));
    EXPECT_TRUE(coins->Holding());

    Engine::RectTransform* marker = MakeRect("Marker", canvas->transform(), {300, 900}, {76, 76});
    coins->AnimateCoins(before, before + 6, {marker, marker});
    Step(75);
    EXPECT_EQ(label->text, std::to_string(before + 6)) << "the first award has landed, the second not flown";
    EXPECT_TRUE(coins->Holding());
    coins->AnimateCoins(before + 6, before + 10, {marker});
    Step(75);
    EXPECT_EQ(label->text, std::to_string(before + 10));
    EXPECT_FALSE(coins->Holding());

    // Next pressed before the coins flew: the balance shows at once.
    gc->GiveCoins(5, false);
    coins->HoldBalance(before + 10, before + 15);
    Step();
    EXPECT_EQ(label->text, std::to_string(before + 10));
    coins->SetCoinsText(gc->Coins());
    Step();
    EXPECT_EQ(label->text, std::to_string(before + 15));
    EXPECT_FALSE(coins->Holding());
}
