// Where the window opens: fitted to the display it opens on (its usable height, its density),
// or back where the player left it when that still shows on a display.
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/WindowPlacement.h"

using namespace Engine;

namespace {

DisplayArea Display(int x, int y, int w, int h, float dpi = 96) { return {{x, y, w, h}, dpi}; }

TEST(WindowPlacementTest, AFreshWindowTakesMostOfTheUsableHeightInTheGamesShape) {
    struct Case {
        const char* name;
        DisplayArea display;
        ScreenRect expected;
    };
    const Case cases[] = {
        // A laptop's 1080p screen less its panel: 90 % of 1040.
        {"1080p", Display(0, 40, 1920, 1040), {0, 0, 527, 936}},
        // 1,200 pixels high: more than the old fixed 960.
        {"1200 high", Display(0, 0, 1920, 1160), {0, 0, 587, 1044}},
        // 192 dpi, 2,160 high: twice the pixels, the same share of the screen, not half size.
        {"192 dpi", Display(0, 0, 3840, 2100, 192), {0, 0, 1063, 1890}},
        // A huge screen at 96 dpi: no taller than fifteen inches.
        {"tall at 96 dpi", Display(0, 0, 3000, 4000, 96), {0, 0, 810, 1440}},
        // A portrait screen narrower than the game's shape at that height: the width decides.
        {"narrow", Display(0, 0, 500, 1400), {0, 0, 500, 889}},
        // A tiny screen: the whole usable height rather than less than the smallest window.
        {"tiny", Display(0, 0, 800, 450), {0, 0, 253, 450}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowPlace p = WindowPlacement::Place({}, {c.display});
        EXPECT_EQ(p.rect, c.expected);
        EXPECT_FALSE(p.positioned) << "a fresh window is centred";
        EXPECT_LE(p.rect.height, c.display.usable.height);
        EXPECT_LE(p.rect.width, c.display.usable.width);
    }
}

TEST(WindowPlacementTest, WithoutADisplayTheBaseSizeIsUsed) {
    EXPECT_EQ(WindowPlacement::Place({}, {}).rect, (ScreenRect{0, 0, 540, 960}));
    EXPECT_EQ(WindowPlacement::Place({}, {Display(0, 0, 0, 0)}).rect, (ScreenRect{0, 0, 540, 960}));
}

TEST(WindowPlacementTest, ASavedWindowComesBackWhereItWasWhileEnoughOfItShows) {
    const std::vector<DisplayArea> two = {Display(0, 0, 1920, 1040), Display(1920, 0, 2560, 1400)};
    struct Case {
        const char* name;
        ScreenRect saved;
        bool positioned;
        ScreenRect expected;
        bool expectPositioned;
    };
    const Case cases[] = {
        {"on the first", {100, 50, 600, 900}, true, {100, 50, 600, 900}, true},
        {"on the second", {2500, 100, 700, 1200}, true, {2500, 100, 700, 1200}, true},
        {"half off the edge", {1700, 100, 600, 900}, true, {1700, 100, 600, 900}, true},
        // Only a sliver shows: its size, centred.
        {"a sliver", {1920 + 2560 - 40, 100, 600, 900}, true, {0, 0, 600, 900}, false},
        {"a screen unplugged", {5000, 3000, 600, 900}, true, {0, 0, 600, 900}, false},
        {"no position known", {100, 50, 600, 900}, false, {0, 0, 600, 900}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowRequest r;
        r.saved = c.saved;
        r.savedPositioned = c.positioned;
        const WindowPlace p = WindowPlacement::Place(r, two);
        EXPECT_EQ(p.rect, c.expected);
        EXPECT_EQ(p.positioned, c.expectPositioned);
    }
}

TEST(WindowPlacementTest, ASavedWindowLargerThanTheDisplayIsMadeToFitInItsShape) {
    WindowRequest r;
    r.saved = ScreenRect{0, 0, 1000, 2000};
    const WindowPlace p = WindowPlacement::Place(r, {Display(0, 0, 1366, 728)});
    EXPECT_EQ(p.rect, (ScreenRect{0, 0, 364, 728}));
}

TEST(WindowPlacementTest, TheScaleAndTheSmallestWindowFollowTheDensity) {
    EXPECT_FLOAT_EQ(WindowPlacement::Scale(0), 1);
    EXPECT_FLOAT_EQ(WindowPlacement::Scale(-5), 1);
    EXPECT_FLOAT_EQ(WindowPlacement::Scale(72), 1) << "never smaller than at 96 dpi";
    EXPECT_FLOAT_EQ(WindowPlacement::Scale(192), 2);
    EXPECT_FLOAT_EQ(WindowPlacement::Scale(10000), 4);
    EXPECT_EQ(WindowPlacement::MinimumSize(96), (ScreenRect{0, 0, 270, 480}));
    EXPECT_EQ(WindowPlacement::MinimumSize(192), (ScreenRect{0, 0, 540, 960}));
}

}  // namespace
