/*
 * Checks the contrast arithmetic first, then the game's colours against it. The early tests pin
 * the ratio, the blending of see-through colours and the size at which text counts as large. The
 * later ones rely on those functions to judge each listed text pair, and white letters on the task
 * colours read from the stage assets.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ui_style/Contrast.h"
#include "ui_style/Style.h"

using Engine::Color;

namespace {

// The task colours of the shipped stage assets.
std::vector<Color> ShippedTaskColours() {
    // Every entry directly under Stage has to be a directory and every file in it JSON with four
    // colour numbers; anything else throws and fails the calling test. The iteration order is
    // unspecified, so no check may depend on it.
    std::vector<Color> out;
    const std::filesystem::path stages = std::filesystem::path(WI_SOURCE_DIR) / "assets" / "Stage";
    for (const auto& area : std::filesystem::directory_iterator(stages))
        for (const auto& task : std::filesystem::directory_iterator(area.path())) {
            std::ifstream in(task.path());
            const auto doc = nlohmann::json::parse(in);
            const auto& c = doc.at("color");
            out.emplace_back(c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>(), c.at(3).get<float>());
        }
    return out;
}

}  // namespace

// The ratio is (lighter + 0.05) / (darker + 0.05) on relative luminance, so white and black give
// 1.05 / 0.05 = 21 in either order, and a colour on itself gives 1.
TEST(ContrastRatio, FollowsTheWcagFormula) {
    struct Case {
        Color a, b;
        float want;
    };
    // Reference values: the extremes, WCAG's own grey example, and the two pairs the game used
    // to show (white on the sky, white on gold).
    const std::vector<Case> cases{
        {Color::White(), Color::Black(), 21.0f},
        {Color::Black(), Color::White(), 21.0f},
        {Style::Rgb(0x2C3E50), Style::Rgb(0x2C3E50), 1.0f},
        {Style::Rgb(0x777777), Color::White(), 4.48f},
        {Color::White(), Style::Rgb(0x8FD3F4), 1.64f},
        {Color::White(), Style::Rgb(0xF1C40F), 1.66f},
        {Style::Rgb(0x2C3E50), Color::White(), 10.98f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Style::ContrastRatio(c.a, c.b), c.want, 0.01f) << c.want;
    EXPECT_NEAR(Style::RelativeLuminance(Color::White()), 1.0f, 1e-6f);
    // Channels are linearised before weighing: 0x80 is 0.502 as stored but 0.2159 in luminance.
    EXPECT_NEAR(Style::RelativeLuminance(Style::Rgb(0x808080)), 0.2159f, 1e-4f);
}

TEST(ContrastRatio, SeeThroughColoursAreJudgedOverWhatIsBehind) {
    // Half-transparent white over black gives 0.5 × 1 + 0.5 × 0 = 0.5 per channel, and the blend
    // itself is opaque.
    const Color half = Style::Over({1, 1, 1, 0.5f}, Color::Black());
    EXPECT_NEAR(half.r, 0.5f, 1e-6f);
    EXPECT_EQ(half.a, 1.0f);
    EXPECT_EQ(Style::Over(Style::Rgb(0x123456), Color::White()), Style::Rgb(0x123456));
}

TEST(ContrastRule, LargeTextIsEighteenPointOrFourteenPointBoldAgainstTwelvePointBody) {
    struct Case {
        float size;
        bool bold, large;
    };
    // The bare numbers sit on either side of the limits. They fit a 12-point body of 44 units,
    // where 18 points are 66 and 14 points about 51.3, so 65 regular and 51 bold just fall short.
    const std::vector<Case> cases{
        {Style::Type::BODY, false, false},   {Style::Type::BODY, true, false},  {Style::Type::SMALL, true, false},
        {Style::Type::BUTTON, false, false}, {Style::Type::BUTTON, true, true}, {65, false, false},
        {66, false, true},                   {51, true, false},                 {Style::Type::WHEEL_LETTER, false, true},
        {Style::Type::BOARD_LETTER_MIN, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Style::IsLargeText(c.size, c.bold), c.large) << c.size << (c.bold ? " bold" : "");
        EXPECT_EQ(Style::RequiredContrast(c.size, c.bold), c.large ? 3.0f : 4.5f) << c.size;
    }
}

TEST(StylePairs, EveryTextMeetsAaAgainstItsBackground) {
    for (const Style::TextPair& pair : Style::Pairs::ALL) {
        ASSERT_EQ(pair.behind.a, 1.0f) << pair.name << ": what is behind must be opaque";
        // Blending goes from back to front, so the ratio compares two opaque colours, as they
        // appear on screen.
        const Color background = Style::Over(pair.background, pair.behind);
        const Color text = Style::Over(pair.text, background);
        EXPECT_GE(Style::ContrastRatio(text, background), Style::RequiredContrast(pair.size, pair.bold))
            << pair.name << ": " << Style::ContrastRatio(text, background);
    }
}

TEST(TaskFills, WhiteLettersOnEveryShippedTaskColourReachTheLargeTextRatio) {
    const std::vector<Color> colours = ShippedTaskColours();
    // With no colours the loops below would pass without checking anything.
    ASSERT_FALSE(colours.empty());
    // Strip, wheel bubbles and found board cells carry large bold letters.
    for (float size : {Style::Type::STRIP_LETTER, Style::Type::WHEEL_LETTER, Style::Type::BOARD_LETTER_MIN}) {
        const float need = Style::RequiredContrast(size, true);
        for (const Color& c : colours) {
            const Color fill = Style::DeepenForWhiteText(c, need);
            EXPECT_GE(Style::ContrastRatio(Color::White(), fill), need);
            // Only darker, the hue kept: every channel scaled by one factor, no further than needed.
            const float k = c.g > 0 ? fill.g / c.g : 1.0f;
            EXPECT_LE(k, 1.0f);
            // `k` comes from green, and red and blue must follow it: if {0.9, 0.5, 0.1} gets a
            // green of 0.4, `k` is 0.8 and red must be 0.72, blue 0.08.
            EXPECT_NEAR(fill.r, c.r * k, 1e-5f);
            EXPECT_NEAR(fill.b, c.b * k, 1e-5f);
            if (k < 1.0f) {
                // One hundredth more must already miss the ratio: for a `k` of 0.8, scaling by
                // 0.81 has to fall below `need`.
                const Color lighter{c.r * (k + 0.01f), c.g * (k + 0.01f), c.b * (k + 0.01f)};
                EXPECT_LT(Style::ContrastRatio(Color::White(), lighter), need) << "darkened more than needed";
            }
        }
    }
    // A fill that already reads stays as it is.
    EXPECT_EQ(Style::DeepenForWhiteText(Style::Rgb(0x8E44AD), 3.0f), Style::Rgb(0x8E44AD));
}
