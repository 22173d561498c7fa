/*
 * Checks a text that counts from one integer to another over game time, and how it formats the
 * numbers. Each test makes a fresh counter, gives it a start value and usually a target, then
 * compares the written text with the counter's own current value. The two can differ: setting the
 * start writes nothing, and with no duration the target is written while the current value stays
 * behind.
 */
#include <optional>
#include <string>
#include <vector>

#include "DialogsFixture.h"
#include "dialogs/CountUpText.h"

using namespace Engine;
using namespace Mivaro;

namespace {

class CountUpTextTest : public DialogsTest {
protected:
    // The text starts as "unchanged", so a test can tell no write from a write of the start value.
    // Each call points the text member at the newest counter's text.
    CountUpText* Make(float duration = 0.5f) {
        GameObject* g = GameObject::CreateUI("Count");
        text = g->AddComponent<Text>();
        text->text = "unchanged";
        auto* c = g->AddComponent<CountUpText>();
        c->SetAnimationDuration(duration);
        return c;
    }
    Text* text = nullptr;
};

TEST_F(CountUpTextTest, FormatsNumbersWithSeparatorsAndFormats) {
    struct Case {
        bool separator;
        std::optional<std::string> format;
        int value;
        std::string shown;
    };
    // The lowest int is written as a subtraction because 2147483648 does not fit an int literal;
    // it also has no positive int counterpart, which a formatter that negates must allow for. In
    // "{{{0}}}" the doubled braces stand for literal ones around the number, giving "{3}".
    const std::vector<Case> cases = {
        {false, std::nullopt, 1234567, "1234567"},
        {true, std::nullopt, 1234567, "1,234,567"},
        {true, std::nullopt, 999, "999"},
        {true, std::nullopt, 1000, "1,000"},
        {true, std::nullopt, 0, "0"},
        {true, std::nullopt, -1234, "-1,234"},
        {true, std::nullopt, -2147483647 - 1, "-2,147,483,648"},
        {false, "x{0}", 5, "x5"},
        {true, "{0} coins", 12000, "12,000 coins"},
        {false, "", 7, "7"},
        {false, "{{{0}}}", 3, "{3}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // A duration of 0 writes the target at once, so no frames are needed between the call and
        // the check.
        CountUpText* count = Make(0);
        count->ThousandSeparator = c.separator;
        count->Initialize(0, c.format);
        count->UpdateTextWithAnimation(c.value);
        EXPECT_EQ(text->text, c.shown);
        EXPECT_EQ(count->Format(c.value), c.shown);
    }
}

TEST_F(CountUpTextTest, InitializeSetsTheStartWithoutWriting) {
    CountUpText* count = Make();
    count->Initialize(40, std::nullopt);
    EXPECT_EQ(count->Current(), 40);
    EXPECT_EQ(text->text, "unchanged");
}

TEST_F(CountUpTextTest, CountsAlongTheDurationOnGameTime) {
    CountUpText* count = Make(0.5f);
    count->Initialize(0, std::nullopt);
    count->UpdateTextWithAnimation(100);
    EXPECT_EQ(text->text, "0");  // the first step shows the start at once
    Step(5);                     // 0.25 s
    // Half of the 10 frames gives about 50. One frame is worth 10, so the tolerance allows for one
    // frame either way.
    EXPECT_NEAR(std::stoi(text->text), 50, 10);
    // This makes 11 frames in all, one more than the duration needs.
    Step(6);
    EXPECT_EQ(text->text, "100");
    EXPECT_EQ(count->Current(), 100);
}

TEST_F(CountUpTextTest, ANewTargetRestartsFromTheValueShown) {
    CountUpText* count = Make(0.5f);
    count->Initialize(0, std::nullopt);
    count->UpdateTextWithAnimation(100);
    Step(5);
    // The value is read part-way, not assumed, because the exact number depends on frame timing.
    // The new count must begin there, without a jump to 0 or 100.
    const int shown = count->Current();
    EXPECT_GT(shown, 0);
    count->UpdateTextWithAnimation(0);
    EXPECT_EQ(text->text, std::to_string(shown));
    Step(11);
    EXPECT_EQ(text->text, "0");
}

TEST_F(CountUpTextTest, ANonPositiveDurationWritesTheTargetAndLeavesTheCurrentValue) {
    CountUpText* count = Make(0);
    count->Initialize(3, std::nullopt);
    count->UpdateTextWithAnimation(9);
    EXPECT_EQ(text->text, "9");
    EXPECT_EQ(count->Current(), 3);
}

TEST_F(CountUpTextTest, ColourAndClearGoToTheText) {
    CountUpText* count = Make();
    count->UpdateColor(Color(1, 0, 0, 1));
    EXPECT_EQ(text->color, Color(1, 0, 0, 1));
    count->ClearText();
    EXPECT_EQ(text->text, "");
}

}  // namespace
