/*
 * Checks the table from key names to Key values, then the per-frame key state that Input keeps in
 * static calls: SetEvents starts a frame, queries read it, and UseKey marks a key within it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Input.h"

using Engine::Key;
using Engine::KeyFromName;

// Letters match in either case ("a" and "A" both give Key::A), but named keys match only as
// spelled: "Tab" is a key, "tab" gives Key::None.
TEST(InputTest, KeyNamesOfScriptedPlay) {
    struct Case {
        std::string name;
        Key key;
    };
    const Case cases[] = {
        {"Return", Key::Return}, {"Escape", Key::Escape}, {"BackSpace", Key::Backspace}, {"space", Key::Space},
        {"a", Key::A},           {"A", Key::A},           {"z", Key::Z},                 {"Q", Key::Q},
        {"Tab", Key::Tab},       {"Left", Key::Left},     {"Right", Key::Right},         {"Up", Key::Up},
        {"Down", Key::Down},     {"F11", Key::F11},       {"F1", Key::F1},               {"1", Key::Digit1},
        {"0", Key::Digit0},      {"9", Key::Digit9},
        // One spelling per key: the others name no key.
        {"Backspace", Key::None}, {"Space", Key::None},  {"return", Key::None},         {"Enter", Key::None},
        {"", Key::None},          {"10", Key::None},      {"@", Key::None},              {"`", Key::None},
        {"ab", Key::None},        {"tab", Key::None},     {"f11", Key::None},            {"F2", Key::None},
        {"f1", Key::None},
    };
    // The quotes keep the empty name visible in a failure message.
    for (const auto& c : cases) EXPECT_EQ(KeyFromName(c.name), c.key) << '"' << c.name << '"';
}

TEST(InputTest, KeysDownAndUsedThisFrame) {
    Engine::InputEvent down;
    down.type = Engine::InputEvent::Type::KeyDown;
    down.key = Key::Escape;
    // A release of a different key in the same batch shows that the query looks at the event type,
    // not just the key.
    Engine::InputEvent up;
    up.type = Engine::InputEvent::Type::KeyUp;
    up.key = Key::Return;
    Engine::Input::SetEvents({down, up});
    EXPECT_TRUE(Engine::Input::BackKeyDown());
    EXPECT_FALSE(Engine::Input::KeyDownThisFrame(Key::Return)) << "released, not pressed";
    // A press alone does not count as used; only the UseKey call below changes the answer.
    EXPECT_FALSE(Engine::Input::KeyUsed(Key::Escape));
    Engine::Input::UseKey(Key::Escape);
    EXPECT_TRUE(Engine::Input::KeyUsed(Key::Escape));
    // An empty batch stands for a frame without input, so both the press and the used mark must be
    // gone.
    Engine::Input::SetEvents({});
    EXPECT_FALSE(Engine::Input::BackKeyDown());
    EXPECT_FALSE(Engine::Input::KeyUsed(Key::Escape)) << "a new frame forgets the used keys";
}
