#include "core/GameSettings.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <exception>
#include <span>
#include <system_error>

#include "core/FileUtil.h"
#include "core/SaveWriter.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "platform/UserDirs.h"

namespace fs = std::filesystem;

namespace Mivaro {

struct GameSettings::Data {
    nlohmann::json values = nlohmann::json::object();
};

namespace {

GameSettings*& Instance() {
    static GameSettings* instance = nullptr;
    return instance;
}

// The window sizes worth restoring: larger than the smallest window, smaller than any screen.
constexpr int MIN_SIDE = 64, MAX_SIDE = 16384;
// A position further out than this is no place on any desktop.
constexpr int MAX_POSITION = 1 << 20;

bool WriteFile(const fs::path& path, const std::string& text) {
    try {
        if (!FileUtil::MakeOwnDirectory(path.parent_path()))
            throw FileError("cannot make the directory " + path.parent_path().string(), errno);
        FileUtil::ReplaceDurably(path, text);
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("the game's settings were not saved: ") + e.what());
        return false;
    }
}

std::optional<int> IntIn(const nlohmann::json& o, const char* key, int lo, int hi) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_number_integer()) return std::nullopt;
    const long long v = it->get<long long>();
    if (v < lo || v > hi) return std::nullopt;
    return int(v);
}

}  // namespace

// The player's own settings live with their other settings files ($XDG_CONFIG_HOME/wordisland).
fs::path GameSettings::SettingsDirectory() { return Platform::UserDirs::Config(); }

GameSettings& GameSettings::Get() {
    GameSettings*& g = Instance();
    // Another data directory (tests, --data-dir before the first use) has settings of its own.
    if (g && g->_path != SettingsDirectory() / FILE_NAME) Reset();
    if (!g) g = new GameSettings();  // kept to the end of the process: saves may be asked for at exit
    return *g;
}

void GameSettings::Reset() {
    SaveWriter::Flush();
    GameSettings*& g = Instance();
    delete g;
    g = nullptr;
}

GameSettings::GameSettings() : _path(SettingsDirectory() / FILE_NAME), _data(std::make_unique<Data>()) { Load(); }

GameSettings::~GameSettings() = default;

void GameSettings::Load() {
    SaveWriter::Flush();  // a write still queued is the newest
    // No home: nothing is kept, and a settings.json where the game was started is not ours.
    if (_path.parent_path().empty() || !FileUtil::Exists(_path)) return;
    std::string problem;
    try {
        nlohmann::json j = Engine::ParseJson(FileUtil::ReadText(_path, MAX_FILE_SIZE), JSON_LIMITS, &problem);
        if (j.is_object()) {
            _data->values = std::move(j);
            return;
        }
        if (!j.is_discarded()) problem = "it is not a JSON object";
    } catch (const FileError& e) {
        // Too large or not a regular file; one we may not read is left as it is.
        if (e.code == EACCES || e.code == EPERM) {
            Engine::Log::Error(std::string("the game's settings cannot be read, the defaults are used: ") + e.what());
            return;
        }
        problem = e.what();
    } catch (const std::exception& e) {
        problem = e.what();  // too large
    }
    std::string aside = "removed";
    try {
        const auto kept = FileUtil::SetAside(_path, _path, MAX_CORRUPT_KEPT);
        if (kept) aside = "set aside as " + kept->filename().string();
    } catch (const std::exception& e) {
        aside = std::string("not set aside: ") + e.what();
    }
    Engine::Log::Error("the game's settings " + _path.string() + " could not be read (" + problem + "); " + aside +
                       ", the defaults are used");
}

void GameSettings::Save() {
    if (_path.parent_path().empty()) return;  // no home: nothing is kept
    const std::string text = _data->values.dump(2) + "\n";
    const fs::path path = _path;
    SaveWriter::Post(path.string(), [path, text] { return WriteFile(path, text); });
}

bool GameSettings::GetBool(std::string_view key, bool fallback) {
    auto it = _data->values.find(key);
    return it != _data->values.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

void GameSettings::SetBool(std::string_view key, bool value) {
    auto it = _data->values.find(key);
    if (it != _data->values.end() && it->is_boolean() && it->get<bool>() == value) return;
    _data->values[std::string(key)] = value;
    Save();
}

std::optional<GameSettings::Window> GameSettings::GetWindow() {
    auto it = _data->values.find("window");
    if (it == _data->values.end() || !it->is_object()) return std::nullopt;
    const nlohmann::json& o = *it;
    const auto w = IntIn(o, "width", MIN_SIDE, MAX_SIDE), h = IntIn(o, "height", MIN_SIDE, MAX_SIDE);
    if (!w || !h) return std::nullopt;
    Window out;
    out.width = *w;
    out.height = *h;
    out.x = IntIn(o, "x", -MAX_POSITION, MAX_POSITION);
    out.y = IntIn(o, "y", -MAX_POSITION, MAX_POSITION);
    if (!out.x || !out.y) out.x = out.y = std::nullopt;
    auto full = o.find("fullscreen");
    out.fullscreen = full != o.end() && full->is_boolean() && full->get<bool>();
    return out;
}

void GameSettings::SetWindow(const Window& window) {
    if (GetWindow() == window) return;
    nlohmann::json o = {{"width", window.width}, {"height", window.height}, {"fullscreen", window.fullscreen}};
    if (window.x && window.y) {
        o["x"] = *window.x;
        o["y"] = *window.y;
    }
    _data->values["window"] = std::move(o);
    Save();
}

}  // namespace Mivaro
