/*
 * Tests of how pointer input travels through the UI: a raycast picks the front-most target, the
 * event goes to the nearest handler at or above it, and widgets turn it into clicks, values, tints
 * and scrolling. The fixture makes a new canvas for each test, and positions are in canvas units
 * with y growing upwards. Presses, moves and releases are followed by a Step before their outcome
 * is read, while a Tap is checked straight away. Two small components stand in for widgets where a
 * test needs to see the events themselves.
 */
#include "engine/ui/Button.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "support/UITest.h"

using namespace Engine;

namespace {
// Records every pointer event it gets.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    std::vector<std::string> log;
    // A copy of the latest event's data, so it can be read after the event system has moved on.
    // Each handler goes through Note, which keeps it in step with the final entry of log until a
    // test clears the log.
    PointerEventData last;
    void OnPointerDown(PointerEventData& d) override { Note("down", d); }
    void OnPointerUp(PointerEventData& d) override { Note("up", d); }
    void OnPointerClick(PointerEventData& d) override { Note("click", d); }
    void OnBeginDrag(PointerEventData& d) override { Note("begin", d); }
    void OnDrag(PointerEventData& d) override { Note("drag", d); }
    void OnEndDrag(PointerEventData& d) override { Note("end", d); }
    int Count(const std::string& what) const { return int(std::count(log.begin(), log.end(), what)); }

private:
    void Note(const char* what, PointerEventData& d) {
        log.push_back(what);
        last = d;
    }
};

// Takes clicks and no down, up or drag events: a click must reach it though nothing on the object
// handles the press itself.
class ClickOnly : public Component, public IPointerClickHandler {
public:
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};
}  // namespace

class UIEventTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas();
    }
    // A 400 × 400 view at the canvas corner (a raycast target) and its content, 1000 high,
    // stretched across the view's top.
    struct ScrollView {
        RectTransform* view;
        RectTransform* content;
    };
    // Anchors and pivot sit on the view's top edge, so content->anchoredPosition.y is 0 with the
    // content's top showing and grows as the content moves up. The content is 1000 high in a view
    // of 400, which leaves 1000 - 400 = 600 as the furthest position.
    ScrollView MakeScrollView() {
        RectTransform* view = MakeRect("view", canvas->transform(), {0, 0}, {400, 400});
        view->gameObject()->AddComponent<Image>();
        RectTransform* content = GameObject::CreateUI("content", view)->rectTransform();
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 1000};
        return {view, content};
    }
    Canvas* canvas = nullptr;
};

TEST_F(UIEventTest, RaycastPicksTheTopMostTargetInDrawOrder) {
    Image* below = MakeImage("below", canvas->transform(), {100, 100}, {200, 200});
    Image* above = MakeImage("above", canvas->transform(), {150, 150}, {200, 200});
    EventSystem& es = EventSystem::Get();
    // The images overlap from 150 to 300 on both axes, so (200, 200) is in both, (120, 120) only
    // in the lower one and (50, 50) in neither. The later sibling is drawn over the earlier one.
    EXPECT_EQ(es.Raycast({200, 200}), above->gameObject());
    EXPECT_EQ(es.Raycast({120, 120}), below->gameObject());
    EXPECT_EQ(es.Raycast({50, 50}), nullptr);
    auto all = es.RaycastAll({200, 200});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], above);
    EXPECT_EQ(all[1], below);

    // A canvas with a higher sorting order wins over the later sibling of a lower one.
    Canvas* top = MakeCanvas("top", 5);
    Image* overlay = MakeImage("overlay", top->transform(), {0, 0}, {300, 300});
    EXPECT_EQ(es.Raycast({200, 200}), overlay->gameObject());
    // The order is read at the time of the raycast: changing the field is enough to move the
    // canvas behind, with no Step in between.
    top->sortingOrder = -1;
    EXPECT_EQ(es.Raycast({200, 200}), above->gameObject());
    top->sortingLayerName = "UI";  // the UI layer is above Default whatever the order
    EXPECT_EQ(es.Raycast({200, 200}), overlay->gameObject());
}

TEST_F(UIEventTest, RaycastSkipsNonTargetsInactiveBlockedAndClipped) {
    // Lies under each case's image and covers each probe point, so a raycast that passes over the
    // top image lands here and not on null.
    Image* below = MakeImage("below", canvas->transform(), {0, 0}, {400, 400});
    struct Case {
        const char* name;
        void (*setup)(Image* top);
        bool topHit;
        Vector2 probe = {150, 150};
    };
    const Case cases[] = {
        {"plain", [](Image*) {}, true},
        {"transparent still blocks", [](Image* t) { t->color = Color::Clear(); }, true},
        {"not a raycast target", [](Image* t) { t->raycastTarget = false; }, false},
        {"inactive", [](Image* t) { t->gameObject()->SetActive(false); }, false},
        {"disabled component", [](Image* t) { t->SetEnabled(false); }, false},
        {"group does not block", [](Image* t) { t->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, false},
        {"group alpha zero still blocks", [](Image* t) { t->gameObject()->AddComponent<CanvasGroup>()->alpha = 0; }, true},
        {"parent group does not block",
         [](Image* t) {
             t->transform()->parent()->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         },
         false},
        {"outside its parent's mask",
         [](Image* t) {
             t->transform()->parent()->gameObject()->AddComponent<RectMask2D>();
             // Moves the image beyond the 250 × 250 holder that now clips it. The probe at (350,
             // 350) is outside the mask yet still over the 400 × 400 image below.
             static_cast<RectTransform*>(t->transform())->anchoredPosition = {300, 300};
         },
         false,
         {350, 350}},
    };
    for (const Case& k : cases) {
        RectTransform* holder = MakeRect("holder", canvas->transform(), {0, 0}, {250, 250});
        Image* top = MakeImage("top", holder, {50, 50}, {200, 200});
        k.setup(top);
        GameObject* hit = EventSystem::Get().Raycast(k.probe);
        EXPECT_EQ(hit, k.topHit ? top->gameObject() : below->gameObject()) << k.name;
        // Left active, this holder's image could take the hit meant for the image below in a later
        // case that expects a miss.
        holder->gameObject()->SetActive(false);
    }
}

TEST_F(UIEventTest, ClickIsDownAndUpOnTheSameHandlerWithoutDrag) {
    Image* a = MakeImage("a", canvas->transform(), {0, 0}, {200, 200});
    auto* rec = a->gameObject()->AddComponent<Recorder>();
    Image* b = MakeImage("b", canvas->transform(), {300, 0}, {200, 200});
    auto* other = b->gameObject()->AddComponent<Recorder>();

    Tap({100, 100});
    EXPECT_EQ(rec->log, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_EQ(rec->last.pointerPress, a->gameObject());
    EXPECT_NEAR(rec->last.position.x, 100, 0.01f);
    EXPECT_NEAR(rec->last.pressPosition.y, 100, 0.01f);

    rec->log.clear();
    Down({100, 100});
    Up({400, 100});  // released over another object, moved beyond the threshold
    Step();
    EXPECT_EQ(rec->Count("click"), 0);
    EXPECT_EQ(other->Count("click"), 0);
    EXPECT_EQ(rec->Count("down"), 1);
    // The up goes to the object that took the down, wherever the pointer is released, so a pressed
    // widget can let go.
    EXPECT_EQ(rec->Count("up"), 1);
}

TEST_F(UIEventTest, DragThresholdDecidesBetweenClickAndDrag) {
    struct Case {
        float threshold;     // window pixels
        float moveWindowPx;  // how far the pointer travels before release
        bool drag;
    };
    // Travel equal to the threshold already counts as a drag: 10 against 10 drags, 9.5 clicks. A
    // press ends as one or the other, not both.
    const Case cases[] = {{10, 5, false}, {10, 9.5f, false}, {10, 10, true}, {10, 30, true}, {40, 30, false}, {1, 2, true}};
    Image* a = MakeImage("a", canvas->transform(), {0, 0}, {600, 600});
    auto* rec = a->gameObject()->AddComponent<Recorder>();
    for (const Case& k : cases) {
        rec->log.clear();
        EventSystem::Get().pixelDragThreshold = k.threshold;
        // The threshold is in window pixels while the pointer helpers take canvas units, hence the
        // division: at a scale of 0.5, 10 window pixels are 20 canvas units.
        float canvasDistance = k.moveWindowPx / UISystem::CanvasScale();
        Down({100, 100});
        Move({100 + canvasDistance, 100});
        Up({100 + canvasDistance, 100});
        Step();
        std::string what = "threshold " + std::to_string(k.threshold) + " move " + std::to_string(k.moveWindowPx);
        EXPECT_EQ(rec->Count("begin"), k.drag ? 1 : 0) << what;
        EXPECT_EQ(rec->Count("end"), k.drag ? 1 : 0) << what;
        EXPECT_EQ(rec->Count("click"), k.drag ? 0 : 1) << what;
    }
}

TEST_F(UIEventTest, DragEventsCarryDeltaAndEndOnRelease) {
    Image* a = MakeImage("a", canvas->transform(), {0, 0}, {600, 600});
    auto* rec = a->gameObject()->AddComponent<Recorder>();
    Down({100, 100});
    Step();
    Move({150, 100});
    Step();
    EXPECT_TRUE(rec->last.dragging);
    // The delta covers the full move from the press, 150 - 100 = 50; the stretch used up in
    // crossing the threshold is not taken off.
    EXPECT_NEAR(rec->last.delta.x, 50, 0.01f);
    Move({150, 180});
    Step();
    EXPECT_NEAR(rec->last.delta.y, 80, 0.01f);
    EXPECT_EQ(rec->last.pointerDrag, a->gameObject());
    Up({150, 180});
    Step();
    // The first move past the threshold gives both begin and drag, the second just a drag. The up
    // precedes the end, and no click follows a drag.
    EXPECT_EQ(rec->log, (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "end"}));
}

TEST_F(UIEventTest, EventsBubbleToTheNearestAncestorHandler) {
    Image* panel = MakeImage("panel", canvas->transform(), {0, 0}, {400, 400});
    auto* outer = panel->gameObject()->AddComponent<ClickOnly>();
    RectTransform* middle = MakeRect("middle", panel->transform(), {0, 0}, {400, 400});
    auto* inner = middle->gameObject()->AddComponent<ClickOnly>();
    Image* icon = MakeImage("icon", middle, {10, 10}, {50, 50});
    (void)icon;
    // The icon is hit but handles nothing, so the search climbs. The handler on middle takes the
    // click and ends the search; the one on panel gets it only once the nearer handler is
    // disabled.
    Tap({20, 20});
    EXPECT_EQ(inner->clicks, 1);
    EXPECT_EQ(outer->clicks, 0);
    inner->SetEnabled(false);
    Tap({20, 20});
    EXPECT_EQ(outer->clicks, 1);
}

TEST_F(UIEventTest, ButtonClicksTintsAndHonoursInteractable) {
    Image* img = MakeImage("button", canvas->transform(), {0, 0}, {200, 200});
    auto* button = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Down({50, 50});
    Step();
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(img->tint(), button->pressedColor);
    Up({50, 50});
    Step();
    EXPECT_EQ(clicks, 1);
    // Released, the mouse is still over it (a white image: the hover step is darker).
    EXPECT_EQ(img->tint(), button->HoverTint(*img));
    EXPECT_NE(img->tint(), button->normalColor);
    Move({300, 300});
    Step();
    EXPECT_EQ(img->tint(), button->normalColor);

    button->interactable = false;
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(img->tint(), button->disabledColor);

    button->interactable = true;
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    // The button's own flag stays true here: a group above it is enough to switch it off, and both
    // must allow input for a click to count.
    group->interactable = false;
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    group->interactable = true;
    Tap({50, 50});
    EXPECT_EQ(clicks, 2);
}

// The mouse over an interactable widget brightens it and asks for the hand cursor; a finger, a
// widget that takes no input, a widget a popup now covers and a mouse gone out of the window do
// not.
TEST_F(UIEventTest, MouseHoverHighlightsButtonsAndShowsTheHand) {
    Image* img = MakeImage("button", canvas->transform(), {0, 0}, {200, 200});
    img->color = Color{0.12f, 0.52f, 0.29f, 1};  // a green button: it brightens
    auto* button = img->gameObject()->AddComponent<Button>();
    Image* plain = MakeImage("plain", canvas->transform(), {300, 0}, {100, 100});
    // A white pill cannot brighten: it takes the same step darker, so the hover still shows.
    Image* pill = MakeImage("pill", canvas->transform(), {0, 300}, {200, 100});
    auto* pillButton = pill->gameObject()->AddComponent<Button>();
    Step();
    EXPECT_EQ(backend->Cursor(), CursorKind::Arrow);
    EXPECT_EQ(img->tint(), button->normalColor);

    Move({50, 50});
    Step();
    EXPECT_TRUE(button->isHovered());
    EXPECT_EQ(img->tint(), button->highlightedColor);
    EXPECT_EQ(backend->Cursor(), CursorKind::Hand);

    Move({50, 320});
    Step();
    EXPECT_TRUE(pillButton->isHovered());
    EXPECT_FALSE(button->isHovered());
    EXPECT_EQ(img->tint(), button->normalColor);
    EXPECT_LT(pill->tint().r, 1.0f);
    // The darker step mirrors the highlight around 1: a highlight of 1.1 would give a tint of 2 -
    // 1.1 = 0.9.
    EXPECT_NEAR(pill->tint().r, 2.0f - pillButton->highlightedColor.r, 1e-6);
    EXPECT_EQ(backend->Cursor(), CursorKind::Hand);

    Move({320, 20});  // over a picture that is no button
    Step();
    EXPECT_EQ(pill->tint(), pillButton->normalColor);
    EXPECT_FALSE(button->isHovered());
    EXPECT_EQ(img->tint(), button->normalColor);
    EXPECT_EQ(plain->tint(), Color::White());
    EXPECT_EQ(backend->Cursor(), CursorKind::Arrow);

    Move({50, 50}, 1);  // a finger moving does not hover
    Step();
    EXPECT_FALSE(button->isHovered());
    EXPECT_EQ(backend->Cursor(), CursorKind::Arrow);

    Move({60, 60});
    Step();
    ASSERT_EQ(backend->Cursor(), CursorKind::Hand);
    // A change of the flag shows on the next Step without a pointer move, in both directions, so
    // the hover cannot depend on move events alone.
    button->interactable = false;
    Step();
    EXPECT_EQ(img->tint(), button->disabledColor);
    EXPECT_EQ(backend->Cursor(), CursorKind::Arrow);
    button->interactable = true;
    Step();
    EXPECT_EQ(backend->Cursor(), CursorKind::Hand);

    // A cover opens under the still pointer: the button below loses the hover.
    Image* cover = MakeImage("cover", canvas->transform(), {0, 0}, {250, 250});
    Step();
    EXPECT_EQ(img->tint(), button->normalColor);
    EXPECT_EQ(backend->Cursor(), CursorKind::Arrow);
    cover->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(img->tint(), button->highlightedColor);

    // The mouse leaves the window: the hover ends at once, with no other mouse event; a finger
    // leaving means nothing. The next move over the button brings it back.
    InputEvent leave;
    leave.type = InputEvent::Type::PointerLeave;
    leave.pointerId = 1;
    backend->Push(leave);
    Step();
    EXPECT_TRUE(button->isHovered());
    leave.pointerId = 0;
    backend->Push(leave);
    Step();
    EXPECT_FALSE(button->isHovered());
    EXPECT_EQ(img->tint(), button->normalColor);
    EXPECT_EQ(backend->Cursor(), CursorKind::Arrow);
    // The last known position is still over the button, so a further frame shows that the hover is
    // not worked out from that position once the mouse has left.
    Step();
    EXPECT_FALSE(button->isHovered()) << "the hover came back with no mouse in the window";
    Move({60, 60});
    Step();
    EXPECT_TRUE(button->isHovered());
    EXPECT_EQ(backend->Cursor(), CursorKind::Hand);
}

// With reading order the focus goes through rows from the top (canvas y grows upwards), each
// from left to right, whatever order the buttons were built in; a button whose middle lies
// within the height of a row's top button is in that row.
TEST_F(UIEventTest, FocusInReadingOrder) {
    // The point is the lower left corner, so a box covers y from at.y to at.y + size.y.
    struct Box {
        const char* name;
        Vector2 at, size;
    };
    struct Case {
        const char* what;
        std::vector<Box> built;
        std::vector<std::string> order;
    };
    // In the uneven row the middles are at 860, 880 and 860, and the two boxes that reach highest
    // span 830 to 930 and 790 to 930, so all three share a row. In the last case \"second\" has
    // its middle at 840 + 50 = 890, below the 900 where \"first\" begins, so it starts a row of
    // its own.
    const Case cases[] = {
        {"three rows built bottom up",
         {{"low", {400, 100}, {200, 100}}, {"mid", {400, 500}, {200, 100}}, {"top", {400, 900}, {200, 100}}},
         {"top", "mid", "low"}},
        {"a row built right to left, not quite level",
         {{"right", {700, 800}, {200, 120}}, {"middle", {400, 830}, {200, 100}}, {"left", {100, 790}, {200, 140}}},
         {"left", "middle", "right"}},
        {"the top row, then a wide button, then a row of two",
         {{"wide", {100, 600}, {800, 140}}, {"b", {600, 300}, {300, 120}}, {"settings", {800, 1700}, {220, 120}},
          {"a", {100, 310}, {300, 100}}, {"help", {100, 1700}, {220, 120}}},
         {"help", "settings", "wide", "a", "b"}},
        {"a button lower than the row's top button's middle starts a row",
         {{"second", {500, 840}, {200, 100}}, {"first", {100, 900}, {200, 100}}},
         {"first", "second"}},
    };
    for (const Case& c : cases) {
        GameObject* window = GameObject::CreateUI(c.what, canvas->transform());
        std::vector<std::string> built;
        for (const Box& b : c.built) {
            MakeImage(b.name, window->transform(), b.at, b.size)->gameObject()->AddComponent<Button>();
            built.push_back(b.name);
        }
        auto* focus = window->AddComponent<FocusGroup>();
        // Asks the group anew on each call, so the switch to reading order below is seen without
        // rebuilding the window.
        auto names = [&] {
            std::vector<std::string> out;
            for (Selectable* s : focus->Buttons()) out.push_back(s->gameObject()->name);
            return out;
        };
        EXPECT_EQ(names(), built) << c.what << ": hierarchy order by default";
        focus->readingOrder = true;
        EXPECT_EQ(names(), c.order) << c.what;
        // Tab follows it, round from the last to the first.
        focus->Open();
        std::vector<std::string> tabbed;
        // One Tab more than there are buttons, to see the wrap. After Open the first Tab lands on
        // the first button, so three buttons give top, mid, low, top.
        for (size_t i = 0; i <= c.order.size(); ++i) {
            focus->HandleKey(Key::Tab);
            tabbed.push_back(focus->Focused()->gameObject()->name);
        }
        std::vector<std::string> expected = c.order;
        expected.push_back(c.order.front());
        EXPECT_EQ(tabbed, expected) << c.what;
        Destroy(window);
        Step();
    }
}

TEST_F(UIEventTest, TouchPointersAreIndependent) {
    Image* a = MakeImage("a", canvas->transform(), {0, 0}, {200, 200});
    auto* ra = a->gameObject()->AddComponent<ClickOnly>();
    Image* b = MakeImage("b", canvas->transform(), {500, 0}, {200, 200});
    auto* rb = b->gameObject()->AddComponent<ClickOnly>();
    // The two presses overlap and end in the other order. Each pointer id keeps its own press, so
    // releasing pointer 2 first does not end or cancel the press of pointer 1.
    Down({50, 50}, 1);
    Down({550, 50}, 2);
    Up({550, 50}, 2);
    Up({50, 50}, 1);
    Step();
    EXPECT_EQ(ra->clicks, 1);
    EXPECT_EQ(rb->clicks, 1);
}

TEST_F(UIEventTest, SliderFollowsThePointerAndNotifies) {
    Image* track = MakeImage("slider", canvas->transform(), {100, 100}, {400, 40});
    Image* fill = MakeImage("fill", track->transform(), {0, 0}, {400, 40});
    auto* slider = track->gameObject()->AddComponent<Slider>();
    slider->fillImage = fill;
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // The track spans x 100 to 500, so the value is (200 - 100) / 400 = 0.25. The press alone sets
    // it, before any move or release.
    Down({200, 120});
    Step();
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    EXPECT_NEAR(fill->fillAmount, 0.25f, 1e-4f);
    EXPECT_EQ(fill->type, Image::Type::Filled);
    Move({202, 120});  // under the drag threshold: a slider follows at once
    Step();
    EXPECT_NEAR(slider->value(), 0.255f, 1e-4f);
    // Past the track's end, (900 - 100) / 400 = 2 is clamped to 1.
    Move({900, 120});
    Up({900, 120});
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    // One call for each change: 0.25, 0.255 and 1. The release at the same place changes nothing
    // and so is silent.
    ASSERT_EQ(values.size(), 3u);
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(values.size(), 3u);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
}

TEST_F(UIEventTest, ToggleAndSwitch) {
    Image* box = MakeImage("toggle", canvas->transform(), {0, 0}, {100, 100});
    Image* check = MakeImage("check", box->transform(), {10, 10}, {80, 80});
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    toggle->graphic = check;
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    Step();
    EXPECT_FALSE(check->gameObject()->activeSelf());
    Tap({50, 50});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->gameObject()->activeSelf());
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(seen, std::vector<bool>{true});

    Image* trackImg = MakeImage("switch", canvas->transform(), {300, 0}, {200, 100});
    Image* knob = MakeImage("knob", trackImg->transform(), {0, 0}, {80, 80});
    auto* sw = trackImg->gameObject()->AddComponent<ToggleSlider>();
    sw->knob = static_cast<RectTransform*>(knob->transform());
    std::vector<bool> swSeen;
    sw->onValueChanged.AddListener([&](bool on) { swSeen.push_back(on); });
    Step();
    float offX = knob->rectTransform()->WorldRect().center().x;
    // The switch places the knob itself. Built with its centre at 340, the knob moves to the
    // track's left edge at 300, plus a margin of 6, plus half its width of 80: 346. Turned on, it
    // mirrors this from the right edge: 500 - 6 - 40 = 454.
    EXPECT_NEAR(offX, 300 + 6 + 40, 0.01f);
    Tap({400, 50});
    EXPECT_TRUE(sw->isOn());
    EXPECT_TRUE(sw->animating());
    Step(20);  // 0.33 s > 0.15 s
    EXPECT_FALSE(sw->animating());
    EXPECT_NEAR(knob->rectTransform()->WorldRect().center().x, 500 - 6 - 40, 0.01f);
    EXPECT_EQ(trackImg->color, sw->onColor);
    sw->Set(false);  // at once, notified
    EXPECT_FALSE(sw->animating());
    EXPECT_NEAR(knob->rectTransform()->WorldRect().center().x, offX, 0.01f);
    // The second argument turns the notification off, so the list below ends with the false of the
    // call before.
    sw->Set(true, false);
    EXPECT_EQ(swSeen, (std::vector<bool>{true, false}));
}

TEST_F(UIEventTest, ScrollRectDragsClampsAndScrollsByWheel) {
    auto [view, content] = MakeScrollView();
    auto* button = MakeImage("item", content, {0, -100}, {400, 100})->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // Without inertia the content stays where the drag leaves it, so exact positions can be
    // checked.
    scroll->inertia = false;
    Step();
    // The mask comes with the ScrollRect; the set-up adds just an image to the view.
    EXPECT_NE(view->gameObject()->GetComponent<RectMask2D>(), nullptr);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);

    // A drag that starts on the button scrolls and does not click it.
    Down({200, 350});
    Step();
    Move({200, 450});
    Step();
    Move({200, 550});
    Up({200, 550});
    Step();
    EXPECT_EQ(clicks, 0);
    // The content follows the pointer one to one: 550 - 350 = 200, with the first move counted in
    // full. The button loses its click because the press became a drag of the ScrollRect above it.
    EXPECT_NEAR(content->anchoredPosition.y, 200, 0.01f);
    // Clamped at the end.
    Down({200, 50});
    Move({200, 300});
    Move({200, 390});
    // The pointer travels 1390 - 50 = 1340 in all, but from 200 just 400 are left to the end, so
    // the position stops at 600.
    Move({200, 1390});
    Up({200, 1390});
    Step();
    EXPECT_NEAR(content->anchoredPosition.y, 600, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);

    InputEvent wheel;
    wheel.type = InputEvent::Type::Wheel;
    wheel.position = W({200, 200});
    wheel.wheel = {0, 1};  // away from the user: towards the top
    backend->Push(wheel);
    Step();
    EXPECT_NEAR(content->anchoredPosition.y, 600 - scroll->scrollSensitivity, 0.01f);

    // Items scrolled out of the viewport are clipped from raycasts.
    scroll->SetVerticalNormalizedPosition(0);
    Step();
    EXPECT_NE(EventSystem::Get().Raycast({200, 350}), button->gameObject());
}

TEST_F(UIEventTest, ElasticScrollSpringsBack) {
    auto [view, content] = MakeScrollView();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    Step();
    Down({200, 200});
    Move({200, 100});
    Move({200, 0});  // pulled down past the top
    Step();
    // The content starts at its top, position 0, so the whole pull of 200 is beyond the end and is
    // damped. The sign is negative because the content goes down.
    float pulled = content->anchoredPosition.y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -200);  // rubber band: less than the pointer moved
    Up({200, 0});
    // The spring works over frames, so it is given 60 of them, and the result may be off by half a
    // unit.
    Step(60);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.5f);
}
