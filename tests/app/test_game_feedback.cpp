#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "puzzle_ui/CoinController.h"
#include "puzzle_ui/SelectedLetters.h"
#include "puzzle_ui/WordBoard.h"
#include "support/StartedGame.h"
#include "ui_style/Contrast.h"

using namespace Engine;
using nlohmann::json;

namespace {

class GameFeedbackTest : public StartedGameTest {
protected:
    void WaitForWordList() {
        for (int i = 0; i < 600 && !Controller()->wordList().allWords(); ++i) Step();
        ASSERT_TRUE(Controller()->wordList().allWords().has_value());
    }
    // A word of the word list made of this level's letters that is not on its board, or "".
    std::string ExtraWord() const {
        const auto& level = *Controller()->CurrentActiveLevel()->levelData;
        std::string letters = level.Letters();
        for (char& c : letters) c = char(std::tolower(static_cast<unsigned char>(c)));
        std::sort(letters.begin(), letters.end());
        const auto& words = *Controller()->wordList().allWords();
        auto onBoard = [&](std::string w) {
            for (char& c : w) c = char(std::toupper(static_cast<unsigned char>(c)));
            for (const auto& b : level.Words())
                if (b.Word == w) return true;
            return false;
        };
        // Every arrangement of every choice of three or more letters.
        const size_t n = letters.size();
        for (uint32_t mask = 1; mask < (1u << n); ++mask) {
            std::string pick;
            for (size_t i = 0; i < n; ++i)
                if (mask & (1u << i)) pick += letters[i];
            if (pick.size() < 3) continue;
            do {
                if (words.Contains(pick) && !onBoard(pick)) return pick;
            } while (std::next_permutation(pick.begin(), pick.end()));
        }
        return "";
    }
    Pelloran::SelectedLetters* Strip() const { return FindObjectOfType<Pelloran::SelectedLetters>(); }
};

}  // namespace

// An extra word flies to the ★ counter in 0.25 s on a pill of its own, drawn over the wheel and the
// buttons (it used to fly under the wheel, white letters on white, and could not be seen).
TEST_F(GameFeedbackTest, AnExtraWordIsSeenFlyingToItsCounter) {
    Play();
    WaitForWordList();
    // The first level of area 1 that has one.
    std::string extra = ExtraWord();
    const auto& tasks = Pelloran::StageCache::GetOrLoad(1);
    for (size_t t = 0; t < tasks.size() && extra.empty(); ++t)
        for (size_t i = 0; i < tasks[t].task->LevelDatas.size() && extra.empty(); ++i) {
            Controller()->StartLevel(tasks[t].task, int(i));
            Step(30);
            extra = ExtraWord();
        }
    ASSERT_FALSE(extra.empty()) << "no level of area 1 has an extra word";
    // The task colour as the strip's pill shows it (deepened for white letters where needed).
    const Color task = Style::LetterFill(Controller()->CurrentActiveLevel()->categoryInfo->color);
    TypeWord(extra);
    Step(5);  // about 0.1 s into the flight
    ASSERT_EQ(State()["extraWords"], 1);
    const std::vector<GameObject*> copies = Strip()->TextCopies();
    ASSERT_EQ(copies.size(), 1u);
    GameObject* copy = copies[0];
    // Over everything of the game screen: under the coin flights' own canvas, which sorts above
    // the screens and popups.
    auto* flights = Pelloran::CoinController::Instance();
    ASSERT_NE(flights, nullptr);
    EXPECT_TRUE(copy->transform()->IsChildOf(flights->transform()));
    EXPECT_GT(flights->GetComponent<Canvas>()->sortingOrder, 0);
    // Seen: its pill in the task colour, mostly opaque still, the letters white on it.
    auto* pill = copy->GetComponent<Image>();
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(pill->color, task.WithAlpha(1));
    EXPECT_GT(CanvasGroup::InheritedAlpha(copy), 0.5f);
    auto* letters = copy->GetComponentInChildren<Text>();
    ASSERT_NE(letters, nullptr);
    std::string upper = extra;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(letters->text, upper);
    // On its way: between the strip and the counter.
    Vector2 counter;
    ASSERT_TRUE(App::FindButtonCentre("ExtraWordsButton", counter));
    const Vector3 at = copy->transform()->position();
    const Rect strip = Strip()->container->rectTransform()->WorldRect();
    const Vector2 to{counter.x, UISystem::CanvasSize().y - counter.y};
    EXPECT_LT(Vector2::Distance({at.x, at.y}, to), Vector2::Distance(strip.center(), to));
    EXPECT_GT(Vector2::Distance({at.x, at.y}, to), 1.0f);
    Step(15);
    EXPECT_TRUE(Strip()->TextCopies().empty()) << "gone once it arrived";
}

// A full board celebrates in the half second before the level-complete popup, and is done before
// the popup opens.
TEST_F(GameFeedbackTest, TheCelebrationEndsBeforeTheLevelCompletePopupOpens) {
    Play();
    const auto& level = *Controller()->CurrentActiveLevel()->levelData;
    auto* board = dynamic_cast<Pelloran::WordBoard*>(Controller()->BoardFor(level));
    ASSERT_NE(board, nullptr);
    const auto& words = level.Words();
    for (size_t i = 0; i + 1 < words.size(); ++i) TypeWord(words[i].Word);
    Step(60);
    ASSERT_FALSE(board->IsCelebrating());
    TypeWord(words.back().Word);
    bool celebrated = false;
    int frames = 0;
    while (State()["popups"].empty() && frames < 120) {
        celebrated = celebrated || board->IsCelebrating();
        Step();
        ++frames;
    }
    ASSERT_EQ(State()["popups"], json::array({"level_complete"}));
    EXPECT_TRUE(celebrated);
    EXPECT_FALSE(board->IsCelebrating()) << "still celebrating under the popup";
    EXPECT_NEAR(frames / 60.0f, Pelloran::GameController::POPUP_DELAY, 0.05f) << "the popup keeps its time";
}
