#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/prefabs/Prefabs.h"
#include "engine/Accessibility.h"
#include "puzzle_ui/SelectedLetters.h"
#include "screens/UIAnimation.h"
#include "support/UITest.h"
#include "ui_style/Style.h"

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using Pelloran::SelectedLetters;

namespace {

bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
           std::abs(a.a - b.a) < 1e-4f;
}

class StripTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas();
        strip = Content::BuildSelectedLetters(canvas->transform());
        strip->gameObject()->rectTransform()->anchoredPosition = {0, 300};
        Step();
    }
    GameObject* Box() const { return strip->container.Get(); }
    float X() const { return Box()->rectTransform()->anchoredPosition.x; }
    float TextAlpha() const { return strip->selectedLettersText->color.a; }
    float BackgroundAlpha() const { return strip->backgroundImage->color.a; }
    GameObject* Copy() const {
        for (auto& child : strip->transform()->children())
            if (child->name == "SelectedLettersTextCopy" && !child->IsDestroyed()) return child.get();
        return nullptr;
    }
    Vector2 World(const GameObject* g) const {
        const auto p = g->transform()->position();
        return {p.x, p.y};
    }

    Engine::Canvas* canvas = nullptr;
    SelectedLetters* strip = nullptr;
    const Color task = Color::Hex("#16A085");
};

}  // namespace

TEST_F(StripTest, TheSelectionShowsOnAPillInTheTaskColour) {
    EXPECT_FALSE(Box()->activeSelf());  // nothing selected yet
    strip->SetSelectedLetters("WORD", task);
    EXPECT_TRUE(Box()->activeSelf());
    EXPECT_EQ(strip->selectedLettersText->text, "WORD");
    EXPECT_EQ(strip->backgroundImage->color, task);
    EXPECT_FLOAT_EQ(strip->ContainerAlpha(), 1);
    EXPECT_FLOAT_EQ(TextAlpha(), 1);
    EXPECT_FLOAT_EQ(Box()->rectTransform()->size().y, 120);
    EXPECT_GE(Box()->rectTransform()->size().x, 120);
    EXPECT_FLOAT_EQ(strip->selectedLettersText->fontSize, 72);

    // A selection taken back to nothing leaves no empty pill.
    strip->SetSelectedLetters("", task);
    EXPECT_FALSE(Box()->activeSelf());
}

TEST_F(StripTest, WrongShakesLeftRightThenFadesAndEndsAtRest) {
    SetFrameTime(0.05f);
    strip->SetSelectedLetters("xyz", task);
    strip->SetWrong();
    struct Frame {
        float x, alpha;
    };
    const Frame frames[] = {
        {-10, 1}, {10, 1}, {-10, 1}, {10, 1}, {0, 1},  // a move every 0.05 s
        {0, 0.8f}, {0, 0.6f}, {0, 0.4f}, {0, 0.2f}, {0, 0},  // then the fade over 0.25 s
    };
    int step = 0;
    for (const Frame& f : frames) {
        Step();
        ++step;
        EXPECT_NEAR(X(), f.x, 1e-3f) << "after " << step << " frames";
        EXPECT_NEAR(strip->ContainerAlpha(), f.alpha, 1e-3f) << "after " << step << " frames";
    }
    Step(20);
    EXPECT_NEAR(X(), 0, 1e-4f);
    EXPECT_FLOAT_EQ(strip->ContainerAlpha(), 0);
    EXPECT_TRUE(Box()->GetComponents<Pelloran::UIAnimation>().empty());  // each move cleans up after itself
}

// A wrong word: the pill turns the error colour with the first move and holds it while it shakes
// and fades; once faded it is the task colour again, and the next selection shows in it.
TEST_F(StripTest, WrongTurnsThePillTheErrorColourWhileItShakesAndBackAfter) {
    SetFrameTime(0.05f);
    strip->SetSelectedLetters("xyz", task);
    strip->SetWrong();
    const Color wrong = Style::Palette::WRONG;
    ASSERT_NE(wrong, task);
    EXPECT_NE(wrong, (Color{1, 0, 0, 1})) << "from the palette, not pure red";
    for (int frame = 1; frame <= 9; ++frame) {  // five moves, then the fade, 0.05 s a frame
        Step();
        EXPECT_TRUE(Near(strip->backgroundImage->color, wrong)) << "frame " << frame;
    }
    Step(3);
    EXPECT_FLOAT_EQ(strip->ContainerAlpha(), 0);
    EXPECT_EQ(strip->backgroundImage->color, task) << "faded out, back in the task colour";
    strip->SetSelectedLetters("x", task);
    EXPECT_EQ(strip->backgroundImage->color, task);

    // Cut short by the next selection mid-shake: the new selection shows in its task colour.
    strip->SetWrong();
    Step(2);
    ASSERT_TRUE(Near(strip->backgroundImage->color, wrong));
    const Color other = Color::Hex("#8E44AD");
    strip->SetSelectedLetters("xy", other);
    Step(20);
    EXPECT_EQ(strip->backgroundImage->color, other);
    EXPECT_FLOAT_EQ(strip->ContainerAlpha(), 1);
}

TEST_F(StripTest, AlreadyFoundFadesTheStripAndItStaysFaded) {
    strip->SetSelectedLetters("tea", task);
    strip->SetAlreadyFound();
    Step(15);  // a quarter second at 60 frames a second
    EXPECT_FLOAT_EQ(strip->ContainerAlpha(), 0);
    EXPECT_EQ(strip->selectedLettersText->text, "tea");
    Step(30);
    EXPECT_FLOAT_EQ(strip->ContainerAlpha(), 0);
}

TEST_F(StripTest, AStripWithoutItsOwnCanvasGroupStillStaysFaded) {
    Engine::Destroy(Box()->GetComponent<Engine::CanvasGroup>());
    Step();
    ASSERT_EQ(Box()->GetComponent<Engine::CanvasGroup>(), nullptr);
    strip->SetSelectedLetters("tea", task);
    strip->SetAlreadyFound();
    Step(40);
    EXPECT_FLOAT_EQ(strip->ContainerAlpha(), 0);
    EXPECT_FLOAT_EQ(Engine::CanvasGroup::InheritedAlpha(strip->selectedLettersText->gameObject()), 0);
}

TEST_F(StripTest, CorrectLiftsAFadingCopyOfTheLetters) {
    SetFrameTime(0.125f);
    strip->SetSelectedLetters("cat", task);
    const Vector2 textCentre = strip->selectedLettersText->rectTransform()->TransformPoint(
        strip->selectedLettersText->rectTransform()->rect().center());
    strip->SetCorrect();
    EXPECT_FLOAT_EQ(TextAlpha(), 0);  // the strip's own letters give way to the copy
    GameObject* copy = Copy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Engine::Text>()->text, "cat");
    EXPECT_LT(Vector2::Distance(World(copy), textCentre), 1e-3f);

    Step();  // half way: ease-out has done 87.5 %
    EXPECT_NEAR(World(copy).y - textCentre.y, 87.5f, 1e-2f);
    EXPECT_NEAR(World(copy).x, textCentre.x, 1e-3f);
    EXPECT_NEAR(copy->GetComponent<Engine::Text>()->color.a, 0.125f, 1e-3f);
    EXPECT_NEAR(BackgroundAlpha(), 0.5f, 1e-3f);  // linear

    Step();
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 0);
    EXPECT_EQ(Copy(), nullptr);  // discarded once its animations ended
    EXPECT_EQ(strip->ActiveTextCopies(), 0);
}

TEST_F(StripTest, ExtraWordLettersFlyToTheCounterAndShrink) {
    SetFrameTime(0.125f);
    GameObject* counter = GameObject::CreateUI("ExtraWords", canvas->transform());
    auto* crt = counter->rectTransform();
    crt->anchorMin = crt->anchorMax = {1, 1};
    crt->anchoredPosition = {-120, -260};
    crt->sizeDelta = {120, 120};
    const Vector2 target = World(counter);

    strip->SetSelectedLetters("bonus", task);
    strip->SetExtraWord(crt);
    GameObject* copy = Copy();
    ASSERT_NE(copy, nullptr);
    const Vector2 start = World(copy);
    EXPECT_FLOAT_EQ(TextAlpha(), 0);
    // The letters fly on a pill of the strip's look, so they read over the white wheel too.
    auto* pill = copy->GetComponent<Engine::Image>();
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(pill->color, task);
    auto* letters = copy->GetComponentInChildren<Engine::Text>();
    ASSERT_NE(letters, nullptr);
    EXPECT_EQ(letters->text, "bonus");
    EXPECT_FLOAT_EQ(letters->color.a, 1);
    EXPECT_EQ(copy->rectTransform()->size(), Box()->rectTransform()->size());

    Step();  // half way: moves ease out (87.5 %), scale and fade ease in (12.5 %)
    const Vector2 expected = start + (target - start) * 0.875f;
    EXPECT_LT(Vector2::Distance(World(copy), expected), 1e-2f);
    EXPECT_NEAR(copy->transform()->localScale().x, 1 - 0.8f * 0.125f, 1e-4f);
    EXPECT_NEAR(copy->transform()->localScale().y, 1 - 0.8f * 0.125f, 1e-4f);
    EXPECT_NEAR(copy->GetComponent<Engine::CanvasGroup>()->alpha, 1 - 0.125f, 1e-4f);  // pill and letters fade together
    EXPECT_NEAR(BackgroundAlpha(), 0.5f, 1e-3f);

    Step();
    EXPECT_EQ(Copy(), nullptr);
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 0);

    // Without a target the letters shrink and fade where they are.
    strip->SetSelectedLetters("bonus", task);
    strip->SetExtraWord(nullptr);
    ASSERT_NE(Copy(), nullptr);
    Step(2);
    EXPECT_EQ(Copy(), nullptr);
}

TEST_F(StripTest, ANewSelectionCutsAVerdictShort) {
    strip->SetSelectedLetters("abc", task);
    strip->SetWrong();
    Step(4);
    ASSERT_NE(X(), 0);
    strip->SetSelectedLetters("abcd", task);
    EXPECT_FLOAT_EQ(X(), 0);
    Step(60);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_FLOAT_EQ(strip->ContainerAlpha(), 1);  // the fade of the old verdict never comes

    strip->SetCorrect();
    Step(3);
    const Color other = Color::Hex("#C0392B");
    strip->SetSelectedLetters("x", other);
    EXPECT_EQ(strip->backgroundImage->color, other);
    EXPECT_FLOAT_EQ(TextAlpha(), 1);
    Step(30);
    EXPECT_EQ(strip->backgroundImage->color, other);  // the old fade stopped
    EXPECT_EQ(Copy(), nullptr);                       // the old copy still ran out and went
}

// A wrong word is told by more than its colour: a cross after its letters; with reduced motion
// the pill holds still in the error colour for as long as the shake, then fades as usual.
TEST_F(StripTest, AWrongWordGetsACrossAndWithReducedMotionHoldsStill) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "motion");
        Engine::Accessibility::SetReducedMotion(reduced);
        SetFrameTime(0.05f);
        strip->SetSelectedLetters("xyz", task);
        const float width = Box()->rectTransform()->size().x;
        strip->SetWrong();
        EXPECT_EQ(strip->selectedLettersText->text, std::string("xyz") + Pelloran::SelectedLetters::WRONG_MARK);
        EXPECT_GT(Box()->rectTransform()->size().x, width) << "the pill holds the cross too";
        float farthest = 0;
        for (int frame = 1; frame <= 5; ++frame) {
            Step();
            farthest = std::max(farthest, std::fabs(X()));
            EXPECT_TRUE(Near(strip->backgroundImage->color, Style::Palette::WRONG)) << "frame " << frame;
            EXPECT_FLOAT_EQ(strip->ContainerAlpha(), 1) << "frame " << frame;
        }
        if (reduced) EXPECT_EQ(farthest, 0.0f) << "no shake";
        else EXPECT_GT(farthest, 5.0f) << "it shakes";
        Step(8);
        EXPECT_FLOAT_EQ(strip->ContainerAlpha(), 0) << "faded out on time";
    }
    Engine::Accessibility::SetReducedMotion(false);
}
