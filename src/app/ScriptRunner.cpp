/*
 * Plays a text script against the running game: Parse turns the lines into typed commands, and Run
 * hands each to its Play overload. Most commands inject input events into the backend and then
 * step frames, so the game handles them through its usual input path. What the runner cannot do
 * alone goes through the hooks, which may be unset. A Play returns an empty string or its problem,
 * and Run puts the line number before it.
 */
#include "app/ScriptRunner.h"

#include <cerrno>
#include <cstdlib>
#include <cmath>
#include <ostream>
#include <sstream>

#include "engine/Input.h"
#include "engine/ParseInteger.h"
#include "ui_style/Style.h"

namespace App {

using Engine::InputEvent;
using Engine::Vector2;

namespace {
// A drag glides in steps, so what lies between two points meets the pointer too. Three points take
// 1 + 2 * 6 + 1 = 14 frames with the release.
constexpr int kFramesPerDragSegment = 6;

const std::string kInside =
    "inside " + std::to_string(int(Style::REFERENCE_SIZE.x)) + " x " + std::to_string(int(Style::REFERENCE_SIZE.y));

// A finite decimal number, the whole word and nothing else.
bool ParseReal(const std::string& s, float& out) {
    // With an empty word strtod would stop at the end mark at once and pass for a valid 0.
    if (s.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an older error would spoil a good
    // number.
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    // `*end` refuses "12px", where reading stops at the "p"; isfinite refuses "inf" and "nan",
    // which strtod accepts.
    if (errno || *end || !std::isfinite(v)) return false;
    out = float(v);
    return true;
}

// The edges count as inside.
bool InReference(Vector2 p) {
    return p.x >= 0 && p.y >= 0 && p.x <= Style::REFERENCE_SIZE.x && p.y <= Style::REFERENCE_SIZE.y;
}

// Two words as a point inside the reference space.
bool ParsePoint(const std::string& x, const std::string& y, Vector2& out) {
    // `out` may be half written when this is false, so callers use it only on success.
    return ParseReal(x, out.x) && ParseReal(y, out.y) && InReference(out);
}

// The carriage return is in the set because getline leaves it on lines that end in CR LF.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// One line (trimmed, not blank, not a comment) as a command; false with `error` set.
bool ParseLine(const std::string& line, Script::Action& action, std::string& error) {
    namespace R = Script;
    std::istringstream words(line);
    std::string name;
    words >> name;
    // The arguments are kept in two forms: `args` as single words, and `rest` as written for texts
    // and file names. "type a  b" gives two words, but `rest` keeps both spaces.
    const size_t after = line.find_first_of(" \t");
    const std::string rest = after == std::string::npos ? "" : Trim(line.substr(after));
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);
    const size_t n = args.size();
    auto fail = [&](const std::string& msg) {
        error = msg;
        return false;
    };

    if (name == "wait") {
        float s = 0;
        if (n != 1 || !ParseReal(args[0], s) || s < 0 || s > 3600) return fail("wait needs SECONDS (0 to 3600)");
        action = R::Wait{s};
    } else if (name == "frames") {
        // A wrong number of words gives nullopt as well, so one message serves for that and for a
        // bad number.
        const auto count = n == 1 ? Engine::ParseInteger<int>(args[0], 0, 1000000) : std::nullopt;
        if (!count) return fail("frames needs a whole number N >= 0");
        action = R::Frames{*count};
    } else if (name == "tap") {
        Vector2 p;
        if (n != 2 || !ParsePoint(args[0], args[1], p)) return fail("tap needs X Y " + kInside);
        action = R::Tap{p};
    } else if (name == "drag" || name == "hold") {
        // An even count of at least 4 guarantees two whole points, which Play relies on when it
        // reads the first without a check.
        if (n < 4 || n % 2 != 0) return fail(name + " needs at least two points: X1 Y1 X2 Y2 ...");
        R::Drag drag;
        drag.hold = name == "hold";
        for (size_t i = 0; i < n; i += 2) {
            Vector2 p;
            // Points are numbered from 1 in the message: i = 2 is the second pair, point 2.
            if (!ParsePoint(args[i], args[i + 1], p))
                return fail(name + " point " + std::to_string(i / 2 + 1) + " is not X Y " + kInside);
            drag.points.push_back(p);
        }
        action = std::move(drag);
    } else if (name == "click") {
        if (n != 1) return fail("click needs one NAME");
        action = R::Click{args[0]};
    } else if (name == "type") {
        if (rest.empty()) return fail("type needs TEXT");
        action = R::Type{rest};
    } else if (name == "key") {
        // "Alt+NAME", "Ctrl+NAME", "Shift+NAME" hold those keys while the key goes down
        // (Alt+Return: full screen, Shift+Tab: the focus backwards, Ctrl+q: quit).
        const Engine::KeyChord chord = n == 1 ? Engine::KeyChordFromName(args[0]) : Engine::KeyChord{};
        // No key stands both for an unknown name and for a wrong number of words.
        if (chord.key == Engine::Key::None)
            return fail("key needs one of Return, Escape, BackSpace, space, Tab, Left, Right, Up, Down, F1, F11, a "
                        "digit or a letter, optionally as Alt+NAME, Ctrl+NAME or Shift+NAME");
        action = R::Key{chord.key, chord.alt, chord.ctrl, chord.shift};
    } else if (name == "screenshot") {
        if (rest.empty()) return fail("screenshot needs FILE");
        action = R::Screenshot{rest};
    } else if (name == "cleartask") {
        const auto task = n == 1 ? Engine::ParseInteger<int>(args[0], 0, 499) : std::nullopt;
        if (!task) return fail("cleartask needs a task index N (0 to 499)");
        action = R::ClearTask{*task};
    } else if (name == "state" || name == "quit") {
        if (n != 0) return fail(name + " takes no arguments");
        if (name == "state") action = R::State{};
        else action = R::Quit{};
    } else if (name == "dialog") {
        // The count is tested first, so the words are read only when they exist. "review" stands
        // alone, without a key.
        const bool withKey = n == 2 && (args[0] == "ok" || args[0] == "okcancel");
        if (!withKey && !(n == 1 && args[0] == "review"))
            return fail("dialog needs ok KEY, okcancel KEY or review");
        action = R::Dialog{args[0], withKey ? args[1] : ""};
    } else if (name == "ad") {
        if (n != 1 || (args[0] != "interstitial" && args[0] != "video")) return fail("ad needs interstitial or video");
        action = R::Ad{args[0]};
    } else if (name == "connecting") {
        if (n != 1 || (args[0] != "on" && args[0] != "off")) return fail("connecting needs on or off");
        action = R::Connecting{args[0] == "on"};
    } else {
        return fail("unknown command '" + name + "'");
    }
    return true;
}

}  // namespace

// The stream is used in place, not copied, so it must outlive the runner.
ScriptRunner::ScriptRunner(Engine::Application& app, Hooks hooks, std::ostream& out)
    : _app(app), _hooks(std::move(hooks)), _out(out) {}

// Commands are appended to the list, and those before a bad line stay in it, so on false the list
// is not a whole script.
bool ScriptRunner::Parse(const std::string& text, std::vector<Command>& commands, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so the number in a message matches the line in the
        // file.
        ++lineNo;
        const std::string line = Trim(raw);
        // "#" starts a comment only as the first character of the line; further on it belongs to
        // the command, as in "type a#b".
        if (line.empty() || line[0] == '#') continue;
        Command c;
        c.line = lineNo;
        std::string problem;
        if (!ParseLine(line, c.action, problem)) {
            error = "line " + std::to_string(lineNo) + ": " + problem;
            return false;
        }
        commands.push_back(std::move(c));
    }
    return true;
}

// Returns 0 when the script ends, also when the game quits halfway, and 2 with `error` set at the
// first command that fails; the commands after it are not played.
int ScriptRunner::Run(const std::vector<Command>& commands, std::string& error) {
    // Cleared so that a quit from an earlier run does not stop this one.
    _quit = false;
    for (const Command& c : commands) {
        if (_quit || _app.Quitting()) break;
        // The action's type picks the overload, so a new kind of command does not compile until it
        // has its own Play.
        const std::string problem = std::visit([this](const auto& action) { return Play(action); }, c.action);
        if (!problem.empty()) {
            error = "line " + std::to_string(c.line) + ": " + problem;
            return 2;
        }
    }
    return 0;
}

// Stops early once the game is quitting, so a long wait does not hold up the exit.
void ScriptRunner::Step(int frames) {
    for (int i = 0; i < frames && !_app.Quitting(); ++i) _app.Frame();
}

// Takes a point in reference space and converts it to window coordinates if that hook is set. The
// same pointer id throughout makes down, moves and up one gesture.
void ScriptRunner::Pointer(int type, Vector2 reference) {
    InputEvent e;
    e.type = InputEvent::Type(type);
    e.pointerId = 0;
    e.position = _hooks.toWindow ? _hooks.toWindow(reference) : reference;
    _app.backend().Inject(e);
}

// The frame in between lets the game see the press before the release; the last one lets it act on
// the tap.
void ScriptRunner::Press(Vector2 reference) {
    Pointer(int(InputEvent::Type::PointerDown), reference);
    Step(1);
    Pointer(int(InputEvent::Type::PointerUp), reference);
    Step(1);
}

std::string ScriptRunner::Play(const Script::Wait& c) {
    // Rounds up, so a wait is not cut short: 0.01 s at 1/60 s per frame is 0.6, so one frame. The
    // small subtraction keeps a quotient such as 30.00001 from becoming 31.
    Step(int(std::ceil(c.seconds / _app.backend().FrameTimeHint() - 1e-4f)));
    return "";
}

std::string ScriptRunner::Play(const Script::Frames& c) {
    Step(c.count);
    return "";
}

std::string ScriptRunner::Play(const Script::Tap& c) {
    Press(c.at);
    return "";
}

std::string ScriptRunner::Play(const Script::Click& c) {
    Vector2 centre;
    // The hook fills in `centre` in reference space, since Press converts it to the window.
    if (!_hooks.findButton || !_hooks.findButton(c.button, centre))
        return "no visible, interactable button named '" + c.button + "'";
    Press(centre);
    return "";
}

std::string ScriptRunner::Play(const Script::Drag& c) {
    const auto& pts = c.points;
    Pointer(int(InputEvent::Type::PointerDown), pts[0]);
    Step(1);
    for (size_t i = 1; i < pts.size(); ++i) {
        for (int k = 1; k <= kFramesPerDragSegment; ++k) {
            // Runs from 1/6 to 1, so each segment ends exactly on its point: from 0 to 60 the
            // moves are 10, 20 and so on to 60.
            const float t = float(k) / kFramesPerDragSegment;
            Pointer(int(InputEvent::Type::PointerMove), Vector2::Lerp(pts[i - 1], pts[i], t));
            Step(1);
        }
    }
    if (c.hold) return "";  // still pressed: a screenshot shows the drag in progress
    Pointer(int(InputEvent::Type::PointerUp), pts.back());
    Step(1);
    return "";
}

std::string ScriptRunner::Play(const Script::Type& c) {
    // One event and one frame for each byte, so "cat" takes three frames and arrives in order. A
    // space is sent as the key, not as text, because Space is a command of its own in the game.
    for (char ch : c.text) {
        InputEvent e;
        if (ch == ' ') {
            e.type = InputEvent::Type::KeyDown;
            e.key = Engine::Key::Space;
        } else {
            e.type = InputEvent::Type::Text;
            e.text = std::string(1, ch);
        }
        _app.backend().Inject(e);
        Step(1);
    }
    return "";
}

std::string ScriptRunner::Play(const Script::Key& c) {
    InputEvent down;
    down.type = InputEvent::Type::KeyDown;
    down.key = c.key;
    down.alt = c.alt;
    down.ctrl = c.ctrl;
    down.shift = c.shift;
    _app.backend().Inject(down);
    Step(1);
    // A copy, so the release carries the same modifiers as the press.
    InputEvent up = down;
    up.type = InputEvent::Type::KeyUp;
    _app.backend().Inject(up);
    Step(1);
    return "";
}

std::string ScriptRunner::Play(const Script::Screenshot& c) {
    return _app.SaveScreenshot(c.file) ? "" : "could not write " + c.file;
}

std::string ScriptRunner::Play(const Script::ClearTask& c) {
    // An unset hook and one that finds no island end in the same message.
    if (!_hooks.clearTask || !_hooks.clearTask(c.task)) return "no island view to clear a task on";
    Step(1);
    return "";
}

std::string ScriptRunner::Play(const Script::State&) {
    // Without the hook an empty object is printed, so a reader still gets one line of JSON for the
    // command. The flush below delivers it at once, even through a pipe.
    _out << (_hooks.state ? _hooks.state() : std::string("{}")) << "\n";
    _out.flush();
    return "";
}

std::string ScriptRunner::Play(const Script::Quit&) {
    // Only raises the flag; Run sees it before the next command and ends with 0.
    _quit = true;
    return "";
}

std::string ScriptRunner::Play(const Script::Dialog& c) {
    if (!_hooks.showDialog) return "dialogs cannot be opened here";
    const std::string problem = _hooks.showDialog(c.kind, c.key);
    // The frame runs only if the dialog opened, so the next command meets it on screen; Ad and
    // Connecting follow the same pattern.
    if (problem.empty()) Step(1);
    return problem;
}

std::string ScriptRunner::Play(const Script::Ad& c) {
    if (!_hooks.showAd) return "ads cannot be asked for here";
    const std::string problem = _hooks.showAd(c.kind);
    if (problem.empty()) Step(1);
    return problem;
}

std::string ScriptRunner::Play(const Script::Connecting& c) {
    if (!_hooks.setConnecting) return "the connecting indicator cannot be shown here";
    const std::string problem = _hooks.setConnecting(c.on);
    if (problem.empty()) Step(1);
    return problem;
}

}  // namespace App
