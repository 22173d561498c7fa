/*
 * Checks the layout helpers on two levels: static calculations against tables of numbers, then the
 * components that apply them to a rect, a canvas scaler or the event system. The fixture's backend
 * plays the device, so density, window size and safe area must be set before the activation or
 * frame that reads them. SafeArea and CanvasScaleFitter act on activation, DragThreshold on its
 * first frame.
 */
#include <cmath>
#include <string>
#include <vector>

#include "DialogsFixture.h"
#include "dialogs/CanvasScaleFitter.h"
#include "dialogs/DragThreshold.h"
#include "dialogs/SafeArea.h"
#include "dialogs/UpdateLayerRecursive.h"
#include "engine/ui/Display.h"

using namespace Engine;
using namespace Mivaro;

namespace {

TEST(SafeAreaAnchors, FollowTheSafeAreaOnlyWhenItIsSmallerThanTheScreen) {
    struct Case {
        const char* what;
        Rect safe;
        Vector2 screen;
        bool changes;
        Vector2 min, max;
    };
    // Anchors are the safe rect's edges divided by the screen size: 132 / 2436 = 0.0542 on the
    // left and (132 + 2172) / 2436 = 0.9458 on the right. Entries without a change leave min and
    // max empty because they aren't compared. A screen of zero size has to report no change, as
    // there is nothing to divide by.
    const std::vector<Case> cases = {
        {"notch and home bar", {0, 80, 1080, 2200}, {1080, 2340}, true, {0, 80.0f / 2340}, {1, 2280.0f / 2340}},
        {"full screen", {0, 0, 1080, 2340}, {1080, 2340}, false, {}, {}},
        {"fractions of a pixel are no change", {0, 0, 1080.6f, 2340.2f}, {1080, 2340}, false, {}, {}},
        {"landscape cut-outs on both sides", {132, 0, 2172, 1080}, {2436, 1080}, true, {132.0f / 2436, 0}, {2304.0f / 2436, 1}},
        {"width only", {10, 0, 1060, 1920}, {1080, 1920}, true, {10.0f / 1080, 0}, {1070.0f / 1080, 1}},
        {"no screen", {0, 0, 0, 0}, {0, 0}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SafeArea::Anchors a;
        ASSERT_EQ(SafeArea::AnchorsFor(c.safe, c.screen, a), c.changes);
        if (!c.changes) continue;
        EXPECT_NEAR(a.min.x, c.min.x, 1e-5);
        EXPECT_NEAR(a.min.y, c.min.y, 1e-5);
        EXPECT_NEAR(a.max.x, c.max.x, 1e-5);
        EXPECT_NEAR(a.max.y, c.max.y, 1e-5);
    }
    // The rounded values the device case is known by.
    SafeArea::Anchors a;
    SafeArea::AnchorsFor({0, 80, 1080, 2200}, {1080, 2340}, a);
    // The tolerance is half a unit of the fourth decimal, the most that rounding to four places
    // can shift a value: 80 / 2340 = 0.034188 against 0.0342.
    EXPECT_NEAR(a.min.y, 0.0342, 5e-5);
    EXPECT_NEAR(a.max.y, 0.9744, 5e-5);
}

TEST(CanvasScaleFitterMatch, MatchesHeightOnlyWhenTheSafeAreaIsWiderThanTheReference) {
    struct Case {
        Vector2 safe;
        float match;
    };
    // The aspect ratio decides, with 1080 / 1920 = 0.5625 as the limit: 1536 / 2048 = 0.75 is
    // wider and gives 1. Equality gives 0, so 540 by 960 still matches width, while one extra
    // pixel (1081 / 1920 = 0.5630) already switches to height.
    const std::vector<Case> cases = {
        {{1080, 2340}, 0},  // a tall phone: width decides
        {{1536, 2048}, 1},  // a tablet: height decides
        {{1080, 1920}, 0},  // exactly the reference
        {{540, 960}, 0},
        {{1920, 1080}, 1},
        {{1081, 1920}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.safe.x)) + "x" + std::to_string(int(c.safe.y)));
        EXPECT_EQ(CanvasScaleFitter::MatchFor({1080, 1920}, c.safe), c.match);
    }
}

TEST(DragThresholdPixels, AQuarterCentimetreAtTheDisplaysDensity) {
    struct Case {
        float dpi;
        int pixels;
    };
    // dpi × 0.25 / 2.54, truncated, at least 1.
    const std::vector<Case> cases = {{480, 47}, {96, 9}, {160, 15}, {640, 62}, {10, 1}, {0, 1}, {-5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(DragThreshold::PixelsFor(c.dpi), c.pixels);
    }
}

class LayoutHelpersTest : public DialogsTest {};

TEST_F(LayoutHelpersTest, DragThresholdSetsTheEventSystemFromTheReportedDensity) {
    for (auto [dpi, pixels] : {std::pair{480.0f, 47.0f}, std::pair{0.0f, 1.0f}}) {
        SCOPED_TRACE(dpi);
        backend->SetDisplayDpi(dpi);
        // Put back to 10 on each pass, so a value left by the previous density can't satisfy the
        // checks.
        EventSystem::Get().pixelDragThreshold = 10;
        GameObject::Create("EventSystem")->AddComponent<DragThreshold>();
        EXPECT_EQ(EventSystem::Get().pixelDragThreshold, 10);  // before the first frame
        Step();
        EXPECT_EQ(EventSystem::Get().pixelDragThreshold, pixels);
    }
}

TEST_F(LayoutHelpersTest, SafeAreaAnchorsARectToTheSafePartOfTheCanvasArea) {
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = GameObject::CreateUI("Panel", canvas->transform(), false);
    panel->rectTransform()->Stretch();
    panel->AddComponent<SafeArea>();
    // A 540 × 960 window with 40 pixels cut off at the top.
    backend->SetSafeArea(Rect{0, 0, 540, 920});
    // Activation alone applies the anchors, before any frame runs: 920 / 960 = 0.9583.
    panel->SetActive(true);
    EXPECT_EQ(panel->rectTransform()->anchorMin, Vector2(0, 0));
    EXPECT_NEAR(panel->rectTransform()->anchorMax.y, 920.0f / 960, 1e-5);
    // It follows the device each frame.
    backend->SetSafeArea(std::nullopt);
    // Set by hand because a full safe area counts as no change. If the old cut-out still applied,
    // the frame would pull this back to 0.9583.
    panel->rectTransform()->anchorMax = {1, 1};
    Step();
    EXPECT_EQ(panel->rectTransform()->anchorMax, Vector2(1, 1));
}

TEST_F(LayoutHelpersTest, TheSafeAreaIsMeasuredInsideTheLetterBox) {
    // A square window: the 9:16 canvas covers 562.5 × 1000 in the middle; a safe area that only
    // cuts into the bars leaves the canvas area whole.
    backend->SetWindowSize(1000, 1000);
    // Each bar is (1000 - 562.5) / 2 = 218.75 wide and this rect takes 100 from each side, so the
    // cut stays within the bars.
    backend->SetSafeArea(Rect{100, 0, 800, 1000});
    EXPECT_NEAR(Display::ScreenSize().x, 562.5f, 1e-3);
    EXPECT_NEAR(Display::SafeArea().width, 562.5f, 1e-3);
    EXPECT_NEAR(Display::SafeArea().height, 1000, 1e-3);
    // This cut runs across the full width, so it reaches the canvas as well and takes 100 from its
    // top.
    backend->SetSafeArea(Rect{0, 0, 1000, 900});
    EXPECT_NEAR(Display::SafeArea().y, 0, 1e-3);
    EXPECT_NEAR(Display::SafeArea().height, 900, 1e-3);
}

TEST_F(LayoutHelpersTest, CanvasScaleFitterSetsTheScalerOnCreationFromTheCanvasArea) {
    struct Case {
        const char* what;
        bool letterbox;
        int width, height;
        float match;
    };
    const std::vector<Case> cases = {
        // Letter-boxed, the canvas area keeps the reference aspect whatever the window.
        {"letter-boxed landscape window", true, 1600, 900, 0},
        {"letter-boxed tall window", true, 540, 1400, 0},
        {"free landscape window", false, 1600, 900, 1},
        {"free tall window", false, 540, 1400, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Free, 1600 / 900 = 1.78 is wider than the reference and height decides. Letter-boxed,
        // the same window leaves an area of 506.25 by 900, exactly 9:16, so width does.
        UISystem::SetLetterbox(c.letterbox);
        backend->SetWindowSize(c.width, c.height);
        GameObject* g = GameObject::CreateUI("Canvas", nullptr, false);
        g->AddComponent<Canvas>();
        // Starts at a value no case expects, so a 0 or 1 afterwards must have come from the
        // fitter.
        g->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;
        g->AddComponent<CanvasScaleFitter>();
        g->SetActive(true);
        EXPECT_EQ(g->GetComponent<CanvasScaler>()->matchWidthOrHeight, c.match);
        Destroy(g);
        Step();
    }
    // The switch is static and the last case leaves it off, which would carry over into later
    // tests.
    UISystem::SetLetterbox(true);
}

TEST_F(LayoutHelpersTest, UpdateLayerRecursiveReachesEveryDescendant) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root->transform());
    // Created inactive, to show that the walk doesn't skip inactive children.
    GameObject* b = GameObject::Create("b", a->transform(), false);
    GameObject* c = GameObject::Create("c", root->transform());
    GameObject* outside = GameObject::Create("outside");
    UpdateLayerRecursive(a->transform()->parent(), 5);
    for (GameObject* g : {root, a, b, c}) EXPECT_EQ(g->layer, 5) << g->name;
    EXPECT_EQ(outside->layer, 0);
    UpdateLayerRecursive(a->transform(), 2);
    EXPECT_EQ(root->layer, 5);
    EXPECT_EQ(a->layer, 2);
    EXPECT_EQ(b->layer, 2);
    EXPECT_EQ(c->layer, 5);
}

}  // namespace
