#include "app/ScriptRunner.h"

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <sstream>

#include "engine/Input.h"
#include "engine/ParseInteger.h"

namespace App {

using Engine::InputEvent;
using Engine::Vector2;

namespace {
constexpr float kReferenceWidth = 1080, kReferenceHeight = 1920;
constexpr int kFramesPerDragSegment = 6;

bool ParseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (errno || *end || !std::isfinite(v)) return false;
    out = float(v);
    return true;
}

bool ParseInt(const std::string& s, long lo, long hi, long& out) {
    auto v = Engine::ParseInteger<long>(s, lo, hi);
    if (v) out = *v;
    return v.has_value();
}

bool InReference(Vector2 p) { return p.x >= 0 && p.y >= 0 && p.x <= kReferenceWidth && p.y <= kReferenceHeight; }

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}
}  // namespace

ScriptRunner::ScriptRunner(Engine::Application& app, Hooks hooks, std::ostream& out)
    : _app(app), _hooks(std::move(hooks)), _out(out) {}

bool ScriptRunner::Parse(const std::string& text, std::vector<Command>& commands, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& msg) {
        error = "line " + std::to_string(lineNo) + ": " + msg;
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        Command c;
        c.line = lineNo;
        std::istringstream words(line);
        words >> c.name;
        size_t after = line.find_first_of(" \t");
        c.rest = after == std::string::npos ? "" : Trim(line.substr(after));
        for (std::string w; words >> w;) c.args.push_back(w);
        const auto n = c.args.size();
        float f;
        long l;
        if (c.name == "wait") {
            if (n != 1 || !ParseFloat(c.args[0], f) || f < 0 || f > 3600) return fail("wait needs SECONDS (0 to 3600)");
        } else if (c.name == "frames") {
            if (n != 1 || !ParseInt(c.args[0], 0, 1000000, l)) return fail("frames needs a whole number N >= 0");
        } else if (c.name == "tap") {
            float x, y;
            if (n != 2 || !ParseFloat(c.args[0], x) || !ParseFloat(c.args[1], y) || !InReference({x, y}))
                return fail("tap needs X Y inside 1080 x 1920");
        } else if (c.name == "drag") {
            if (n < 4 || n % 2 != 0) return fail("drag needs at least two points: X1 Y1 X2 Y2 ...");
            for (size_t i = 0; i < n; i += 2) {
                float x, y;
                if (!ParseFloat(c.args[i], x) || !ParseFloat(c.args[i + 1], y) || !InReference({x, y}))
                    return fail("drag point " + std::to_string(i / 2 + 1) + " is not X Y inside 1080 x 1920");
            }
        } else if (c.name == "click") {
            if (n != 1) return fail("click needs one NAME");
        } else if (c.name == "type") {
            if (c.rest.empty()) return fail("type needs TEXT");
        } else if (c.name == "key") {
            bool ok = n == 1 && Engine::KeyFromName(c.args[0]) != Engine::Key::None;
            if (!ok) return fail("key needs one of Return, Escape, BackSpace, space or a letter");
        } else if (c.name == "screenshot") {
            if (c.rest.empty()) return fail("screenshot needs FILE");
        } else if (c.name == "state" || c.name == "quit") {
            if (n != 0) return fail(c.name + " takes no arguments");
        } else {
            return fail("unknown command '" + c.name + "'");
        }
        commands.push_back(std::move(c));
    }
    return true;
}

void ScriptRunner::Frames(int n) {
    for (int i = 0; i < n && !_app.Quitting(); ++i) _app.Frame();
}

void ScriptRunner::Pointer(int type, Vector2 reference) {
    InputEvent e;
    e.type = InputEvent::Type(type);
    e.pointerId = 0;
    e.position = _hooks.toWindow ? _hooks.toWindow(reference) : reference;
    _app.backend().Inject(e);
}

int ScriptRunner::Run(const std::vector<Command>& commands, std::string& error) {
    const float step = _app.backend().FrameTimeHint();
    for (const Command& c : commands) {
        if (_app.Quitting()) break;
        auto fail = [&](const std::string& msg) {
            error = "line " + std::to_string(c.line) + ": " + msg;
            return 2;
        };
        if (c.name == "wait") {
            float s = 0;
            ParseFloat(c.args[0], s);
            Frames(int(std::ceil(s / step - 1e-4f)));
        } else if (c.name == "frames") {
            long n = 0;
            ParseInt(c.args[0], 0, 1000000, n);
            Frames(int(n));
        } else if (c.name == "tap" || c.name == "click") {
            Vector2 p;
            if (c.name == "tap") {
                ParseFloat(c.args[0], p.x);
                ParseFloat(c.args[1], p.y);
            } else if (!_hooks.findButton || !_hooks.findButton(c.args[0], p)) {
                return fail("no visible, interactable button named '" + c.args[0] + "'");
            }
            Pointer(int(InputEvent::Type::PointerDown), p);
            Frames(1);
            Pointer(int(InputEvent::Type::PointerUp), p);
            Frames(1);
        } else if (c.name == "drag") {
            std::vector<Vector2> pts;
            for (size_t i = 0; i < c.args.size(); i += 2) {
                Vector2 p;
                ParseFloat(c.args[i], p.x);
                ParseFloat(c.args[i + 1], p.y);
                pts.push_back(p);
            }
            Pointer(int(InputEvent::Type::PointerDown), pts[0]);
            Frames(1);
            for (size_t i = 1; i < pts.size(); ++i) {
                for (int k = 1; k <= kFramesPerDragSegment; ++k) {
                    float t = float(k) / kFramesPerDragSegment;
                    Pointer(int(InputEvent::Type::PointerMove), Vector2::Lerp(pts[i - 1], pts[i], t));
                    Frames(1);
                }
            }
            Pointer(int(InputEvent::Type::PointerUp), pts.back());
            Frames(1);
        } else if (c.name == "type") {
            for (char ch : c.rest) {
                InputEvent e;
                if (ch == ' ') {
                    e.type = InputEvent::Type::KeyDown;
                    e.key = Engine::Key::Space;
                } else {
                    e.type = InputEvent::Type::Text;
                    e.text = std::string(1, ch);
                }
                _app.backend().Inject(e);
                Frames(1);
            }
        } else if (c.name == "key") {
            InputEvent down;
            down.type = InputEvent::Type::KeyDown;
            down.key = Engine::KeyFromName(c.args[0]);
            _app.backend().Inject(down);
            Frames(1);
            InputEvent up = down;
            up.type = InputEvent::Type::KeyUp;
            _app.backend().Inject(up);
            Frames(1);
        } else if (c.name == "screenshot") {
            if (!_app.backend().SaveScreenshot(c.rest)) return fail("could not write " + c.rest);
        } else if (c.name == "state") {
            _out << (_hooks.state ? _hooks.state() : std::string("{}")) << "\n";
            _out.flush();
        } else if (c.name == "quit") {
            return 0;
        }
    }
    return 0;
}

}  // namespace App
