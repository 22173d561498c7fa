/*
 * Opens the level-complete popup from a saved stage position and follows the animation after
 * opening and the island steps after closing. Put has to come before Open, because showing the
 * popup reads the saved position and moves it on. Open runs no frames itself, so Seconds measures
 * from the moment of showing: the points count up, the bar fills, the coins fly, and Next cuts
 * this short. After the close, a follow-up whose hooks write to a shared list shows which steps
 * ran and in what order. Further tests cover the reward popup and the title's line breaks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/popups/Popups.h"
#include "content/prefabs/Prefabs.h"
#include "core/StringManager.h"
#include "core/UserData.h"
#include "puzzle/LevelCompleteInput.h"
#include "puzzle/StageCache.h"
#include "puzzle_ui/CoinController.h"
#include "support/LevelBuilder.h"
#include "support/ShippedUITest.h"

using Mivaro::StringManager;
using Pelloran::LevelCompletePopup;
using Pelloran::StagePosition;

namespace {

constexpr float FRAME = 0.05f;

// The popup as the game's template builds it, over a canvas with the coin display, on the shipped
// string table and stage catalogue (area 1 has six tasks), with a recording island follow-up.
class LevelCompletePopupTest : public ShippedUITest {
protected:
    LevelCompletePopupTest() : ShippedUITest("wi_complete") {}
    void SetUp() override {
        ShippedUITest::SetUp();
        SetFrameTime(FRAME);
        // The catalogue is cached outside the fixture, so it is dropped before and after each test
        // and no test sees what another loaded.
        Pelloran::StageCache::Clear();
        balance = MakeRect("Balance", canvas->transform(), {900, 1800}, {100, 100});
        coins = Content::BuildCoinController(canvas->transform());
        coins->animateTo = balance;
        popup = Content::BuildLevelCompletePopup(canvas->transform());
        // The hooks record their names; clearTask also calls done at once, which lets the steps
        // after it run without waiting for an island animation.
        auto* f = Engine::GameObject::Create("FollowUp")->AddComponent<Pelloran::StageClearFollowUp>();
        f->enableBlocker = [this] { followUp.push_back("blocker on"); };
        f->disableBlocker = [this] { followUp.push_back("blocker off"); };
        f->clearTask = [this](int task, Engine::Action<> done) {
            followUp.push_back("clear task " + std::to_string(task));
            done();
        };
        f->showInterstitial = [this] { followUp.push_back("interstitial"); };
        f->showReviewConfirm = [this] { followUp.push_back("review"); };
        popup->followUp = f;
        Step();
    }
    void TearDown() override {
        Pelloran::StageCache::Clear();
        ShippedUITest::TearDown();
    }

    static void Put(StagePosition p) { Support::SetPosition(p.areaId, p.task, p.stageIndex); }
    // A finished level of a task of `stages` stages.
    static Pelloran::LevelCompleteInput Input(int stages, int points = 100, int awarded = 12) {
        Pelloran::LevelCompleteInput in;
        in.level = Support::PlayableLevel(Support::ListLevel(R"({"word":"tea"})"), Engine::Color::Hex("#8E44AD"));
        // The popup's stage count comes from these lists, so both are filled to the same length
        // with copies of one level; Input(10) gives the 10 in "3 / 10".
        for (int i = 0; i < stages; ++i) {
            in.level.categoryInfo->levelFiles.push_back("Levels/l" + std::to_string(i));
            in.level.categoryInfo->LevelDatas.push_back(in.level.levelData);
        }
        in.currentGamePoints = points;
        in.awardedGamePoints = awarded;
        return in;
    }
    void Open(const Pelloran::LevelCompleteInput& in) {
        popup->Show(in.ToPopupData(), [this](bool cancelled, const Quarnell::PopupData& out) {
            closedCancelled = cancelled;
            closedWith = out.size() == 1 && std::any_cast<std::string>(&out[0]) ? *std::any_cast<std::string>(&out[0]) : "";
        });
    }
    // Rounded, because a float division need not land on a whole number and cutting it off could
    // lose a frame.
    void Seconds(float s) { Step(int(std::lround(s / FRAME))); }
    float Slider() const { return popup->categoryProgressSlider->value(); }
    std::string Points() const { return popup->gamePointsText->text; }
    static bool Shown(Engine::Component* c) { return c->gameObject()->activeInHierarchy(); }

    Engine::RectTransform* balance = nullptr;
    Pelloran::CoinController* coins = nullptr;
    LevelCompletePopup* popup = nullptr;
    std::vector<std::string> followUp;
    bool closedCancelled = true;
    std::string closedWith;
};

}  // namespace

TEST_F(LevelCompletePopupTest, TheThirdStageOfTenMovesOnAndSaysSo) {
    // Index 2 is shown to the player as stage 3, and the saved position moves on to index 3 as
    // soon as the popup opens.
    Put({1, 2, 2});
    Open(Input(10));
    EXPECT_EQ(Pelloran::StageProgress::Current(), (StagePosition{1, 2, 3}));
    const std::string label = StringManager::GetTaskName(1, 2) + "3";
    ASSERT_NE(StringManager::GetTaskName(1, 2), "task_1_2");
    EXPECT_EQ(popup->packNameText->text, StringManager::GetAreaName(1));
    // The title as the format reads (a long one is laid out on two lines at the space).
    std::string title = popup->levelText->text;
    std::replace(title.begin(), title.end(), '\n', ' ');
    EXPECT_EQ(title, StringManager::Format(StringManager::Find("ui_stage_clear"), label));
    EXPECT_EQ(popup->categoryText->text, label + " 3 / 10");
    EXPECT_EQ(popup->nextLevelButtonText->text, StringManager::Find("ui_next"));
    EXPECT_EQ(Points(), "100");
    // Both slider values lie on a line from 0.095 for no stage to 1 for all ten: 0.095 + 0.905 *
    // 0.2 = 0.276 before this stage counts and 0.095 + 0.905 * 0.3 = 0.3665 after it.
    EXPECT_NEAR(Slider(), 0.276f, 1e-5f);
    EXPECT_EQ(popup->categoryProgressBar->color, Engine::Color::Hex("#8E44AD")) << "the bar in the task colour";
    EXPECT_TRUE(Shown(popup->categoryText.Get()));
    EXPECT_TRUE(Shown(popup->categoryProgressSlider.Get()));
    Seconds(2);
    EXPECT_NEAR(Slider(), 0.3665f, 1e-5f);
    EXPECT_EQ(Points(), "112");
}

TEST_F(LevelCompletePopupTest, PointsCountUpThenTheBarFillsThenTheCoinsFly) {
    Put({1, 0, 5});
    auto in = Input(6, 100, 21);
    // The two awards chain: the task's prize takes the balance from 10 to 14 and the extra words
    // from 14 to 17, so the last target is the final balance.
    in.categoryCoinsAwarded = 4;
    in.categoryCoinsAmountFrom = 10;
    in.categoryCoinsAmountTo = 14;
    in.extraWordsCoinsAwarded = 3;
    in.extraWordsCoinsAmountFrom = 14;
    in.extraWordsCoinsAmountTo = 17;
    // Counted from here, the wait lasts to 0.6 s, the points to 1.1 s, the bar to 1.6 s, and half
    // a second more follows. The samples fall at 0.55, 0.85, 1.15, 1.35, 1.65 and 2.15 s: halfway
    // through a phase or one frame to the side of a boundary.
    Open(in);
    EXPECT_TRUE(Shown(popup->extraWordsText.Get()));
    EXPECT_EQ(popup->extraWordsText->text, "+ 3 Extra Words");
    const float from = LevelCompletePopup::ProgressValue(5, 6);
    // The popup's zoom (0.35 s) and a quarter second: nothing moves yet.
    Seconds(0.55f);
    EXPECT_EQ(Points(), "100");
    EXPECT_NEAR(Slider(), from, 1e-5f);
    // Half the points phase: lerp(1, 21, 0.5) = 11.
    Seconds(0.3f);
    EXPECT_EQ(Points(), "111");
    EXPECT_NEAR(Slider(), from, 1e-5f) << "the bar waits for the points";
    Seconds(0.3f);
    EXPECT_EQ(Points(), "121");
    // Half the progress phase.
    Seconds(0.2f);
    EXPECT_NEAR(Slider(), (from + 1.0f) / 2, 0.02f);
    EXPECT_EQ(coins->FlyingCount(), 0u);
    Seconds(0.3f);
    EXPECT_NEAR(Slider(), 1.0f, 1e-5f) << "the task's last stage fills the bar";
    EXPECT_EQ(coins->FlyingCount(), 4u) << "one coin per coin of the task's prize";
    EXPECT_FALSE(Shown(popup->categoryCoinPrizeIcon.Get()));
    // The extra-words coins leave half a second after the prize's coins, so their marker is still
    // there now and gone at the next sample.
    EXPECT_TRUE(Shown(popup->extraWordsCoinMarker.Get()));
    Seconds(0.5f);
    EXPECT_FALSE(Shown(popup->extraWordsCoinMarker.Get()));
    EXPECT_TRUE(popup->Animating() == false);
    Seconds(2);
    EXPECT_EQ(coins->FlyingCount(), 0u);
    EXPECT_EQ(coins->DisplayedBalance(), 17) << "the balance ends at the last award's";
}

TEST_F(LevelCompletePopupTest, WithoutExtraWordsOrPrizeTheirCoinsStayAndTheTimingHolds) {
    Put({1, 0, 0});
    Open(Input(6));
    EXPECT_FALSE(Shown(popup->extraWordsText.Get())) << "no extra-words line without extra words";
    // At 1.65 s the bar has been full for about one frame; the wait ends at about 2.1 s, even when
    // no coins are due.
    Seconds(1.65f);
    EXPECT_TRUE(popup->Animating()) << "the half-second wait after the bar still runs";
    Seconds(0.5f);
    EXPECT_FALSE(popup->Animating());
    EXPECT_TRUE(Shown(popup->categoryCoinPrizeIcon.Get()));
    // The marker itself stays on (nothing flew from it); it is drawn only with its line.
    EXPECT_TRUE(popup->extraWordsCoinMarker->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(popup->extraWordsCoinMarker.Get()));
    EXPECT_EQ(coins->FlyingCount(), 0u);
}

TEST_F(LevelCompletePopupTest, NextStopsTheAnimationWhereItIsAndClosesWithPlayNext) {
    Put({1, 0, 5});
    auto in = Input(6, 100, 21);
    in.categoryCoinsAwarded = 4;
    Open(in);
    Seconds(0.85f);
    ASSERT_EQ(Points(), "111");
    popup->OnPlayNextClicked();
    EXPECT_FALSE(closedCancelled);
    EXPECT_EQ(closedWith, "play_next");
    EXPECT_FALSE(popup->Animating());
    // Three seconds outlast the whole animation, prize coins included, so values that have not
    // moved by then were stopped.
    Seconds(3);
    EXPECT_EQ(Points(), "111") << "the texts keep their values";
    EXPECT_EQ(coins->FlyingCount(), 0u) << "no coins fly after Next";
}

TEST_F(LevelCompletePopupTest, TheLastStageOfATaskHandsTheTaskToTheIslandOnClosing) {
    Put({1, 2, 9});
    Open(Input(10));
    // Index 9 is the last of ten, so the position carries over to stage 0 of the next task while
    // the popup is still open. The island is later told to clear task 2, the one just finished,
    // not the new task 3.
    EXPECT_EQ(Pelloran::StageProgress::Current(), (StagePosition{1, 3, 0}));
    ASSERT_TRUE(popup->clearData().has_value());
    EXPECT_TRUE(popup->clearData()->IsClearTask);
    Seconds(2);
    EXPECT_NEAR(Slider(), 1.0f, 1e-5f);
    EXPECT_EQ(followUp, std::vector<std::string>{}) << "nothing on the island while the popup is open";
    popup->OnPlayNextClicked();
    EXPECT_EQ(followUp, std::vector<std::string>{"blocker on"});
    // The steps wait one second behind the blocker; the samples at 0.95 s and 1.05 s take both
    // sides of it.
    Seconds(0.95f);
    EXPECT_EQ(followUp, std::vector<std::string>{"blocker on"});
    Seconds(0.1f);
    EXPECT_EQ(followUp, (std::vector<std::string>{"blocker on", "clear task 2", "blocker off", "interstitial"}));
    EXPECT_FALSE(popup->clearData().has_value()) << "a second close does nothing";
}

TEST_F(LevelCompletePopupTest, TheFifthTaskOfArea1EndsWithTheReviewRequest) {
    // Task index 4 is the fifth task and stage index 5 its sixth and last stage. The review
    // request takes the place of the interstitial.
    Put({1, 4, 5});
    Open(Input(6));
    popup->OnPlayNextClicked();
    Seconds(1.1f);
    EXPECT_EQ(followUp, (std::vector<std::string>{"blocker on", "clear task 4", "blocker off", "review"}));
}

TEST_F(LevelCompletePopupTest, APlainStageHasNoIslandStepsButItsEveryThirdInterstitial) {
    Put({1, 0, 2});
    Open(Input(6));
    popup->OnPlayNextClicked();
    Seconds(1.5f);
    EXPECT_EQ(followUp, std::vector<std::string>{"interstitial"}) << "stage index 2 with the default interval 3";
    followUp.clear();
    // Needs no new Put: the first opening moved the position from index 2 to index 3, and this one
    // starts there.
    Open(Input(6));
    popup->OnPlayNextClicked();
    Seconds(1.5f);
    EXPECT_EQ(followUp, std::vector<std::string>{}) << "stage index 3";
}

TEST_F(LevelCompletePopupTest, AWronglyBuiltArrayMovesNothing) {
    Put({1, 0, 1});
    auto data = Input(6).ToPopupData();
    // Drops the eleventh value. The popup has to refuse the data before it touches the saved
    // position, or a stage would be skipped.
    data.pop_back();
    popup->Show(data, nullptr);
    EXPECT_EQ(Pelloran::StageProgress::Current(), (StagePosition{1, 0, 1}));
    EXPECT_FALSE(popup->clearData().has_value());
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(logs.back().find("needs 11 values, got 10"), std::string::npos) << logs.back();
}

TEST_F(LevelCompletePopupTest, RewardPopupShowsTheCoinsAndFliesThemOnClaiming) {
    auto* reward = Content::BuildRewardAdGrantedPopup(canvas->transform());
    Step();
    reward->Show({std::any(int32_t(25)), std::any(int32_t(100)), std::any(int32_t(125))}, nullptr);
    EXPECT_EQ(reward->coinsRewardedText->text, "x 25");
    EXPECT_EQ(reward->coinsRewarded, 25);
    EXPECT_EQ(reward->animateFromCoins, 100);
    EXPECT_EQ(reward->animateToCoins, 125);
    EXPECT_TRUE(reward->coinMarker->gameObject()->activeSelf());
    Seconds(0.5f);
    reward->OnClaimButtonClicked();
    EXPECT_FALSE(reward->coinMarker->gameObject()->activeSelf()) << "closing hides the marker";
    // The number of flying coins is the popup's own constant; the award of 25 shows in the
    // balance, 100 + 25 = 125.
    EXPECT_EQ(coins->FlyingCount(), size_t(Pelloran::RewardAdGrantedPopup::FLYING_COINS));
    Seconds(2);
    EXPECT_EQ(coins->DisplayedBalance(), 125);
}

TEST_F(LevelCompletePopupTest, AStageIndexAtTheLargestIntEndsTheTaskAndSaysWhereItWas) {
    // A save written by hand: the index counts as past the task's end.
    Put({1, 0, 2147483647});
    Open(Input(6));
    EXPECT_EQ(Pelloran::StageProgress::Current(), (StagePosition{1, 1, 0}));
    // The index plus one does not fit a 32-bit int, so the stage number shown needs a wider type.
    // The count is printed as it is, past the 6, while the bar stops at full.
    EXPECT_EQ(popup->categoryText->text, StringManager::GetTaskName(1, 0) + "2147483648 2147483648 / 6");
    EXPECT_NEAR(Slider(), 1.0f, 1e-5f);
}

// The title never breaks inside a word: for every task's name (at its first and a two-digit
// stage), the clear words and the name each sit whole on one line of the title as laid out.
TEST_F(LevelCompletePopupTest, TheTitleBreaksBetweenTheNameAndTheClearWordsNeverInsideAWord) {
    Engine::Text* title = popup->levelText.Get();
    ASSERT_NE(title, nullptr);
    const std::string format = StringManager::Find("ui_stage_clear");
    const size_t at = format.find("{0}");
    ASSERT_NE(at, std::string::npos);
    // The 3 is the length of "{0}". Leading spaces are dropped because the title may break there,
    // and then no line would hold them together with the words.
    std::string words = format.substr(at + 3);
    while (!words.empty() && words.front() == ' ') words.erase(0, 1);
    const float width = title->rectTransform()->rect().width;
    const float size = title->fontSize;
    int broken = 0;
    for (int area = 1; area <= 4; ++area)
        for (size_t task = 0; task < Pelloran::StageCache::GetOrLoad(area).size(); ++task)
            for (int stage : {1, 12}) {
                // Each title starts from the original size, so a size changed for one name cannot
                // carry over to the next.
                title->fontSize = size;
                const std::string label = StringManager::GetTaskName(area, int(task)) + std::to_string(stage);
                Pelloran::SetStageClearTitle(title, format, label);
                std::vector<std::string> lines;
                for (const Engine::Text::Line& l : title->LayoutLines(width)) lines.push_back(title->text.substr(l.begin, l.end - l.begin));
                // A part split by a line break is found in no single line, so finding it proves
                // that it is whole.
                auto whole = [&](const std::string& part) {
                    return std::any_of(lines.begin(), lines.end(),
                                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
                };
                EXPECT_TRUE(whole(words)) << label << ": " << title->text;
                EXPECT_TRUE(whole(label)) << label << ": " << title->text;
                // Adds one for each title on more than one line; the check at the end uses the
                // count to show that long names were met.
                broken += lines.size() > 1;
            }
    title->fontSize = size;
    // A name that fits leaves the title on one line, as the format reads.
    Pelloran::SetStageClearTitle(title, format, "A1");
    EXPECT_EQ(title->text, StringManager::Format(format, "A1"));
    EXPECT_EQ(title->LayoutLines(width).size(), 1u);
    EXPECT_GT(broken, 0) << "no task's title needs two lines: the case this holds is not reached";
}
