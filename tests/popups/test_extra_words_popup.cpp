/*
 * Opens the extra-words list with word lists of different lengths and checks its rows, scrolling,
 * taps, keyboard focus and the ways it closes. The fixture builds one popup per test; Open passes
 * the words as a single std::any, lets the opening zoom finish, and has every close appended to a
 * shared list that two of the tests compare. A test that opens the popup again first closes it and
 * runs ten frames. Positions are read from the laid-out world rectangles, so the tests follow the
 * layout instead of fixed coordinates.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "content/popups/Popups.h"
#include "core/StringManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusGroup.h"
#include "support/ShippedUITest.h"

using Mivaro::StringManager;
using Pelloran::ExtraWordsPopup;

namespace {

// The popup as the game's template builds it, on the shipped string table.
class ExtraWordsPopupTest : public ShippedUITest {
protected:
    ExtraWordsPopupTest() : ShippedUITest("wi_extra_popup") {}
    void SetUp() override {
        ShippedUITest::SetUp();
        // At 0.05 s a frame, Step(10) runs half a second and Step(20) a full one; the waits in
        // these tests are counted in such frames.
        SetFrameTime(0.05f);
        popup = Content::BuildExtraWordsPopup(canvas->transform());
        Step();
    }
    // Does not hide an open popup and does not clear closes, so entries from earlier openings in
    // the same test stay in the list.
    void Open(const std::vector<std::string>& words) {
        popup->Show(Quarnell::PopupData{std::any(words)}, [this](bool cancelled, const Quarnell::PopupData&) {
            closes.push_back(cancelled ? "cancelled" : "closed");
        });
        Step(10);  // the zoom is over
    }
    std::vector<std::string> RowWords() const {
        std::vector<std::string> out;
        for (Engine::GameObject* row : popup->Rows()) {
            // A row without a text yields a placeholder that equals no test word, so the
            // comparison fails with a readable list and no null pointer is followed.
            auto* text = row->GetComponentInChildren<Engine::Text>();
            out.push_back(text ? text->text : "<no text>");
        }
        return out;
    }
    static Engine::Vector2 Centre(Engine::GameObject* g) { return g->rectTransform()->WorldRect().center(); }
    static Engine::Vector2 Centre(Engine::Component* c) { return Centre(c->gameObject()); }
    // The topmost object at a point may be a row's label and not the row itself, so a hit on a
    // descendant counts too; a point that hits nothing gives false.
    bool Reaches(Engine::GameObject* target, Engine::Vector2 at) const {
        Engine::GameObject* hit = Engine::EventSystem::Get().Raycast(at);
        return hit && (hit == target || hit->transform()->IsChildOf(target->transform()));
    }

    ExtraWordsPopup* popup = nullptr;
    std::vector<std::string> closes;
};

// n must lie between 0 and 20, the length of the array, since the end pointer is kWords + n. STEAL
// after TESLA breaks the alphabetical order, so a popup that sorted its words would fail the order
// test with Words(20).
std::vector<std::string> Words(int n) {
    static const char* kWords[] = {"ALE", "ATE", "EAT", "LAST", "LET", "SALE", "SALT", "SAT", "SEA", "SEAL",
                                   "SEAT", "SET", "SLATE", "STALE", "TALE", "TEA", "TEAL", "TEAS", "TESLA", "STEAL"};
    return {kWords, kWords + n};
}

}  // namespace

TEST_F(ExtraWordsPopupTest, RowsShowTheWordsInTheOrderGivenOrTheEmptyLine) {
    struct Case { std::vector<std::string> words; };
    // Each opening replaces the rows of the one before: more, none, fewer again.
    const Case cases[] = {{{"TAR", "EAT", "ATE"}}, {{}}, {Words(20)}, {{"TEA"}}, {Words(5)}};
    // The sizes run 3, 0, 20, 1, 5, so rows left over from a longer list would show up in the
    // comparison with a shorter one.
    for (const auto& c : cases) {
        Open(c.words);
        ASSERT_TRUE(popup->isShowing);
        EXPECT_EQ(RowWords(), c.words);
        EXPECT_EQ(popup->Words(), c.words);
        const bool empty = c.words.empty();
        EXPECT_EQ(popup->emptyState->activeInHierarchy(), empty) << c.words.size();
        EXPECT_EQ(popup->countText->gameObject()->activeInHierarchy(), !empty);
        if (empty) {
            EXPECT_EQ(popup->emptyState->GetComponentInChildren<Engine::Text>()->text, StringManager::Find("ui_extra_words_empty"));
        } else {
            EXPECT_NE(popup->countText->text.find(std::to_string(c.words.size())), std::string::npos) << popup->countText->text;
        }
        popup->Hide(false);
        Step(10);
    }
    for (const char* key : {"ui_extra_words_title", "ui_extra_words_count", "ui_extra_words_empty", "ui_close"})
        EXPECT_NE(StringManager::Find(key), key) << "the string table has " << key;
}

TEST_F(ExtraWordsPopupTest, RowsLieInThreeColumnsAndScrollWhenMoreThanTheAreaHolds) {
    // Twenty words in three columns make seven lines, the last with two words, which is more than
    // the area can show.
    Open(Words(20));
    auto rows = popup->Rows();
    ASSERT_EQ(rows.size(), 20u);
    const Engine::Vector2 a = Centre(rows[0]), b = Centre(rows[1]), c = Centre(rows[2]), d = Centre(rows[3]);
    EXPECT_NEAR(a.y, b.y, 0.5f);
    EXPECT_NEAR(b.y, c.y, 0.5f);
    EXPECT_LT(a.x, b.x);
    EXPECT_LT(b.x, c.x);
    EXPECT_NEAR(d.x, a.x, 0.5f) << "the fourth word starts the second line";
    EXPECT_LT(d.y, a.y);
    // Rows do not overlap: the gap between columns is at least the layout's spacing.
    EXPECT_GE(rows[1]->rectTransform()->WorldRect().xMin() - rows[0]->rectTransform()->WorldRect().xMax(), 10.0f);

    // The last row lies below the word area and takes no tap there; a drag up brings it in.
    const Engine::Rect view = popup->wordsScroll->gameObject()->rectTransform()->WorldRect();
    Engine::GameObject* last = rows.back();
    EXPECT_LT(Centre(last).y, view.yMin());
    // The drag starts on a row, the middle one of the second line, so it also shows that a row
    // does not keep the list from scrolling.
    const Engine::Vector2 start = Centre(rows[4]);
    Down(start);
    Step();
    for (int k = 1; k <= 10; ++k) {
        Move({start.x, start.y + 80.0f * k});
        Step();
    }
    Up({start.x, start.y + 800});
    Step(20);
    EXPECT_TRUE(view.Contains(Centre(last))) << "the last row at " << Centre(last).y << ", the area " << view.yMin() << ".." << view.yMax();
    EXPECT_TRUE(popup->isShowing) << "a drag over the rows does not close the popup";

    // The next opening starts at the top again.
    popup->Hide(false);
    Step(10);
    Open(Words(20));
    EXPECT_TRUE(view.Contains(Centre(popup->Rows().front())));
}

// The wheel scrolls the list wherever the pointer is over the word area, the gaps between rows
// included, and brings the last row into view; a wheel away from the player goes back to the top.
TEST_F(ExtraWordsPopupTest, TheWheelScrollsTheListOverTheGapsBetweenRows) {
    Open(Words(20));
    auto rows = popup->Rows();
    ASSERT_EQ(rows.size(), 20u);
    const Engine::Rect view = popup->wordsScroll->gameObject()->rectTransform()->WorldRect();
    Engine::GameObject* last = rows.back();
    ASSERT_LT(Centre(last).y, view.yMin());
    // Midway between the first two words of the first line: on no row.
    const Engine::Rect r0 = rows[0]->rectTransform()->WorldRect(), r1 = rows[1]->rectTransform()->WorldRect();
    const Engine::Vector2 gap{(r0.xMax() + r1.xMin()) / 2, r0.center().y};
    ASSERT_TRUE(view.Contains(gap));
    for (Engine::GameObject* row : rows) ASSERT_FALSE(Reaches(row, gap)) << "the point lies on a row";
    // Runs one frame per event, so thirty calls are thirty separate notches. A negative y moves
    // towards the end of the list, a positive one back to its start.
    auto wheel = [&](float y) {
        Engine::InputEvent e;
        e.type = Engine::InputEvent::Type::Wheel;
        e.position = W(gap);
        e.wheel = {0, y};
        backend->Push(e);
        Step();
    };
    for (int k = 0; k < 30; ++k) wheel(-1);
    Step(20);
    EXPECT_TRUE(view.Contains(Centre(last))) << "the last row at " << Centre(last).y << ", the area " << view.yMin() << ".." << view.yMax();
    EXPECT_TRUE(popup->isShowing);
    for (int k = 0; k < 30; ++k) wheel(1);
    Step(20);
    EXPECT_TRUE(view.Contains(Centre(rows.front())));
    // The last row has to be out of view again, which shows that the list really moved back.
    EXPECT_FALSE(view.Contains(Centre(last)));
}

TEST_F(ExtraWordsPopupTest, RowsTakeTapsOnlyWhenSomeoneListens) {
    Open({"TAR", "EAT", "ATE"});
    Engine::GameObject* eat = popup->Rows()[1];
    // No listener is set yet, so the button is off. The tap must still end at the row: if it fell
    // through to the dim, the popup would close.
    EXPECT_FALSE(eat->GetComponent<Engine::Button>()->IsInteractable());
    Tap(Centre(eat));
    EXPECT_TRUE(popup->isShowing);

    std::vector<std::string> tapped;
    popup->onWordTapped = [&](const std::string& w) { tapped.push_back(w); };
    // The listener is set before a fresh opening, and the row is fetched again afterwards so that
    // no pointer from the earlier opening is used.
    popup->Hide(false);
    Step(10);
    Open({"TAR", "EAT", "ATE"});
    eat = popup->Rows()[1];
    ASSERT_TRUE(Reaches(eat, Centre(eat)));
    Tap(Centre(eat));
    Step(5);  // past the click throttle
    Tap(Centre(popup->Rows()[2]));
    EXPECT_EQ(tapped, (std::vector<std::string>{"EAT", "ATE"}));
    EXPECT_TRUE(popup->isShowing) << "a tapped word leaves the list open";
}

TEST_F(ExtraWordsPopupTest, CloseAndATapBesideThePanelCloseItButATapOnThePanelDoesNot) {
    Open({"TAR"});
    Engine::RectTransform* panel = popup->animContainer.Get();
    ASSERT_NE(panel, nullptr);
    const Engine::Rect p = panel->WorldRect();
    Tap({p.center().x, p.yMax() - 40});  // the title
    EXPECT_TRUE(popup->isShowing);
    Tap(Centre(popup->closeButton.Get()));
    EXPECT_FALSE(popup->isShowing);
    Step(10);

    Open({"TAR"});
    Tap({p.center().x, p.yMax() + 120});  // the dim above the panel
    EXPECT_FALSE(popup->isShowing);
    // A tap on the dim counts as an ordinary close here, not as a cancel.
    EXPECT_EQ(closes, (std::vector<std::string>{"closed", "closed"}));
}

TEST_F(ExtraWordsPopupTest, EnterClosesTheListAndTabReachesTheWordsButNeverTheDim) {
    // Without a listener the word buttons are not interactable, so an empty one is set to bring
    // them into the focus round; two words and Close then make three.
    popup->onWordTapped = [](const std::string&) {};
    Open({"TAR", "EAT"});
    Engine::FocusGroup* focus = popup->Focus();
    EXPECT_EQ(focus->Focused(), popup->closeButton.Get()) << "Close is the default";
    // The focus goes round the two words and Close; the dim is no button.
    std::vector<Engine::Selectable*> buttons = focus->Buttons();
    EXPECT_EQ(buttons.size(), 3u);
    for (Engine::Selectable* b : buttons) EXPECT_NE(b->gameObject()->name, "Dim");
    EXPECT_TRUE(focus->HandleKey(Engine::Key::Tab));  // the first key shows the ring on Close
    EXPECT_TRUE(focus->RingShown());
    EXPECT_EQ(focus->Focused(), popup->closeButton.Get());
    std::vector<Engine::Selectable*> visited;
    // From Close the focus wraps to the first word, so three Tabs visit TAR, EAT and Close and
    // leave the focus where Return closes the popup.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(focus->HandleKey(Engine::Key::Tab));
        visited.push_back(focus->Focused());
    }
    const auto rows = popup->Rows();
    EXPECT_EQ(visited, (std::vector<Engine::Selectable*>{rows[0]->GetComponent<Engine::Button>(), rows[1]->GetComponent<Engine::Button>(),
                                                     popup->closeButton.Get()}))
        << "the words in order, then Close again";
    EXPECT_TRUE(focus->HandleKey(Engine::Key::Return));
    Step();
    EXPECT_FALSE(popup->isShowing);
    EXPECT_EQ(closes, (std::vector<std::string>{"closed"}));
}
