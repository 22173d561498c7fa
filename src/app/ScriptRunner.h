#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Math.h"

namespace App {

// Plays a script of one command per line against the running game:
//   wait SECONDS | frames N | tap X Y | drag X1 Y1 X2 Y2 ... | click NAME | type TEXT |
//   key NAME | screenshot FILE | state | quit
// Coordinates are in the 1080 × 1920 reference space. Blank lines and lines starting with '#'
// are skipped.
class ScriptRunner {
public:
    struct Hooks {
        // Reference coordinates → window pixels.
        std::function<Engine::Vector2(Engine::Vector2)> toWindow;
        // The centre (reference coordinates) of the visible, interactable button named `name`.
        std::function<bool(const std::string& name, Engine::Vector2& centre)> findButton;
        // One JSON line describing the game.
        std::function<std::string()> state;
    };

    struct Command {
        int line = 0;
        std::string name;
        std::vector<std::string> args;
        std::string rest;  // the text after the command word (for type and screenshot)
    };

    ScriptRunner(Engine::Application& app, Hooks hooks, std::ostream& out);

    // Parses the whole script first, so a bad line stops the run before anything is played.
    // Returns false with `error` set ("line N: ...").
    static bool Parse(const std::string& text, std::vector<Command>& commands, std::string& error);

    // Runs the commands; returns the exit status (0 at the end or on quit, 2 on a bad command).
    int Run(const std::vector<Command>& commands, std::string& error);

private:
    void Frames(int n);
    void Pointer(int type, Engine::Vector2 reference);
    Engine::Application& _app;
    Hooks _hooks;
    std::ostream& _out;
};

}  // namespace App
