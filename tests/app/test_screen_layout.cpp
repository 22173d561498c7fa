/*
 * Measures the running game's interface as rectangles and fails when parts crowd each other, leave
 * the canvas or hold text wider or higher than its box. The tests bring up a screen, let some
 * steps pass so the layout settles, look objects up by name and compare their world rects through
 * the small distance helpers. Heights grow upwards throughout, so "above" means a larger y; only
 * the background drawings run the other way and are flipped. Some tests borrow a live label to
 * measure other texts and put its own text back, and settings or text size changed on the way are
 * reset at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app/StateReport.h"
#include "content/popups/Popups.h"
#include "core/Settings.h"
#include "popups/SettingsPopup.h"
#include "core/StringManager.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Accessibility.h"
#include "engine/ui/LargeTextPanel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "puzzle/StageCache.h"
#include "support/StartedGame.h"
#include "ui_style/Style.h"

using namespace Engine;

namespace {

// What a player sees on the home and game screens, as geometry on the reference canvas: the
// buttons keep off the sun, the title and the wheel, and no label runs out of its rect.
class ScreenLayoutTest : public StartedGameTest {
protected:
    // The search wants a component, so a matching object answers with its transform and the first
    // match ends the search. Pass false for includeInactive where a closed popup has an object of
    // the same name. The result is null when nothing matches.
    static GameObject* Named(const std::string& name, bool includeInactive = true) {
        Component* found = FindFirstComponent(
            [&](GameObject* g) -> Component* { return g->name == name ? g->transform() : nullptr; }, includeInactive);
        return found ? found->gameObject() : nullptr;
    }
    static Rect RectOf(GameObject* g) { return g->rectTransform()->WorldRect(); }
    // A missing child gives an empty rect at the origin, which could pass a distance check by
    // accident, so callers first make sure that the child exists.
    static Rect ChildRect(GameObject* g, const char* child) {
        Transform* t = g->transform()->Find(child);
        return t ? static_cast<RectTransform*>(t)->WorldRect() : Rect{};
    }
    // The box a one-line label's letters take, centred in its rect as the label is aligned.
    static Rect TextBox(Text* text) {
        // For letters 300 wide in a rect centred at x = 500, the box runs from 350 to 650, however
        // wide the rect itself is.
        const Rect r = RectOf(text->gameObject());
        const float w = text->preferredWidth(), h = text->lineHeight();
        return {r.center().x - w / 2, r.center().y - h / 2, w, h};
    }
};

// The comparisons are strict, so rects that only share an edge do not intersect: 0 to 100 and 100
// to 200 fail at 100 < 100. Both axes must overlap.
bool Intersects(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// How far apart two rects are (0 when they touch or overlap).
float Gap(const Rect& a, const Rect& b) {
    // On each axis at most one of the two differences is positive, and overlap leaves 0. Rects 30
    // apart sideways and 40 apart in height are hypot(30, 40) = 50 apart, corner to corner.
    const float dx = std::max({0.0f, b.xMin() - a.xMax(), a.xMin() - b.xMax()});
    const float dy = std::max({0.0f, b.yMin() - a.yMax(), a.yMin() - b.yMax()});
    return std::hypot(dx, dy);
}

// How far a rect stays outside a disc (negative: it reaches in).
float OutsideDisc(const Rect& r, Vector2 centre, float radius) {
    // Takes the distance from the centre to the nearest point of the rect, then subtracts the
    // radius. With dx 30, dy 40 and radius 45 the rect stays 5 outside; a rect that covers the
    // centre gives minus the radius.
    const float dx = std::max({0.0f, r.xMin() - centre.x, centre.x - r.xMax()});
    const float dy = std::max({0.0f, r.yMin() - centre.y, centre.y - r.yMax()});
    return std::hypot(dx, dy) - radius;
}

// The sun of an area's background with its halo, in canvas units: the largest circle drawn
// round the centre of the sun's disc (its pale yellow fill). The drawing's y runs down.
std::optional<Rect> SunOf(int area) {
    // A missing drawing and a drawing without the sun's fill both give nullopt, which the caller
    // reports as a failure instead of skipping the area.
    const auto svg = Resources::LoadText("Island/area_" + std::to_string(area) + "/background.svg");
    if (!svg) return std::nullopt;
    // The pattern needs cx, cy, r and fill in this order with only whitespace between them, and a
    // six-digit fill. A circle written in another way is not seen, so a redrawn background has to
    // keep this form.
    const std::regex circle(R"re(<circle\s+cx="([\d.]+)"\s+cy="([\d.]+)"\s+r="([\d.]+)"\s+fill="(#[0-9A-Fa-f]{6})")re");
    struct C {
        float x, y, r;
        std::string fill;
    };
    // All circles are gathered before the sun is looked for, since a halo ring may stand before or
    // after the disc in the drawing.
    std::vector<C> circles;
    for (auto it = std::sregex_iterator(svg->begin(), svg->end(), circle); it != std::sregex_iterator(); ++it)
        circles.push_back({std::stof((*it)[1]), std::stof((*it)[2]), std::stof((*it)[3]), (*it)[4]});
    auto sun = std::find_if(circles.begin(), circles.end(), [](const C& c) { return c.fill == "#FFF4CC"; });
    if (sun == circles.end()) return std::nullopt;
    // The centres can be compared exactly because equal numbers in the drawing parse to equal
    // floats. A disc of radius 40 with a ring of radius 90 on the same centre gives 90.
    float r = sun->r;
    for (const C& c : circles)
        if (c.x == sun->x && c.y == sun->y) r = std::max(r, c.r);
    // Flips the drawing's y and takes the lower edge. On a canvas 1000 high, a sun at y = 200 with
    // radius 50 gets its lower edge at 1000 - 200 - 50 = 750 and its top at 850. This holds only
    // while the drawing is as high as the reference canvas.
    return Rect{sun->x - r, Style::REFERENCE_SIZE.y - sun->y - r, 2 * r, 2 * r};
}

}  // namespace

TEST_F(ScreenLayoutTest, TheHomeButtonsAreWholeTouchTargetsClearOfTheSunAndTheTitle) {
    GameObject* settings = Named("SettingsButton");
    // Looked up with inactive objects included, so its place is checked even while the button is
    // hidden.
    GameObject* island = Named("IslandButton");
    GameObject* help = Named("HelpButton", false);  // the home screen's (the settings' is closed)
    GameObject* title = Named("Title");
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(island, nullptr);
    ASSERT_NE(help, nullptr);
    ASSERT_NE(title, nullptr);
    const Rect titleBox = TextBox(title->GetComponent<Text>());
    const Vector2 canvas = UISystem::CanvasSize();
    for (GameObject* b : {settings, island, help}) {
        const Rect r = RectOf(b);
        const std::string name = b->name;
        EXPECT_GE(r.width, Style::Space::TOUCH_TARGET) << name;
        EXPECT_GE(r.height, Style::Space::TOUCH_TARGET) << name;
        EXPECT_TRUE(r.xMin() >= 0 && r.xMax() <= canvas.x && r.yMin() >= 0 && r.yMax() <= canvas.y) << name;
        // The title's letters keep a margin from the buttons above them.
        EXPECT_GE(Gap(r, titleBox), Style::Space::MARGIN) << name << " crowds the title";
        // The suns are read from the drawings, not from the scene, so one started game checks the
        // buttons against all four backgrounds.
        for (int area = 1; area <= 4; ++area) {
            const std::optional<Rect> sun = SunOf(area);
            ASSERT_TRUE(sun.has_value()) << "no sun in area " << area << "'s background";
            EXPECT_FALSE(Intersects(r, *sun)) << name << " covers the sun of area " << area;
        }
    }
    // From area 2 on both show; they sit side by side.
    EXPECT_GE(Gap(RectOf(settings), RectOf(island)), 20.0f);
    EXPECT_GE(Gap(RectOf(help), RectOf(island)), 20.0f);
}

TEST_F(ScreenLayoutTest, TheSideButtonsTheirCaptionsAndTagsKeepOffTheWheelAndEachOther) {
    Play();
    GameObject* disc = Named("WheelDisc");
    GameObject* board = Named("BoardArea");
    ASSERT_NE(disc, nullptr);
    ASSERT_NE(board, nullptr);
    // The radius is half the width, which takes the disc's rect to be square.
    const Rect d = RectOf(disc);
    const Vector2 centre = d.center();
    const float radius = d.width / 2;
    // Far enough from the rim that the white disc and a white pill read as two things.
    const float clearance = 12;
    struct Part {
        std::string name;
        Rect rect;
    };
    // Collects each button, caption and tag under a name whose first word is the button's, which
    // the pair check at the end uses to tell whose part it is.
    std::vector<Part> parts;
    for (const char* name : {"ShuffleButton", "ExtraWordsButton", "HintButton", "MultiHintButton", "TargetHintButton"}) {
        GameObject* b = Named(name);
        ASSERT_NE(b, nullptr) << name;
        const Rect r = RectOf(b);
        EXPECT_GE(std::min(r.width, r.height), Style::Space::TOUCH_TARGET) << name;
        // The button is a disc of its own.
        EXPECT_GE(std::hypot(r.center().x - centre.x, r.center().y - centre.y) - r.width / 2 - radius, clearance)
            << name << " touches the wheel";
        parts.push_back({std::string(name), r});
        for (const char* child : {"Caption", "Tag"}) {
            // A button may lack a tag and is then measured without it. The caption is not
            // optional: it is asserted further down.
            if (!b->transform()->Find(child)) continue;
            const Rect c = ChildRect(b, child);
            EXPECT_GE(OutsideDisc(c, centre, radius), clearance) << name << " " << child << " touches the wheel";
            // The board stands above the buttons, so the top of a caption or tag may reach the
            // board's lower edge but not pass it.
            EXPECT_LE(c.yMax(), RectOf(board).yMin()) << name << " " << child << " reaches into the board";
            parts.push_back({std::string(name) + " " + child, c});
        }
        // The caption's letters stay inside its pill, clear of the round ends.
        Transform* caption = b->transform()->Find("Caption");
        ASSERT_NE(caption, nullptr) << name;
        Text* text = caption->Find("Text")->gameObject()->GetComponent<Text>();
        ASSERT_NE(text, nullptr) << name;
        const Rect pill = ChildRect(b, "Caption");
        // Keeps 12 units free at each end: a text 100 wide needs a pill of at least 124.
        EXPECT_LE(text->preferredWidth() + 2 * 12, pill.width) << name << ": \"" << text->text << "\" fills its pill";
        EXPECT_LE(text->preferredHeight(), pill.height) << name << ": \"" << text->text << "\" wraps";
    }
    // No part of one button overlaps a part of another.
    for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = i + 1; j < parts.size(); ++j) {
            // Parts of the same button may touch, so those pairs are skipped. "HintButton Caption"
            // is cut to "HintButton"; a name without a space is kept whole, because find then
            // returns npos.
            if (parts[i].name.substr(0, parts[i].name.find(' ')) == parts[j].name.substr(0, parts[j].name.find(' ')))
                continue;
            EXPECT_GE(Gap(parts[i].rect, parts[j].rect), 16.0f) << parts[i].name << " and " << parts[j].name;
        }
}

namespace {

// Every label that shows, with how far its letters (as shown, larger text included) run past its
// rect (0: they fit).
struct Overflow {
    // The path of object names from the root down to the label, so that a failure can be traced to
    // one of many labels with the same text.
    std::string where;
    std::string text;
    float width, height;
};
// Uses the search as a walk: the callback returns null each time, so the search never stops early
// and visits every active object.
std::vector<Overflow> LabelsRunningOut() {
    std::vector<Overflow> out;
    FindFirstComponent(
        [&](GameObject* g) -> Component* {
            auto* text = g->GetComponent<Text>();
            if (!text || text->text.empty() || !text->enabled()) return nullptr;
            // The local rect is used because line widths are in the label's own units; a scaled
            // parent would change the world rect but not those widths.
            const Rect r = g->rectTransform()->rect();
            float widest = 0;
            // A wrapping label is laid out at its rect's width, so a text that is too long shows
            // mainly as extra height. Other labels get -1 in place of a width.
            const float limit = text->horizontalOverflow == HorizontalWrapMode::Wrap ? r.width : -1;
            for (const auto& line : text->LayoutLines(limit)) widest = std::max(widest, line.width);
            const float overWidth = widest - r.width, overHeight = text->shownHeight() - r.height;
            // Half a unit is left for rounding: 100.4 in a rect of 100 passes, 100.6 is reported.
            if (overWidth > 0.5f || overHeight > 0.5f) {
                std::string path = g->name;
                for (Transform* p = g->transform()->parent(); p; p = p->parent()) path = p->gameObject()->name + "/" + path;
                // A label can run out in one direction only, and the other difference is then
                // negative; it is reported as 0.
                out.push_back({path, text->text, std::max(0.0f, overWidth), std::max(0.0f, overHeight)});
            }
            return nullptr;
        },
        false);
    return out;
}

}  // namespace

TEST_F(ScreenLayoutTest, EveryLabelOnEveryScreenAndPopupFitsItsRect) {
    struct Case {
        const char* name;
        // Leads from a freshly started home screen to the screen under test, so the cases do not
        // depend on each other's order.
        std::function<void()> reach;
    };
    const std::vector<Case> cases = {
        {"home", [] {}},
        {"settings", [this] { Click("SettingsButton"); Step(40); }},
        {"calendar", [this] { Click("CalendarButton"); Step(40); }},
        {"quit question", [this] { Press(Key::Escape); Step(40); }},
        {"task list", [this] { Click("PlayButton"); Step(40); }},
        {"level list",
         [this] {
             Click("PlayButton");
             Step(40);
             Click("LevelsButton");
             Step(40);
         }},
        {"game", [this] { Play(); }},
        {"extra words", [this] { Play(); Click("ExtraWordsButton"); Step(40); }},
        {"not enough coins", [this] { Play(); Click("MultiHintButton"); Step(40); }},
        {"level complete", [this] { Play(); CompleteLevel(); Step(120); }},
        {"daily puzzle", [this] { Click("DailyButton"); Step(40); }},
        {"help, page 1", [this] { Press(Key::F1); Step(40); }},
        {"help, page 2", [this] { Press(Key::F1); Step(40); Press(Key::Right); }},
        {"help, page 3", [this] { Press(Key::F1); Step(40); Press(Key::Right); Press(Key::Right); }},
        {"help, page 4", [this] { Press(Key::F1); Step(40); Press(Key::Right); Press(Key::Right); Press(Key::Right); }},
        {"review question",
         [this] {
             EXPECT_EQ(App::ShowDialog("review", ""), "");
             Step(40);
         }},
        {"error message",
         [this] {
             EXPECT_EQ(App::ShowDialog("ok", "ui_dialog_error_video"), "");
             Step(40);
         }},
    };
    for (bool large : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (large ? ", larger text" : ""));
            // Restarts the game by hand for each case. The framework's own SetUp and TearDown
            // stand at the two ends, so the calls stay in pairs.
            TearDown();
            SetUp();
            // Set after the restart and for both sizes, followed by two steps so that the labels
            // are measured at the chosen size.
            Engine::Accessibility::SetLargeText(large);
            Step(2);
            c.reach();
            for (const Overflow& o : LabelsRunningOut())
                ADD_FAILURE() << c.name << (large ? " (larger text)" : "") << ": \"" << o.text << "\" at " << o.where
                              << " runs " << o.width << " wide and " << o.height << " high out of its rect";
            if (!large) continue;
            // Larger text is larger: most labels grow by the whole step or nearly, the rest at
            // least keep their size, and a grown popup panel stays inside the canvas.
            int labels = 0, grown = 0;
            // Only EXPECT checks can stand in these callbacks: a fatal ASSERT returns without a
            // value, which a lambda returning a Component* does not allow.
            FindFirstComponent(
                [&](GameObject* g) -> Component* {
                    auto* text = g->GetComponent<Text>();
                    if (!text || text->text.empty() || !text->enabled()) return nullptr;
                    ++labels;
                    EXPECT_GE(text->shownSize(), text->fontSize) << text->text;
                    // A label inside a LargeTextPanel counts as grown whatever its own size,
                    // because there the whole panel is scaled; the next walk checks that scale.
                    const bool inPanel = Engine::LargeTextPanel::Under(g);
                    // A label of font size 40 must show at 46 or more to count as grown.
                    if (inPanel || text->shownSize() >= 1.15f * text->fontSize) ++grown;
                    return nullptr;
                },
                false);
            // At least two thirds must grow, written without division: of 10 labels 7 are enough
            // (21 >= 20) and 6 are not (18 < 20).
            EXPECT_GE(grown * 3, labels * 2) << c.name << ": " << grown << " of " << labels << " labels grew";
            FindFirstComponent(
                [&](GameObject* g) -> Component* {
                    auto* panel = g->GetComponent<Engine::LargeTextPanel>();
                    if (!panel) return nullptr;
                    const Rect r = RectOf(g);
                    const Vector2 canvas = UISystem::CanvasSize();
                    EXPECT_GE(g->rectTransform()->localScale().x, 1.1f) << c.name << ": " << g->name << " did not grow";
                    EXPECT_TRUE(r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= canvas.x && r.yMax() <= canvas.y)
                        << c.name << ": " << g->name << " leaves the canvas";
                    return nullptr;
                },
                false);
        }
    }
    // The setting is not part of one scene, so it is put back for the tests that follow.
    Engine::Accessibility::SetLargeText(false);
}

TEST_F(ScreenLayoutTest, ATaskRowKeepsItsNameItsLevelsButtonAndItsIconApartForEveryTask) {
    Click("PlayButton");
    Step(40);
    GameObject* row = Named("TaskRow");
    ASSERT_NE(row, nullptr);
    // Looks only at the row's direct path, so parts of other task rows with the same names are not
    // picked up.
    auto part = [&](const char* name) {
        Transform* t = row->transform()->Find(name);
        return t ? t->gameObject() : nullptr;
    };
    GameObject* levels = part("LevelsButton");
    GameObject* name = part("Name");
    ASSERT_NE(levels, nullptr);
    ASSERT_NE(name, nullptr);
    for (const char* icon : {"PlayIcon", "CompletedIcon", "LockedIcon"}) {
        GameObject* g = part(icon);
        // A row need not have all three icons; the ones it has are measured, whether they show or
        // not.
        if (!g) continue;
        EXPECT_GE(Gap(RectOf(levels), RectOf(g)), 16.0f) << "the levels button touches " << icon;
    }
    EXPECT_FALSE(Intersects(RectOf(levels), RectOf(name)));
    Text* label = levels->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    ASSERT_NE(label, nullptr);
    // Leaves 20 units at each end of the label, so a text 100 wide needs a button of at least 140.
    EXPECT_LE(label->preferredWidth() + 2 * 20, RectOf(levels).width) << "\"" << label->text << "\" fills its pill";
    // Every task's name, of every area, fits the row on one line.
    Text* text = name->GetComponent<Text>();
    // The row's own label is borrowed to measure the other names, so that its font and size apply;
    // the text is put back after the loop.
    const std::string shown = text->text;
    int tasks = 0;
    for (int area = 1; area <= 4; ++area)
        for (size_t task = 0; task < Pelloran::StageCache::GetOrLoad(area).size(); ++task, ++tasks) {
            // Areas count from 1 and tasks from 0 in this call.
            text->text = Mivaro::StringManager::GetTaskName(area, int(task));
            EXPECT_LE(text->preferredWidth(), text->rectTransform()->rect().width) << text->text;
        }
    text->text = shown;
    // Guards the loop itself: with empty stage lists it would check nothing and still pass.
    EXPECT_GE(tasks, 20);
}

TEST_F(ScreenLayoutTest, TheButtonsOfTheHomeScreenAndTheSettingsAreWholeTouchTargets) {
    struct Case {
        const char* screen;
        std::function<void()> reach;
        std::vector<const char*> buttons;
    };
    const std::vector<Case> cases = {
        {"home", [] {}, {"PlayButton", "DailyButton", "CalendarButton", "SettingsButton", "HelpButton"}},
        {"settings",
         [this] {
             Click("SettingsButton");
             Step(40);
         },
         {"ReviewButton", "PrivacyPolicyButton", "LicenceButton", "HelpButton", "CloseButton"}},
    };
    for (const Case& c : cases) {
        // The game is not restarted between the cases, so the home screen has to come first; the
        // settings then open over it.
        c.reach();
        for (const char* name : c.buttons) {
            // The one that shows: the popups not open are inactive.
            GameObject* b = Named(name, false);
            ASSERT_NE(b, nullptr) << c.screen << ": " << name;
            const Rect r = RectOf(b);
            EXPECT_GE(std::min(r.width, r.height), Style::Space::TOUCH_TARGET) << c.screen << ": " << name;
        }
    }
}

// The settings' rows, from the switches to the close button, stand evenly apart and the panel
// ends under the last one, whichever links the settings file sets; a link alone on its row is
// centred.
TEST_F(ScreenLayoutTest, TheSettingsRowsStandEvenlyApartWhicheverLinksAreSet) {
    struct Case {
        const char* links;
        // The settings text to load, or null to keep the settings the game started with.
        const char* settings;
        std::vector<const char*> shown;
    };
    const std::vector<Case> cases = {
        {"as shipped", nullptr, {"ReviewButton", "SettingsRecordButton", "PrivacyPolicyButton", "LicenceButton"}},
        {"every link",
         R"({"save_password":"Vq8nR2tLx5WcJ3hD","url_store":"appstream:x","url_support":"https://s.example/",)"
         R"("url_our_apps":"https://a.example/"})",
         {"ReviewButton", "SettingsRecordButton", "PrivacyPolicyButton", "LicenceButton", "SupportButton",
          "OurAppsButton"}},
        {"no store, support only",
         R"({"save_password":"Vq8nR2tLx5WcJ3hD","url_support":"https://s.example/"})",
         {"SettingsRecordButton", "PrivacyPolicyButton", "LicenceButton", "SupportButton"}},
    };
    // The buttons that depend on a link. Each must exist exactly when the case lists it, so a
    // button built without its link fails as much as a missing one.
    const std::vector<const char*> never = {"ReviewButton", "SupportButton", "OurAppsButton"};
    for (const Case& c : cases) {
        if (c.settings) {
            // Loaded before the popup is built, since the links decide which buttons it gets.
            ASSERT_TRUE(Mivaro::Settings::LoadFromText(c.settings)) << c.links;
        }
        // Each case builds a popup of its own on a separate canvas, so the layout comes from the
        // settings just loaded and not from a popup already in the scene.
        GameObject* canvas = GameObject::CreateUI(std::string("SettingsCanvas ") + c.links);
        canvas->AddComponent<Canvas>()->sortingOrder = 50;
        Pelloran::SettingsPopup* popup = Content::BuildSettingsPopup(canvas->transform());
        popup->gameObject()->SetActive(true);
        // The new canvas and its contents need their rects worked out before anything is measured.
        UISystem::UpdateCanvasRects();
        Step();
        const Rect panel = popup->animContainer.Get()->WorldRect();
        auto rectOf = [&](const char* name) -> std::optional<Rect> {
            Transform* t = popup->animContainer.Get()->Find(name);
            if (!t) return std::nullopt;
            return static_cast<RectTransform*>(t)->WorldRect();
        };
        for (const char* name : never) {
            // Comparing with a string_view compares the letters; two const char* would be compared
            // by address.
            const bool expected = std::find(c.shown.begin(), c.shown.end(), std::string_view(name)) != c.shown.end();
            EXPECT_EQ(rectOf(name).has_value(), expected) << c.links << ": " << name;
        }
        // Rows from the top: the boxes whose middles share a height.
        std::vector<const char*> names = {"MusicToggleRow", "SoundToggleRow", "AccessibilityButton"};
        // The names must stay in order from top to bottom, and left to right within a row, because
        // each box is compared only with the latest row.
        names.insert(names.end(), c.shown.begin(), c.shown.end());
        names.push_back("Version");
        names.push_back("CloseButton");
        std::vector<std::vector<std::pair<std::string, Rect>>> rows;
        for (const char* name : names) {
            const auto r = rectOf(name);
            ASSERT_TRUE(r) << c.links << ": " << name;
            EXPECT_GE(r->xMin(), panel.xMin()) << c.links << ": " << name;
            EXPECT_LE(r->xMax(), panel.xMax()) << c.links << ": " << name;
            // Middles less than 1 unit apart make one row: 400 and 400.4 join, 400 and 340 do not.
            // The first box stands for its row here and in the gaps below.
            if (!rows.empty() && std::fabs(rows.back().front().second.center().y - r->center().y) < 1)
                rows.back().push_back({name, *r});
            else
                rows.push_back({{name, *r}});
        }
        // A gap runs from the lower edge of one row to the upper edge of the next: edges at 500
        // and 470 give 30. A negative value means that the rows overlap or are out of order.
        std::vector<float> gaps;
        for (size_t i = 1; i < rows.size(); ++i)
            gaps.push_back(rows[i - 1].front().second.yMin() - rows[i].front().second.yMax());
        for (size_t i = 0; i < gaps.size(); ++i) {
            EXPECT_GT(gaps[i], 0) << c.links << ": rows " << i << " and " << i + 1 << " overlap";
            // Every gap is held against the first one, so small differences can't add up from row
            // to row.
            EXPECT_NEAR(gaps[i], gaps.front(), 0.5f) << c.links << ": the gap above " << rows[i + 1].front().first;
        }
        // Under the close button: the panel's margin, no room left for a row.
        const float under = rows.back().front().second.yMin() - panel.yMin();
        EXPECT_GT(under, 0) << c.links;
        // A panel that kept its height after losing a row would leave more than half a touch
        // target here.
        EXPECT_LT(under, Style::Space::TOUCH_TARGET / 2) << c.links << ": a gap under the last row";
        // The record and links, two to a row; the last one alone is centred.
        for (const auto& row : rows) {
            // Pairs must stand left to right in the order listed. For a row of one, only a box
            // narrower than half the panel has to be centred.
            if (row.size() == 2) {
                EXPECT_LT(row[0].second.xMax(), row[1].second.xMin()) << c.links << ": " << row[0].first;
            } else if (row.size() == 1 && row[0].second.width < panel.width / 2) {
                EXPECT_NEAR(row[0].second.center().x, panel.center().x, 0.5f) << c.links << ": " << row[0].first;
            }
        }
        // The popup is removed and a step passes before the settings are reset, so the next case
        // starts without this canvas or its links.
        Destroy(canvas);
        Step();
        Mivaro::Settings::Reset();
    }
}

TEST_F(ScreenLayoutTest, ThePlayPanelHoldsEveryAreaNameAndEveryTasksLastStageOnOneLine) {
    GameObject* areaName = Named("AreaName");
    GameObject* position = Named("TaskName");
    ASSERT_NE(areaName, nullptr);
    ASSERT_NE(position, nullptr);
    Text* area = areaName->GetComponent<Text>();
    Text* task = position->GetComponent<Text>();
    // Both labels are live ones on the home screen; their texts are kept here and put back after
    // the measuring.
    const std::string areaShown = area->text, taskShown = task->text;
    int tasks = 0;
    for (int a = 1; a <= 4; ++a) {
        area->text = Mivaro::StringManager::GetAreaName(a);
        EXPECT_LE(area->preferredWidth(), area->rectTransform()->rect().width) << area->text;
        const auto& stages = Pelloran::StageCache::GetOrLoad(a);
        for (size_t t = 0; t < stages.size(); ++t, ++tasks) {
            // The widest line of the task: its last stage's number.
            task->text = Mivaro::StringManager::FormatArgs(
                Mivaro::StringManager::Find("ui_main_position"),
                {Mivaro::StringManager::GetTaskName(a, int(t)), std::to_string(stages[t].task->levelFiles.size())});
            // Stages are numbered from 1, so the count of level files is also the last number: 12
            // files give "12".
            EXPECT_LE(task->preferredWidth(), task->rectTransform()->rect().width) << task->text;
        }
    }
    area->text = areaShown;
    task->text = taskShown;
    // Without a least number of tasks, empty stage lists would let the test pass with no task
    // measured.
    EXPECT_GE(tasks, 20);
}
