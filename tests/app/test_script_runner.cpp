/*
 * Exercises the script player in two stages: text is parsed into typed commands or one error
 * message, and parsed commands are then played against a headless app. The parse tests call Parse
 * alone and look at the variants, line numbers and messages. The play tests share a fixture whose
 * Run helper parses, plays and returns the status, while a listener records the input events and a
 * string stream collects the state output. Hooks replace the window, buttons, dialogs and ads, so
 * a test must set those it needs before calling Run. Status 0 means the script ended or quit, 2
 * that a command failed.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "support/HeadlessApp.h"

using App::ScriptRunner;
using Engine::InputEvent;
using Engine::Vector2;

namespace {

TEST(ScriptRunnerParse, EachLineBecomesItsTypedCommand) {
    const std::string script =
        "# a comment\n"
        "wait 0.5\n"
        "\n"
        "  frames 12  \n"
        "tap 10 1920\n"
        "drag 0 0 100.5 200 540 960\n"
        "click PlayButton\n"
        "type an apple \n"
        "key Return\n"
        "screenshot /tmp/a b.png\n"
        "state\n"
        "quit\n";
    std::vector<ScriptRunner::Command> c;
    std::string error;
    ASSERT_TRUE(ScriptRunner::Parse(script, c, error)) << error;
    ASSERT_EQ(c.size(), 10u);
    std::vector<int> lines;
    for (const auto& command : c) lines.push_back(command.line);
    EXPECT_EQ(lines, (std::vector<int>{2, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

    // std::get throws if the variant holds another type, so each of these lines checks the
    // command's kind as well as its value, in script order.
    EXPECT_FLOAT_EQ(std::get<App::Script::Wait>(c[0].action).seconds, 0.5f);
    EXPECT_EQ(std::get<App::Script::Frames>(c[1].action).count, 12);
    EXPECT_EQ(std::get<App::Script::Tap>(c[2].action).at, (Vector2{10, 1920}));
    EXPECT_EQ(std::get<App::Script::Drag>(c[3].action).points,
              (std::vector<Vector2>{{0, 0}, {100.5f, 200}, {540, 960}}));
    EXPECT_EQ(std::get<App::Script::Click>(c[4].action).button, "PlayButton");
    EXPECT_EQ(std::get<App::Script::Type>(c[5].action).text, "an apple") << "the rest of the line, trimmed";
    EXPECT_EQ(std::get<App::Script::Key>(c[6].action).key, Engine::Key::Return);
    EXPECT_EQ(std::get<App::Script::Screenshot>(c[7].action).file, "/tmp/a b.png");
    EXPECT_TRUE(std::holds_alternative<App::Script::State>(c[8].action));
    EXPECT_TRUE(std::holds_alternative<App::Script::Quit>(c[9].action));
}

TEST(ScriptRunnerParse, KeysMayHoldAlt) {
    std::vector<ScriptRunner::Command> c;
    std::string error;
    ASSERT_TRUE(ScriptRunner::Parse("key F11\nkey Alt+Return\nkey Tab\n", c, error)) << error;
    ASSERT_EQ(c.size(), 3u);
    const auto& f11 = std::get<App::Script::Key>(c[0].action);
    EXPECT_EQ(f11.key, Engine::Key::F11);
    EXPECT_FALSE(f11.alt);
    const auto& altReturn = std::get<App::Script::Key>(c[1].action);
    EXPECT_EQ(altReturn.key, Engine::Key::Return);
    EXPECT_TRUE(altReturn.alt);
    EXPECT_EQ(std::get<App::Script::Key>(c[2].action).key, Engine::Key::Tab);
}

TEST(ScriptRunnerParse, KeysMayHoldControlAndShift) {
    struct Case {
        const char* line;
        Engine::Key key;
        bool alt, ctrl, shift;
    };
    const Case cases[] = {
        {"key Shift+Tab", Engine::Key::Tab, false, false, true},
        {"key Ctrl+q", Engine::Key::Q, false, true, false},
        {"key Ctrl+Shift+M", Engine::Key::M, false, true, true},
        {"key Shift+Alt+Return", Engine::Key::Return, true, false, true},
        {"key F1", Engine::Key::F1, false, false, false},
        {"key 3", Engine::Key::Digit3, false, false, false},
        {"key 0", Engine::Key::Digit0, false, false, false},
    };
    for (const Case& k : cases) {
        std::vector<ScriptRunner::Command> c;
        std::string error;
        ASSERT_TRUE(ScriptRunner::Parse(std::string(k.line) + "\n", c, error)) << k.line << ": " << error;
        // Each script holds one line, so its command is at index 0; all three modifier flags are
        // compared so that a stray one fails too.
        const auto& key = std::get<App::Script::Key>(c[0].action);
        EXPECT_EQ(key.key, k.key) << k.line;
        EXPECT_EQ(key.alt, k.alt) << k.line;
        EXPECT_EQ(key.ctrl, k.ctrl) << k.line;
        EXPECT_EQ(key.shift, k.shift) << k.line;
    }
    // A modifier named twice, or a chord with no key, is no key.
    for (const char* bad : {"key Ctrl+Ctrl+q", "key Shift+", "key F2", "key 12"}) {
        // The last two have no modifier at all: F2 is not among the accepted names, and 12 is two
        // digits where a key is a single one.
        std::vector<ScriptRunner::Command> c;
        std::string error;
        EXPECT_FALSE(ScriptRunner::Parse(std::string(bad) + "\n", c, error)) << bad;
    }
}

TEST(ScriptRunnerParse, DialogAndConnectingCommands) {
    std::vector<ScriptRunner::Command> c;
    std::string error;
    ASSERT_TRUE(ScriptRunner::Parse("dialog ok ui_a\ndialog okcancel ui_b\ndialog review\nconnecting on\nconnecting off\n",
                                    c, error))
        << error;
    ASSERT_EQ(c.size(), 5u);
    const auto& ok = std::get<App::Script::Dialog>(c[0].action);
    EXPECT_EQ(ok.kind, "ok");
    EXPECT_EQ(ok.key, "ui_a");
    EXPECT_EQ(std::get<App::Script::Dialog>(c[1].action).kind, "okcancel");
    EXPECT_EQ(std::get<App::Script::Dialog>(c[2].action).kind, "review");
    // The review kind takes no KEY, so the field stays empty, whereas ok and okcancel are rejected
    // without one.
    EXPECT_EQ(std::get<App::Script::Dialog>(c[2].action).key, "");
    EXPECT_TRUE(std::get<App::Script::Connecting>(c[3].action).on);
    EXPECT_FALSE(std::get<App::Script::Connecting>(c[4].action).on);
}

TEST(ScriptRunnerParse, ABadLineIsReportedWithItsNumber) {
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"wait", "wait needs SECONDS (0 to 3600)"},
        {"wait -1", "wait needs SECONDS (0 to 3600)"},
        {"wait 3601", "wait needs SECONDS (0 to 3600)"},
        {"wait 1s", "wait needs SECONDS (0 to 3600)"},
        {"wait nan", "wait needs SECONDS (0 to 3600)"},
        {"frames 1.5", "frames needs a whole number N >= 0"},
        {"frames -1", "frames needs a whole number N >= 0"},
        {"tap 1081 5", "tap needs X Y inside 1080 x 1920"},
        {"tap 5", "tap needs X Y inside 1080 x 1920"},
        {"drag 0 0 10", "drag needs at least two points: X1 Y1 X2 Y2 ..."},
        {"drag 0 0 10 -1", "drag point 2 is not X Y inside 1080 x 1920"},
        {"hold 0 0 10", "hold needs at least two points: X1 Y1 X2 Y2 ..."},
        {"hold 0 0 1081 5", "hold point 2 is not X Y inside 1080 x 1920"},
        {"click", "click needs one NAME"},
        {"click A B", "click needs one NAME"},
        {"type", "type needs TEXT"},
        {"key Enter", "key needs one of Return, Escape, BackSpace, space, Tab, Left, Right, Up, Down, F1, F11, a digit or a letter, optionally as Alt+NAME, Ctrl+NAME or Shift+NAME"},
        {"key ab", "key needs one of Return, Escape, BackSpace, space, Tab, Left, Right, Up, Down, F1, F11, a digit or a letter, optionally as Alt+NAME, Ctrl+NAME or Shift+NAME"},
        {"key Alt+", "key needs one of Return, Escape, BackSpace, space, Tab, Left, Right, Up, Down, F1, F11, a digit or a letter, optionally as Alt+NAME, Ctrl+NAME or Shift+NAME"},
        {"key Meta+Return", "key needs one of Return, Escape, BackSpace, space, Tab, Left, Right, Up, Down, F1, F11, a digit or a letter, optionally as Alt+NAME, Ctrl+NAME or Shift+NAME"},
        {"screenshot", "screenshot needs FILE"},
        {"state now", "state takes no arguments"},
        {"quit 0", "quit takes no arguments"},
        {"cleartask", "cleartask needs a task index N (0 to 499)"},
        {"cleartask 500", "cleartask needs a task index N (0 to 499)"},
        {"cleartask -1", "cleartask needs a task index N (0 to 499)"},
        {"jump 1", "unknown command 'jump'"},
        {"dialog", "dialog needs ok KEY, okcancel KEY or review"},
        {"dialog ok", "dialog needs ok KEY, okcancel KEY or review"},
        {"dialog review ui_x", "dialog needs ok KEY, okcancel KEY or review"},
        {"dialog banner ui_x", "dialog needs ok KEY, okcancel KEY or review"},
        {"connecting", "connecting needs on or off"},
        {"connecting yes", "connecting needs on or off"},
        {"ad", "ad needs interstitial or video"},
        {"ad banner", "ad needs interstitial or video"},
        {"ad video now", "ad needs interstitial or video"},
    };
    for (const Case& k : cases) {
        std::vector<ScriptRunner::Command> c;
        std::string error;
        EXPECT_FALSE(ScriptRunner::Parse(std::string("frames 1\n# note\n") + k.line + "\nstate\n", c, error)) << k.line;
        EXPECT_EQ(error, std::string("line 3: ") + k.error) << k.line;
    }
}

// Plays scripts in a headless app with simple hooks. Every event and state line is kept in the
// members below, and a second Run in the same test adds to them instead of starting afresh.
class ScriptRunnerTest : public HeadlessAppTest {
protected:
    void SetUp() override {
        HeadlessAppTest::SetUp();
        app->onInput.AddListener([this] {
            // The events are copied when the input is announced, so a test can look at them after
            // the run, when later frames have replaced the current list.
            for (const InputEvent& e : Engine::Input::Events()) seen.push_back(e);
        });
        // Halving makes a skipped conversion visible: a script point of (100, 200) has to arrive
        // as (50, 100).
        hooks.toWindow = [](Vector2 p) { return p * 0.5f; };
        // Reports one known button and fails for any other name; the centre is in script
        // coordinates, before toWindow is applied.
        hooks.findButton = [](const std::string& name, Vector2& centre) {
            if (name != "Here") return false;
            centre = {100, 200};
            return true;
        };
        // The counter goes up with each call, so the output shows how many state commands ran and
        // in which order.
        hooks.state = [this] { return "{\"n\":" + std::to_string(++states) + "}"; };
    }
    // Parses and plays in one go, returning the runner's status. The error string serves both
    // stages: a parse failure is reported at once by the expectation, while a failing command
    // leaves its message there for the caller to compare.
    int Run(const std::string& script, std::string& error) {
        std::vector<ScriptRunner::Command> commands;
        EXPECT_TRUE(ScriptRunner::Parse(script, commands, error)) << error;
        ScriptRunner runner(*app, hooks, out);
        return runner.Run(commands, error);
    }
    std::vector<InputEvent::Type> Types() const {
        std::vector<InputEvent::Type> t;
        for (const auto& e : seen) t.push_back(e.type);
        return t;
    }

    ScriptRunner::Hooks hooks;
    std::ostringstream out;
    std::vector<InputEvent> seen;
    int states = 0;
};

TEST_F(ScriptRunnerTest, PlaysFramesStatesAndStopsAtQuit) {
    std::string error;
    const uint64_t before = Engine::Time::frameCount();
    EXPECT_EQ(Run("frames 3\nstate\nwait 0.1\nstate\nquit\nstate\n", error), 0) << error;
    EXPECT_EQ(out.str(), "{\"n\":1}\n{\"n\":2}\n") << "nothing after quit";
    // The state commands add no frames: 3 come from the frames command and 0.1 × 60 = 6 from the
    // wait, 9 in all.
    EXPECT_EQ(Engine::Time::frameCount() - before, 3u + 6u) << "0.1 s is six frames of 1/60 s";
}

TEST_F(ScriptRunnerTest, ClickPressesTheButtonCentreAndAMissingButtonStopsWithStatus2) {
    std::string error;
    EXPECT_EQ(Run("click Here\nstate\nclick Gone\nstate\n", error), 2);
    EXPECT_EQ(error, "line 3: no visible, interactable button named 'Gone'");
    EXPECT_EQ(out.str(), "{\"n\":1}\n") << "the run stops at the bad line";
    ASSERT_EQ(Types(), (std::vector<InputEvent::Type>{InputEvent::Type::PointerDown, InputEvent::Type::PointerUp}));
    for (const auto& e : seen) EXPECT_EQ(e.position, (Vector2{50, 100})) << "through the window hook";
}

TEST_F(ScriptRunnerTest, DragMovesInSixStepsPerSegmentAndTypeSendsSpaceAsAKey) {
    std::string error;
    EXPECT_EQ(Run("drag 0 0 60 0 60 120\ntype a b\n", error), 0) << error;
    using T = InputEvent::Type;
    // Two segments of six steps give 12 moves between the press and the release, so the moves are
    // seen[1] to seen[12] and the release is seen[13]. The typed "a b" follows as text, a space
    // key press and text again, at 14 to 16.
    std::vector<T> expected{T::PointerDown};
    for (int i = 0; i < 12; ++i) expected.push_back(T::PointerMove);
    expected.push_back(T::PointerUp);
    expected.insert(expected.end(), {T::Text, T::KeyDown, T::Text});
    ASSERT_EQ(Types(), expected);
    // The first segment is 60 long, so one step is 10 in script units and 5 after the window hook.
    EXPECT_EQ(seen[1].position, (Vector2{5, 0})) << "a sixth of the first segment, halved";
    EXPECT_EQ(seen[13].position, (Vector2{30, 60}));
    EXPECT_EQ(seen[14].text, "a");
    EXPECT_EQ(seen[15].key, Engine::Key::Space);
}

TEST_F(ScriptRunnerTest, HoldDragsLikeDragButLeavesThePointerDown) {
    std::string error;
    EXPECT_EQ(Run("hold 0 0 60 0\nstate\n", error), 0) << error;
    using T = InputEvent::Type;
    std::vector<T> expected{T::PointerDown};
    for (int i = 0; i < 6; ++i) expected.push_back(T::PointerMove);
    // The whole list is compared, so a release sent at the end of the hold, or by the state
    // command after it, would make this fail. The last event is therefore the sixth move.
    ASSERT_EQ(Types(), expected);
    EXPECT_EQ(seen.back().position, (Vector2{30, 0})) << "the last point, halved";
}

TEST_F(ScriptRunnerTest, DialogAndConnectingGoThroughTheirHooksAndAFailureStopsTheRun) {
    std::vector<std::string> calls;
    // A hook answers with an empty string for success and with a message for failure; the runner
    // puts the line number in front of that message.
    hooks.showDialog = [&](const std::string& kind, const std::string& key) {
        calls.push_back(kind + " " + key);
        return kind == "review" ? std::string("no host") : std::string();
    };
    hooks.setConnecting = [&](bool on) {
        calls.push_back(on ? "on" : "off");
        return std::string();
    };
    std::string error;
    EXPECT_EQ(Run("dialog ok ui_a\nconnecting on\nconnecting off\ndialog review\nstate\n", error), 2);
    EXPECT_EQ(error, "line 4: no host");
    // The review entry ends in a space because its key is empty. It is recorded although it fails,
    // since the hook is called before the runner stops.
    EXPECT_EQ(calls, (std::vector<std::string>{"ok ui_a", "on", "off", "review "}));
    EXPECT_EQ(out.str(), "");
}

TEST_F(ScriptRunnerTest, AdsGoThroughTheirHookAndAFailureStopsTheRun) {
    std::string error;
    // No showAd hook is set yet, so the command itself fails with the runner's own message.
    EXPECT_EQ(Run("ad video\n", error), 2);
    EXPECT_EQ(error, "line 1: ads cannot be asked for here");
    std::vector<std::string> asked;
    hooks.showAd = [&](const std::string& kind) {
        asked.push_back(kind);
        // The size is read after the push, so the third request is the one that fails, which stops
        // the script before its state line.
        return asked.size() == 3 ? std::string("there is no ad manager") : std::string();
    };
    EXPECT_EQ(Run("ad interstitial\nad video\nad video\nstate\n", error), 2);
    EXPECT_EQ(error, "line 3: there is no ad manager");
    EXPECT_EQ(asked, (std::vector<std::string>{"interstitial", "video", "video"}));
}

TEST_F(ScriptRunnerTest, WithoutTheHooksDialogsCannotBeOpened) {
    std::string error;
    EXPECT_EQ(Run("dialog review\n", error), 2);
    EXPECT_EQ(error, "line 1: dialogs cannot be opened here");
    // The same string is passed again, so this also shows that the second failure replaces the
    // first message.
    EXPECT_EQ(Run("connecting on\n", error), 2);
    EXPECT_EQ(error, "line 1: the connecting indicator cannot be shown here");
}

}  // namespace

TEST_F(ScriptRunnerTest, ClearTaskNeedsAnIslandView) {
    std::string error;
    // clearTask is still unset here, so the command parses but fails when played.
    EXPECT_EQ(Run("cleartask 2\n", error), 2);
    EXPECT_NE(error.find("no island view"), std::string::npos) << error;
    std::vector<int> cleared;
    hooks.clearTask = [&](int task) {
        cleared.push_back(task);
        return true;
    };
    // Task 0 is a valid index and must reach the hook like any other; the hook's true lets the
    // script go on to the next line.
    EXPECT_EQ(Run("cleartask 3\ncleartask 0\n", error), 0) << error;
    EXPECT_EQ(cleared, (std::vector<int>{3, 0}));
}
