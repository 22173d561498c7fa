#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <memory>
#include <optional>
#include <string>

#include "app/AppInitializer.h"
#include "app/ScriptRunner.h"
#include "app/StateReport.h"
#include "island/AreaController.h"
#include "content/Content.h"
#include "content/dialogs/QuitQuestion.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/ParseInteger.h"
#include "engine/Random.h"
#include "engine/audio/Audio.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/backend/Font.h"
#include "engine/backend/SdlBackend.h"
#include "ads/AdManager.h"
#include "core/DateUti.h"
#include "core/InstanceLock.h"
#include "core/Settings.h"
#include "core/UserData.h"
#include "platform/AdNetwork.h"
#include "platform/CrashReporter.h"
#include "platform/OsBridge.h"
#include "platform/Services.h"
#include "platform/UserDirs.h"
#include "ui_style/Style.h"

#ifndef WI_VERSION
#define WI_VERSION "dev"
#endif

namespace {

const char* kUsage =
    "usage: wordisland [options]\n"
    "  --help              show this help and exit\n"
    "  --version           show the version and exit\n"
    "  --assets DIR        read the game's assets from DIR (default: assets beside the program)\n"
    "  --data-dir DIR      keep the save file in DIR (default: the per-user data directory)\n"
    "  --no-services       run without remote configuration, analytics and crash reports\n"
    "  --ads MODE          the local ad network: normal, off (never fills), fail (every load fails)\n"
    "                      or instant (no latency, for scripts) (default normal)\n"
    "  --headless          run without a window, on a virtual clock\n"
    "  --frames N          run N frames and exit\n"
    "  --fps N             frames per second (default 60)\n"
    "  --size WxH          window size in pixels (default 540x960)\n"
    "  --screenshot FILE   after the last frame, write it to FILE as PNG\n"
    "  --seed N            seed the random generator\n"
    "  --date YYYY-MM-DD   play as if today were that local date (the daily puzzle's day)\n"
    "  --script FILE       play the commands of FILE (with --headless), then exit\n"
    "  --renderer KIND     software, gpu or auto (default: gpu when OpenGL runs on hardware)\n"
    "  --verbose           log what the engine does (renderer, timings) on the terminal\n";

struct Options {
    std::filesystem::path assets;
    std::filesystem::path dataDir;
    bool headless = false;
    bool noServices = false;
    Platform::AdMode ads = Platform::AdMode::Normal;
    long frames = -1;
    double fps = 60;
    int width = int(Style::WINDOW_SIZE.x);
    int height = int(Style::WINDOW_SIZE.y);
    std::string screenshot;
    std::string script;
    bool seeded = false;
    unsigned long long seed = 0;
    Engine::RendererChoice renderer = Engine::RendererChoice::Auto;
    bool verbose = false;
    std::optional<Mivaro::DateUti::Date> date;
};

int Usage(const char* problem) {
    if (problem) std::fprintf(stderr, "wordisland: %s\n", problem);
    std::fputs(kUsage, stderr);
    return 2;
}

// A whole number option value from lo to hi (false when the value is missing).
bool ParseCount(const char* s, long lo, long hi, long& out) {
    auto v = s ? Engine::ParseInteger<long>(s, lo, hi) : std::nullopt;
    if (v) out = *v;
    return v.has_value();
}

// The whole script file; false with the system's reason when it is not a readable file.
bool ReadScript(const std::filesystem::path& path, std::string& text, std::string& problem) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        problem = "it is a directory";
        return false;
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = errno ? std::strerror(errno) : "it cannot be opened";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        problem = "reading failed";
        return false;
    }
    text = buffer.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)name;
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--version") {
            std::printf("wordisland %s\n", WI_VERSION);
            return 0;
        } else if (a == "--assets") {
            const char* v = value("--assets");
            if (!v) return Usage("--assets needs a directory");
            opt.assets = v;
        } else if (a == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v) return Usage("--data-dir needs a directory");
            opt.dataDir = v;
        } else if (a == "--headless") {
            opt.headless = true;
        } else if (a == "--no-services") {
            opt.noServices = true;
        } else if (a == "--ads") {
            const char* v = value("--ads");
            auto mode = v ? Platform::ParseAdMode(v) : std::nullopt;
            if (!mode) return Usage("--ads needs normal, off, fail or instant");
            opt.ads = *mode;
        } else if (a == "--frames") {
            long n;
            if (!ParseCount(value("--frames"), 0, 100000000, n)) return Usage("--frames needs a whole number from 0 to 100000000");
            opt.frames = n;
        } else if (a == "--fps") {
            long n;
            if (!ParseCount(value("--fps"), 1, 1000, n)) return Usage("--fps needs a whole number from 1 to 1000");
            opt.fps = double(n);
        } else if (a == "--size") {
            const char* v = value("--size");
            const std::string text = v ? v : "";
            const size_t x = text.find('x');
            const auto w = x == std::string::npos ? std::nullopt : Engine::ParseInteger<int>(text.substr(0, x), 64, 8192);
            const auto h = x == std::string::npos ? std::nullopt : Engine::ParseInteger<int>(text.substr(x + 1), 64, 8192);
            if (!w || !h) return Usage("--size needs WIDTHxHEIGHT in pixels, each from 64 to 8192");
            opt.width = *w;
            opt.height = *h;
        } else if (a == "--screenshot") {
            const char* v = value("--screenshot");
            if (!v) return Usage("--screenshot needs a file name");
            opt.screenshot = v;
        } else if (a == "--script") {
            const char* v = value("--script");
            if (!v) return Usage("--script needs a file name");
            opt.script = v;
        } else if (a == "--seed") {
            long n;
            if (!ParseCount(value("--seed"), 0, 2147483647L, n)) return Usage("--seed needs a whole number from 0 to 2147483647");
            opt.seeded = true;
            opt.seed = (unsigned long long)n;
        } else if (a == "--date") {
            const char* v = value("--date");
            auto date = v ? Mivaro::DateUti::ParseDate(v) : std::nullopt;
            if (!date) return Usage("--date needs a real day written YYYY-MM-DD, e.g. 2027-03-14");
            opt.date = *date;
        } else if (a == "--renderer") {
            const char* v = value("--renderer");
            std::string kind = v ? v : "";
            if (kind == "software") opt.renderer = Engine::RendererChoice::Software;
            else if (kind == "gpu") opt.renderer = Engine::RendererChoice::Gpu;
            else if (kind == "auto") opt.renderer = Engine::RendererChoice::Auto;
            else return Usage("--renderer needs software, gpu or auto");
        } else if (a == "--verbose") {
            opt.verbose = true;
        } else {
            std::string msg = "unknown option: " + a;
            return Usage(msg.c_str());
        }
    }

    Engine::Resources::SetRoot(opt.assets.empty() ? Engine::Resources::DefaultRoot(argv[0]) : opt.assets);
    if (!std::filesystem::is_directory(Engine::Resources::Root())) {
        std::fprintf(stderr, "wordisland: no asset directory at %s (use --assets DIR)\n",
                     Engine::Resources::Root().c_str());
        return 1;
    }
    if (!opt.dataDir.empty()) Platform::OsBridge::SetWritablePath(opt.dataDir);
    // One copy per data directory: a second would race the first one's saves (and its log).
    if (std::string why; Mivaro::InstanceLock::Acquire(Platform::OsBridge::WritablePath(), &why) ==
                         Mivaro::InstanceLock::Result::AlreadyRunning) {
        std::fprintf(stderr, "wordisland: %s\n", why.c_str());
        return 1;
    }
    // Files an earlier version kept beside the saves go to their own places, once.
    const auto moved = Platform::UserDirs::MoveOldFiles();
    Mivaro::AppInitializer::StartLog(opt.verbose);
    for (const auto& m : moved) Engine::Log::Write(m.problem ? Engine::LogLevel::Warning : Engine::LogLevel::Info, m.what);
    if (opt.seeded) Engine::Random::Seed(opt.seed);
    if (opt.date) Mivaro::DateUti::SetToday(*opt.date);
    if (opt.noServices) Platform::Services::SetSwitchedOff(true);
    Platform::CrashReporter::SetVersion(WI_VERSION);

    std::vector<App::ScriptRunner::Command> script;
    if (!opt.script.empty()) {
        std::string text, problem;
        if (!ReadScript(opt.script, text, problem)) {
            std::fprintf(stderr, "wordisland: cannot read the script %s: %s\n", opt.script.c_str(), problem.c_str());
            return 2;
        }
        std::string error;
        if (!App::ScriptRunner::Parse(text, script, error)) {
            std::fprintf(stderr, "wordisland: %s: %s\n", opt.script.c_str(), error.c_str());
            return 2;
        }
    }

    try {
        // However the run ends (window closed, Escape, SIGTERM through SDL's quit event, a failed
        // script), every queued save reaches the disk before the process exits.
        struct FlushSavesOnExit {
            ~FlushSavesOnExit() { Mivaro::UserData::FlushSaves(); }
        } flushSaves;
        Engine::Font::FindDefaultSoon();  // fontconfig's lookup while the window opens
        Engine::SdlOptions so;
        so.offscreen = opt.headless;
        so.width = opt.width;
        so.height = opt.height;
        so.renderer = opt.renderer;
        if (opt.headless) so.fixedFrameTime = float(1.0 / opt.fps);
        auto app = std::make_unique<Engine::Application>(std::make_unique<Engine::SdlBackend>(so));
        app->SetTargetFps(float(opt.fps));
        Content::RegisterAll(*app);
        // The ad network the facade talks to answers from its own thread.
        Platform::AdNetwork::Configure(Mivaro::Settings::AdNetwork());
        Platform::AdNetwork::SetMode(opt.ads);
        if (!Mivaro::AppInitializer::OnInitializeBeforeSceneLoad()) return 1;
        // The string table is loaded: the title in the UI language.
        app->backend().SetTitle(Content::WindowTitle());
        Engine::SceneManager::LoadSceneNow(Content::StartScene());
        Mivaro::AppInitializer::OnInitializeAfterSceneLoad();
        if (!opt.script.empty()) {
            App::ScriptRunner::Hooks hooks;
            hooks.toWindow = App::ReferenceToWindow;
            hooks.findButton = App::FindButtonCentre;
            hooks.state = App::DescribeState;
            hooks.showDialog = App::ShowDialog;
            hooks.setConnecting = App::SetConnecting;
            hooks.showAd = App::ShowAd;
            hooks.clearTask = [](int task) {
                auto* island = Mivaro::AreaController::Instance();
                if (island) island->ClearTask(task, nullptr);
                return island != nullptr;
            };
            App::ScriptRunner runner(*app, hooks, std::cout);
            std::string error;
            int status = runner.Run(script, error);
            if (status != 0) {
                std::fprintf(stderr, "wordisland: %s: %s\n", opt.script.c_str(), error.c_str());
                return status;
            }
        } else {
            app->Run(opt.frames < 0 ? -1 : int(opt.frames));
        }
        if (!opt.screenshot.empty() && !app->SaveScreenshot(opt.screenshot)) {
            std::fprintf(stderr, "wordisland: could not write %s\n", opt.screenshot.c_str());
            return 1;
        }
        // The network's thread stops before the objects its events are posted for.
        Platform::AdNetwork::Reset();
        // Sounds go before the window: the backend shuts SDL down.
        Engine::World::Get().Reset();
        Engine::Audio::Close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wordisland: %s\n", e.what());
        return 1;
    }
    return 0;
}
