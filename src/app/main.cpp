/*
 * Takes the program from its command line to its exit code. The options settle the asset root and
 * the data directory, then the instance lock is taken, and only after that are the log opened, the
 * script read and the window made. The first scene then runs under the script or the plain frame
 * loop, and a guard object winds background work down on leaving the try block. Wrong usage or a
 * bad script gives 2, a failed start or screenshot 1, and a failed script its own status.
 */
#include <signal.h>
#include <unistd.h>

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
#include "app/DesktopWindow.h"
#include "app/CommandLine.h"
#include "app/FontCheck.h"
#include "app/GameStart.h"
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
#include "core/ExitOrder.h"
#include "core/InstanceLock.h"
#include "core/Settings.h"
#include "engine/backend/DesktopCalls.h"
#include "core/ResourcePath.h"
#include "core/MasterDataLoader.h"
#include "core/StringManager.h"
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
#ifndef WI_DATA_FROM_PROGRAM
#define WI_DATA_FROM_PROGRAM ""
#endif

namespace {

// The whole script file; false with the system's reason when it is not a readable file.
bool ReadScript(const std::filesystem::path& path, std::string& text, std::string& problem) {
    std::error_code ec;
    // Tested first because on Linux opening a directory for reading can succeed, with the failure
    // showing only at the read.
    if (std::filesystem::is_directory(path, ec)) {
        problem = "it is a directory";
        return false;
    }
    // Cleared so that a value left by an earlier call is not reported as the reason. If the open
    // fails without setting it, the fixed text is used.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = errno ? std::strerror(errno) : "it cannot be opened";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    // An empty file sets the fail bit of `buffer`, not of `in`, so it still counts as read and
    // gives an empty text.
    if (in.bad()) {
        problem = "reading failed";
        return false;
    }
    text = buffer.str();
    return true;
}

// The string table read on its own (the player's record belongs to the copy that runs).
void TellAlreadyRunning() {
    auto table = Mivaro::MasterDataLoader::Load(Mivaro::ResourcePath::StringMaster("ja"));
    if (table) Mivaro::StringManager::LoadFromText(*table);
    if (!Engine::DesktopCalls::ShowMessageBox(Mivaro::StringManager::Find("ui_title"),
                                              Mivaro::StringManager::Find("ui_dialog_already_running")))
        std::fprintf(stderr, "wordisland: no message box could be shown either\n");
}

}  // namespace

int main(int argc, char** argv) {
    Mivaro::AppInitializer::TuneMemory();
    const auto parsed = App::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    switch (parsed.action) {
        case App::CommandLine::Action::Help:
            std::fputs(App::CommandLine::Help().c_str(), stdout);
            return 0;
        case App::CommandLine::Action::Version:
            std::printf("wordisland %s\n", WI_VERSION);
            return 0;
        case App::CommandLine::Action::Wrong:
            std::fputs(App::CommandLine::WrongUsage(parsed.problem).c_str(), stderr);
            return 2;
        case App::CommandLine::Action::Run:
            break;
    }
    App::Options opt = parsed.options;
    // The style's size fills in here while sizeGiven stays false, which later lets a windowed run
    // take its place from the settings.
    if (!opt.sizeGiven) {
        opt.width = int(Style::WINDOW_SIZE.x);
        opt.height = int(Style::WINDOW_SIZE.y);
    }
    if (std::string problem; !App::CommandLine::CheckPaths(opt, problem)) {
        std::fprintf(stderr, "wordisland: %s\n", problem.c_str());
        return 2;
    }

    // The data: --assets, else beside the program (a build tree), else where it is installed.
    if (opt.assets.empty()) {
        std::error_code ec;
        // The link leads to the program's real path even when it was started through PATH or a
        // symbolic link. The first argument, made absolute, serves only when the link cannot be
        // read.
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec || exe.empty()) exe = std::filesystem::absolute(argv[0], ec);
        Engine::Resources::SetRoot(App::CommandLine::FindAssets(exe.parent_path(), WI_DATA_FROM_PROGRAM));
        std::string missing;
        if (!App::CommandLine::HasGameData(Engine::Resources::Root(), missing)) {
            std::fprintf(stderr, "wordisland: the game's data is not beside the program nor installed (%s); use --assets DIR\n",
                         App::CommandLine::Shown(Engine::Resources::Root()).c_str());
            return 1;
        }
    } else {
        Engine::Resources::SetRoot(opt.assets);
    }
    // Has to come before WritablePath is read for the lock, or the lock would be taken on the
    // default directory instead of the chosen one.
    if (!opt.dataDir.empty()) Platform::OsBridge::SetWritablePath(opt.dataDir);
    // One copy per data directory: a second would race the first one's saves (and its log).
    if (std::string why; Mivaro::InstanceLock::Acquire(Platform::OsBridge::WritablePath(), &why) ==
                         Mivaro::InstanceLock::Result::AlreadyRunning) {
        // Only a copy known to be running ends the start here; other results of Acquire let the
        // game go on.
        std::fprintf(stderr, "wordisland: %s\n", why.c_str());
        // Started from a menu there is no terminal to read that: the desktop shows it instead.
        if (!opt.headless && !::isatty(STDERR_FILENO)) TellAlreadyRunning();
        return 1;
    }
    // Files an earlier version kept beside the saves go to their own places, once.
    const auto moved = Platform::UserDirs::MoveOldFiles();
    Mivaro::AppInitializer::StartLog(opt.verbose);
    // The files were moved before the log was open, so the outcomes were kept in `moved` and are
    // written now.
    for (const auto& m : moved) Engine::Log::Write(m.problem ? Engine::LogLevel::Warning : Engine::LogLevel::Info, m.what);
    // Seed, date and the services switch are set before the application and the first scene exist,
    // so what those build already sees them.
    if (opt.seeded) Engine::Random::Seed(opt.seed);
    if (opt.date) Mivaro::DateUti::SetToday(*opt.date);
    if (opt.noServices) Platform::Services::SetSwitchedOff(true);
    Platform::CrashReporter::SetVersion(WI_VERSION);

    std::vector<App::ScriptRunner::Command> script;
    // The script is read and parsed in full before the window opens, so a mistake in it ends the
    // program with 2 and no window appears.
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
        // script), the background jobs are joined and every queued save reaches the disk before
        // the process exits, in the order core/ExitOrder.h gives.
        struct WindDownOnExit {
            // `windDown` is declared first in the try block and so destroyed last, after the
            // application. It runs on the early returns too, and when an exception is thrown it
            // runs before the catch blocks.
            ~WindDownOnExit() { Mivaro::ExitOrder::WindDown(); }
        } windDown;
        Engine::Font::FindDefaultSoon();  // fontconfig's lookup while the window opens
        Engine::SdlOptions so;
        so.offscreen = opt.headless;
        so.width = opt.width;
        so.height = opt.height;
        so.renderer = opt.renderer;
        // Without a window each frame counts as the same length of time, 1/60 s at 60 fps, however
        // long it really took.
        if (opt.headless) so.fixedFrameTime = float(1.0 / opt.fps);
        so.iconPath = (Engine::Resources::Root() / "Icon/wordisland.png").string();
        // A size given on the command line wins over the settings.
        if (!opt.headless && !opt.sizeGiven) App::DesktopWindow::PlaceFromSettings(so);
        auto backend = std::make_unique<Engine::SdlBackend>(so);
        // Taken before ownership passes to the application. Moving the unique_ptr leaves the
        // backend at its address, so the pointer serves as long as `app` keeps it.
        Engine::SdlBackend* window = backend.get();
        auto app = std::make_unique<Engine::Application>(std::move(backend));
        // A closed terminal (SIGHUP) ends the game as SIGTERM does: through SDL's quit event, with
        // every queued save written.
        if (struct sigaction term {}; ::sigaction(SIGTERM, nullptr, &term) == 0 && term.sa_handler != SIG_DFL &&
                                       term.sa_handler != SIG_IGN) {
            // The call above only reads how SIGTERM is handled. When that is the default or
            // ignored there is no handler to pass the signal to, and SIGHUP keeps its own
            // behaviour.
            struct sigaction hup {};
            // raise is one of the few calls allowed inside a signal handler, so the handler does
            // nothing beyond passing the signal on.
            hup.sa_handler = [](int) { ::raise(SIGTERM); };
            ::sigemptyset(&hup.sa_mask);
            ::sigaction(SIGHUP, &hup, nullptr);
        }
        app->SetTargetFps(float(opt.fps));
        if (!App::StartBeforeFirstScene(*app, opt.ads)) return 1;
        // A font without Japanese letters would draw every text as boxes.
        {
            std::vector<std::string> texts;
            for (const auto& [key, text] : Mivaro::StringManager::stringTable) texts.push_back(text);
            Engine::Font& font = Engine::Font::Default();
            // Without a valid font there are no glyphs to ask about, so one hiragana letter is
            // named as missing. That keeps the list from being empty and leads to the error below,
            // with an empty font path.
            const std::u32string missing =
                font.valid() ? App::MissingLetters(texts, [&](char32_t c) { return font.HasGlyph(c); }) : U"\u3042";
            if (!missing.empty()) {
                std::fprintf(stderr, "wordisland: %s\n", App::MissingFontMessage(font.valid() ? font.path() : "", missing).c_str());
                return 1;
            }
        }
        if (!App::LoadFirstScene(*app)) {
            std::fprintf(stderr, "wordisland: the first scene could not be loaded\n");
            return 1;
        }
        if (!opt.script.empty()) {
            App::ScriptRunner::Hooks hooks;
            hooks.toWindow = App::ReferenceToWindow;
            hooks.findButton = App::FindButtonCentre;
            hooks.state = App::DescribeState;
            hooks.showDialog = App::ShowDialog;
            hooks.setConnecting = App::SetConnecting;
            hooks.showAd = App::ShowAd;
            // The result tells whether there was an area controller to ask, not whether the task
            // was cleared.
            hooks.clearTask = [](int task) {
                auto* island = Mivaro::AreaController::Instance();
                if (island) island->ClearTask(task, nullptr);
                return island != nullptr;
            };
            App::ScriptRunner runner(*app, hooks, std::cout);
            std::string error;
            // A failing script returns at once: the window's place is not remembered, no
            // screenshot is written and the ordered teardown below is skipped, but the wind-down
            // guard still runs.
            int status = runner.Run(script, error);
            if (status != 0) {
                std::fprintf(stderr, "wordisland: %s: %s\n", opt.script.c_str(), error.c_str());
                return status;
            }
        } else {
            // A negative count is passed on as -1, so -5 becomes -1 while 300 stays 300.
            app->Run(opt.frames < 0 ? -1 : int(opt.frames));
        }
        // Done while `app` still owns the window. A run without a window leaves the remembered
        // place alone.
        if (!opt.headless) App::DesktopWindow::Remember(*window);
        // The picture is taken before the world is reset, while the last frame's objects still
        // exist.
        if (!opt.screenshot.empty() && !app->SaveScreenshot(opt.screenshot)) {
            std::fprintf(stderr, "wordisland: could not write %s\n", opt.screenshot.c_str());
            return 1;
        }
        // The network's thread stops before the objects its events are posted for.
        Platform::AdNetwork::Reset();
        // Sounds go before the window: the backend shuts SDL down.
        Engine::World::Get().Reset();
        // `app` is destroyed with its window at the end of this block, just after this call, and
        // the guard's wind-down follows.
        Engine::Audio::Close();
    } catch (const Engine::NoDisplayError& e) {
        // This handler stands ahead of the general one so that a missing display gets advice on
        // how to start the game, not just the bare reason.
        std::fprintf(stderr,
                     "wordisland: cannot open a window: %s; start it from a desktop session (DISPLAY or "
                     "WAYLAND_DISPLAY), or with --headless to run without one\n",
                     e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wordisland: %s\n", e.what());
        return 1;
    }
    return 0;
}
