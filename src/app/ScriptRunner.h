#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <variant>
#include <vector>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Math.h"

namespace App {

// The commands of a script, each read once from its line.
namespace Script {

struct Wait {
    float seconds = 0;
};
struct Frames {
    int count = 0;
};
struct Tap {
    Engine::Vector2 at;
};
struct Drag {
    std::vector<Engine::Vector2> points;  // two or more
    bool hold = false;                    // "hold": the pointer stays down at the last point
};
struct Click {
    std::string button;
};
struct Type {
    std::string text;
};
struct Key {
    Engine::Key key = Engine::Key::None;
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
};
struct Screenshot {
    std::string file;
};
struct ClearTask {
    int task = 0;
};
struct State {};
struct Quit {};
// Opens a dialog the way the game does: "ok KEY" / "okcancel KEY" (message boxes with the body of
// string key KEY), "review" (the review confirmation).
struct Dialog {
    std::string kind;
    std::string key;
};
// Shows or hides the connecting indicator.
struct Connecting {
    bool on = false;
};
// Asks for an ad the way the game does: "interstitial" (the ad facade's ShowInterstitial) or
// "video" (the rewarded video's ShowVideo).
struct Ad {
    std::string kind;
};
using Action = std::variant<Wait, Frames, Tap, Drag, Click, Type, Key, Screenshot, State, Quit, Dialog, Connecting,
                            ClearTask, Ad>;
struct Command {
    int line = 0;
    Action action;
};

}  // namespace Script

// Plays a script of one command per line against the running game:
//   wait SECONDS | frames N | tap X Y | drag X1 Y1 X2 Y2 ... | click NAME | type TEXT |
//   key NAME | key Alt+NAME | screenshot FILE | state | quit | dialog ok KEY | dialog okcancel KEY |
//   dialog review | connecting on | connecting off |
//   cleartask N | ad interstitial | ad video
// Coordinates are in the reference space (1080 × 1920, origin at the top left). Blank lines and
// lines starting with '#' are skipped.
class ScriptRunner {
public:
    struct Hooks {
        // Reference coordinates → window pixels.
        std::function<Engine::Vector2(Engine::Vector2)> toWindow;
        // The centre (reference coordinates) of the visible, interactable button named `name`.
        std::function<bool(const std::string& name, Engine::Vector2& centre)> findButton;
        // One JSON line describing the game.
        std::function<std::string()> state;
        // Opens a dialog (kind and key as the command gives them); "" when opened, else why not.
        std::function<std::string(const std::string& kind, const std::string& key)> showDialog;
        // Shows or hides the connecting indicator; "" when done, else why not.
        std::function<std::string(bool on)> setConnecting;
        // Plays the clear of a task on the island view; false when there is no island view.
        std::function<bool(int task)> clearTask;
        // Asks for an ad ("interstitial" or "video"); "" when asked, else why not.
        std::function<std::string(const std::string& kind)> showAd;
    };

    using Command = Script::Command;

    ScriptRunner(Engine::Application& app, Hooks hooks, std::ostream& out);

    // Reads the whole script first, so a bad line stops the run before anything is played.
    // Returns false with `error` set ("line N: ...").
    static bool Parse(const std::string& text, std::vector<Command>& commands, std::string& error);

    // Runs the commands; returns the exit status (0 at the end or on quit, 2 on a command that
    // cannot be played, with `error` set).
    int Run(const std::vector<Command>& commands, std::string& error);

private:
    // Each returns "" when played, or what went wrong.
    std::string Play(const Script::Wait& c);
    std::string Play(const Script::Frames& c);
    std::string Play(const Script::Tap& c);
    std::string Play(const Script::Drag& c);
    std::string Play(const Script::Click& c);
    std::string Play(const Script::Type& c);
    std::string Play(const Script::Key& c);
    std::string Play(const Script::Screenshot& c);
    std::string Play(const Script::ClearTask& c);
    std::string Play(const Script::State& c);
    std::string Play(const Script::Quit& c);
    std::string Play(const Script::Dialog& c);
    std::string Play(const Script::Connecting& c);
    std::string Play(const Script::Ad& c);

    void Step(int frames);
    void Pointer(int type, Engine::Vector2 reference);
    void Press(Engine::Vector2 reference);
    Engine::Application& _app;
    Hooks _hooks;
    std::ostream& _out;
    bool _quit = false;
};

}  // namespace App
