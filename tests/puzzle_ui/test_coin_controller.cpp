#include <gtest/gtest.h>

#include "BoardTestFixture.h"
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
