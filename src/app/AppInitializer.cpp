#include "app/AppInitializer.h"

#include <malloc.h>

#include <filesystem>
#include <system_error>

#include "ads/AdManager.h"
#include "app/DesktopWindow.h"
#include "app/StorageNoticeDialogs.h"
#include "content/dialogs/Dialogs.h"
#include "core/PlatformUtil.h"
#include "core/StringManager.h"
#include "core/UserData.h"
#include "dialogs/RootCanvas.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/RasterCache.h"
#include "platform/UserDirs.h"
#include "services/AnalyticsManager.h"
#include "services/ServicesManager.h"

namespace fs = std::filesystem;

namespace Mivaro {

std::string AppInitializer::LogPath() {
    try {
        const auto dir = Platform::UserDirs::State();
        return dir.empty() ? std::string() : (dir / LOG_FILE_NAME).string();
    } catch (const std::exception&) {
        return {};
    }
}

void AppInitializer::TuneMemory() {
    ::mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    ::mallopt(M_ARENA_MAX, 4);
}

void AppInitializer::StartLog(bool verbose) {
    _verbose = verbose;
    // The terminal: errors only, then off; --verbose keeps it on, at info level.
    Engine::Log::SetFilter(verbose ? Engine::LogLevel::Info : Engine::LogLevel::Error);
    Engine::Log::SetEnabled(verbose);
    const std::string path = LogPath();
    if (!path.empty() && path != _kept) {
        // A crashed run's log must survive the next start: the earlier log moves aside once.
        std::error_code ec;
        fs::rename(path, fs::path(path).parent_path() / PREVIOUS_LOG_FILE_NAME, ec);
        _kept = path;
    }
    if (path.empty() || !Engine::LogFile::Open(path)) {
        // Nowhere to keep the log: the terminal keeps the problems instead.
        Engine::Log::SetFilter(verbose ? Engine::LogLevel::Info : Engine::LogLevel::Warning);
        Engine::Log::SetEnabled(true);
        Engine::Log::Warning("cannot write the log file " + (path.empty() ? std::string(LOG_FILE_NAME) : path));
    }
}

bool AppInitializer::OnInitializeBeforeSceneLoad() {
    // 1. The engine log.
    StartLog(_verbose);
    // 1b. Drawn island art is kept between runs in the cache directory.
    try {
        const auto cache = Platform::UserDirs::Cache();
        Engine::RasterCache::SetDirectory(cache.empty() ? fs::path() : cache / RASTER_CACHE_DIR);
    } catch (const std::exception& e) {
        Engine::RasterCache::SetDirectory({});
        Engine::Log::Warning(std::string("no cache directory for drawn art: ") + e.what());
    }
    // 2. A missing save file comes back before anything reads the record.
    UserData::Restore();
    // 3. The main-thread dispatcher: work posted from other threads runs on this one, at the
    //    start of each frame.
    Engine::MainThread::Initialize();
    // 4. The string table of the player's language: the first read of the save file.
    StringManager::LoadFromResource();
    // 5. The dialog host, kept across scene loads.
    if (!Content::CreateRootCanvas()) return false;
    // 6. The ad facade, made from its template and kept across scene loads; it starts the ad
    //    service itself before its first frame.
    if (!AdManager::Instance()) {
        Engine::Log::Error(std::string("no ad manager: the template ") + AdManager::PREFAB_PATH + " is missing");
        return false;
    }
    // 7. The services come up over the first frames; nothing waits for them.
    ServicesManager::Initialize();
    // 8. The player's comforts (larger text, reduced motion) before anything is laid out; the
    //    music holds while the window is out of sight.
    App::DesktopWindow::ApplyComforts();
    if (Engine::Application* app = Engine::Application::Current())
        app->onInput.AddListener([] { App::DesktopWindow::FollowVisibility(); });
    // 9. The desktop never asks before tracking.
    if (PlatformUtil::ShouldRequestTrackingAuthorization()) RequestAppTracking();
    return true;
}

void AppInitializer::OnInitializeAfterSceneLoad() {
    // The save layer's problems, from the first read of the record on, as message boxes.
    if (RootCanvas* host = RootCanvas::Instance())
        if (!host->gameObject()->GetComponent<StorageNoticeDialogs>()) host->gameObject()->AddComponent<StorageNoticeDialogs>();
}

void AppInitializer::RequestAppTracking() {
    PlatformUtil::RequestTrackingAuthorization([](int status) { AnalyticsManager::SendAppTrackingStatus(status); });
}

void AppInitializer::Reset() {
    Engine::LogFile::Close();
    Engine::RasterCache::SetDirectory({});
    Engine::Log::SetFilter(Engine::LogLevel::Info);
    Engine::Log::SetEnabled(true);
    _verbose = false;
    _kept.clear();
}

}  // namespace Mivaro
