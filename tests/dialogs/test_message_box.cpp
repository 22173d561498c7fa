/*
 * Checks message boxes from the call that shows them to the end of their close: texts and buttons,
 * taps, the back key and the actions behind them. Each test shows a box on the host, lets its open
 * finish, then sends input and looks at what ran. A button's action runs at once with the input,
 * while the box is already off the host's list but still fading, and much of the checking concerns
 * that gap.
 */
#include <string>
#include <vector>

#include "DialogsFixture.h"
#include "core/StringManager.h"

using namespace Engine;
using namespace Mivaro;

namespace {

class MessageBoxTest : public DialogsTest {
protected:
    // The base fixture comes first, as the host is built on it. The string table is static, so
    // TearDown empties it again before the next test.
    void SetUp() override {
        DialogsTest::SetUp();
        StringManager::LoadFromText(R"({"t_key": "Title text", "b_key": "Body text"})");
        host = MakeHost();
    }
    void TearDown() override {
        StringManager::stringTable.clear();
        DialogsTest::TearDown();
    }
    // The child must exist and carry a Text; nothing here checks for null.
    static std::string TextOf(MessageBox* box, const std::string& child) {
        return box->transform()->Find(child)->gameObject()->GetComponent<Text>()->text;
    }
    static std::string LabelOf(SafeButton* b) { return b->transform()->Find("Label")->gameObject()->GetComponent<Text>()->text; }
    // Canvas positions of the buttons: a single OK sits in the middle at 540, while a pair sits
    // 200 to either side of it.
    static constexpr Vector2 kOkAlone{540, 400}, kOk{740, 400}, kCancel{340, 400};
    RootCanvas* host = nullptr;
};

TEST_F(MessageBoxTest, TheFormsFillTitleAndBodyWithOrWithoutTheStringTable) {
    struct Case {
        const char* what;
        std::function<MessageBox*(RootCanvas*)> show;
        std::string kind, title, body;
    };
    // The shorter overloads take the body first and leave the title empty. In the key forms a key
    // found in the table becomes its text, and an unknown key is shown as it is. Null actions are
    // accepted throughout.
    const std::vector<Case> cases = {
        {"ok", [](RootCanvas* h) { return h->ShowDialogOk("T", "B", nullptr); }, "message_box_ok", "T", "B"},
        {"ok without title", [](RootCanvas* h) { return h->ShowDialogOk("B", nullptr); }, "message_box_ok", "", "B"},
        {"ok with keys", [](RootCanvas* h) { return h->ShowDialogOkWithKey("t_key", "b_key", nullptr); },
         "message_box_ok", "Title text", "Body text"},
        {"ok with the body key only", [](RootCanvas* h) { return h->ShowDialogOkWithKey("b_key", nullptr); },
         "message_box_ok", "", "Body text"},
        {"unknown keys show themselves", [](RootCanvas* h) { return h->ShowDialogOkWithKey("no_t", "no_b", nullptr); },
         "message_box_ok", "no_t", "no_b"},
        {"ok cancel", [](RootCanvas* h) { return h->ShowDialogOkCancel("T", "B", nullptr, nullptr); },
         "message_box_ok_cancel", "T", "B"},
        {"ok cancel without title", [](RootCanvas* h) { return h->ShowDialogOkCancel("B", nullptr, nullptr); },
         "message_box_ok_cancel", "", "B"},
        {"ok cancel with keys",
         [](RootCanvas* h) { return h->ShowDialogOkCancelWithKey("t_key", "b_key", nullptr, nullptr); },
         "message_box_ok_cancel", "Title text", "Body text"},
        {"ok cancel with the body key only",
         [](RootCanvas* h) { return h->ShowDialogOkCancelWithKey("b_key", nullptr, nullptr); },
         "message_box_ok_cancel", "", "Body text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageBox* box = c.show(host);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(host->TopCanvas(), box);
        EXPECT_EQ(box->Kind(), c.kind);
        EXPECT_EQ(TextOf(box, "Title"), c.title);
        EXPECT_EQ(TextOf(box, "Body"), c.body);
        EXPECT_EQ(box->TitleText(), c.title);
        // An empty title takes no room.
        EXPECT_EQ(box->transform()->Find("Title")->gameObject()->activeSelf(), !c.title.empty());
        EXPECT_EQ(box->BodyText(), c.body);
        const std::vector<std::string> buttons = c.kind == "message_box_ok" ? std::vector<std::string>{"OkButton"}
                                                                              : std::vector<std::string>{"OkButton", "CancelButton"};
        EXPECT_EQ(box->ButtonNames(), buttons);
        // Removes the box without playing its close, and the frame after it carries out the
        // destruction, so the next case starts on an empty host.
        host->Clear();
        Step();
    }
}

TEST_F(MessageBoxTest, OkClosesTheBoxAndRunsItsActionBeforeTheCloseEnds) {
    int oks = 0;
    MessageBox* box = host->ShowDialogOk("T", "B", [&] { ++oks; });
    Ref<GameObject> object(box->gameObject());
    // Twelve frames let the open finish before the tap.
    Step(12);
    Tap(kOkAlone);
    EXPECT_EQ(oks, 1);
    // The box leaves the list at the start of its close, so the host reports no dialog while the
    // object still exists.
    EXPECT_FALSE(host->HasDialog());
    EXPECT_TRUE(object);  // still fading
    Step(12);
    EXPECT_FALSE(object);
}

TEST_F(MessageBoxTest, OkTwiceWithinTheThrottleRunsOnce) {
    int oks = 0;
    host->ShowDialogOk("T", "B", [&] { ++oks; });
    Step(12);
    Tap(kOkAlone);
    Step();  // 0.1 s after the first
    Tap(kOkAlone);
    EXPECT_EQ(oks, 1);
}

TEST_F(MessageBoxTest, AClosingBoxTakesNoMoreTaps) {
    int oks = 0;
    host->ShowDialogOk("T", "B", [&] { ++oks; });
    Step(12);
    Tap(kOkAlone);
    // Waiting out the throttle first means that what stops the second tap is the closing box
    // itself.
    Step(5);  // past the throttle, the close still plays
    Tap(kOkAlone);
    EXPECT_EQ(oks, 1);
}

TEST_F(MessageBoxTest, CancelRunsItsOwnActionAndTheOkActionNever) {
    std::vector<std::string> ran;
    host->ShowDialogOkCancel("T", "B", [&] { ran.push_back("ok"); }, [&] { ran.push_back("cancel"); });
    Step(12);
    Tap(kCancel);
    // Runs past the end of the close, to catch an OK action that fires late.
    Step(15);
    EXPECT_EQ(ran, std::vector<std::string>{"cancel"});
    EXPECT_FALSE(host->HasDialog());
}

TEST_F(MessageBoxTest, TheActionMayOpenTheNextBox) {
    MessageBox* second = nullptr;
    // The first box has left the list by the time its action shows the second, which is why the
    // list ends with one entry and not two.
    host->ShowDialogOk("T", "first", [&] { second = host->ShowDialogOk("T", "second", nullptr); });
    Step(12);
    Tap(kOkAlone);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(host->TopCanvas(), second);
    EXPECT_EQ(host->Dialogs().size(), 1u);
}

TEST_F(MessageBoxTest, ButtonTextsChangeOnlyWhereTheTemplateHasThem) {
    MessageBox* box = host->ShowDialogOkCancel("T", "B", nullptr, nullptr);
    box->UpdateOkButtonText("Yes");
    box->UpdateCancelButtonText("No");
    EXPECT_EQ(LabelOf(box->OkButton()), "Yes");
    EXPECT_EQ(LabelOf(box->CancelButton()), "No");
    MessageBox* single = host->ShowDialogOk("T", "B", nullptr);
    // The label isn't read back for this box, since LabelOf would follow the null cancel button.
    single->UpdateCancelButtonText("No");  // no such text: nothing happens
    EXPECT_EQ(single->CancelButton(), nullptr);
}

TEST_F(MessageBoxTest, TheBackKeyIsCancelWhenThereIsOneElseOk) {
    struct Case {
        bool withCancel;
        std::string expected;
    };
    for (const Case& c : {Case{true, "cancel"}, Case{false, "ok"}}) {
        SCOPED_TRACE(c.expected);
        std::vector<std::string> ran;
        if (c.withCancel)
            host->ShowDialogOkCancel("T", "B", [&] { ran.push_back("ok"); }, [&] { ran.push_back("cancel"); });
        else
            host->ShowDialogOk("T", "B", [&] { ran.push_back("ok"); });
        Step(12);
        PressEscape();
        EXPECT_EQ(ran, std::vector<std::string>{c.expected});
        // The box marks the key as used, which lets other readers of the same press ignore it.
        EXPECT_TRUE(Input::KeyUsed(Key::Escape));
        // Lets the close finish before the pass ends, because the box's actions hold references to
        // this pass's ran.
        Step(15);
    }
}

TEST_F(MessageBoxTest, TheBackKeyGoesToTheTopBoxOnly) {
    std::vector<std::string> ran;
    host->ShowDialogOk("T", "lower", [&] { ran.push_back("lower"); });
    host->ShowDialogOk("T", "upper", [&] { ran.push_back("upper"); });
    Step(12);
    PressEscape();
    EXPECT_EQ(ran, std::vector<std::string>{"upper"});
    // While the upper box closes the key is swallowed; then the lower one takes it.
    Step(5);
    PressEscape();
    EXPECT_EQ(ran, std::vector<std::string>{"upper"});
    // With the five frames above, this makes 17 since the first press, enough for the upper box to
    // be gone and the key to reach the lower one.
    Step(12);
    PressEscape();
    EXPECT_EQ(ran, (std::vector<std::string>{"upper", "lower"}));
}

}  // namespace
