#include "engine/Resources.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace Engine {
namespace {
fs::path g_root = "assets";
// Workers load assets off the main thread while the main thread may set the root (tests do).
std::mutex g_rootMutex;
std::map<std::string, Prefab>& Prefabs() {
    static std::map<std::string, Prefab> p;
    return p;
}
const char* kExtensions[] = {"", ".json", ".txt", ".bytes", ".bin", ".dat", ".wav", ".ogg", ".png", ".svg"};

bool Within(const fs::path& root, const fs::path& p) {
    std::error_code ec;
    fs::path r = fs::weakly_canonical(root, ec);
    if (ec) return false;
    fs::path c = fs::weakly_canonical(p, ec);
    if (ec) return false;
    auto ri = r.begin(), ci = c.begin();
    for (; ri != r.end(); ++ri, ++ci) {
        if (ci == c.end() || *ri != *ci) return false;
    }
    return true;
}
}  // namespace

void Resources::SetRoot(const fs::path& root) {
    std::lock_guard lock(g_rootMutex);
    g_root = root;
}
const fs::path& Resources::Root() { return g_root; }

bool Resources::IsSafePath(const std::string& resourcePath) {
    if (resourcePath.empty()) return false;
    if (resourcePath.find('\0') != std::string::npos) return false;
    fs::path p(resourcePath);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

std::optional<fs::path> Resources::Resolve(const std::string& resourcePath) {
    if (!IsSafePath(resourcePath)) {
        Log::Warning("resource path refused: " + resourcePath);
        return std::nullopt;
    }
    fs::path root;
    {
        std::lock_guard lock(g_rootMutex);
        root = g_root;
    }
    for (const char* ext : kExtensions) {
        fs::path candidate = root / (resourcePath + ext);
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) {
            if (!Within(root, candidate)) {
                Log::Warning("resource path leaves the asset root: " + resourcePath);
                return std::nullopt;
            }
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& resourcePath) {
    auto bytes = LoadBytes(resourcePath);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

uintmax_t Resources::MaxFileSize(const fs::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".wav" || ext == ".ogg") return MAX_SOUND_BYTES;
    if (ext == ".png" || ext == ".svg") return MAX_ART_BYTES;
    return MAX_DATA_BYTES;
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(const std::string& resourcePath) {
    auto file = Resolve(resourcePath);
    if (!file) return std::nullopt;
    // One read of the file's size, not a byte at a time.
    std::ifstream in(*file, std::ios::binary | std::ios::ate);
    if (!in) {
        Log::Error("asset " + resourcePath + " cannot be read");
        return std::nullopt;
    }
    std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    if (uintmax_t(size) > MaxFileSize(*file)) {
        Log::Error("asset " + resourcePath + " refused: " + std::to_string(size) + " bytes, over the limit of " +
                   std::to_string(MaxFileSize(*file)) + " for its kind");
        return std::nullopt;
    }
    in.seekg(0);
    std::vector<uint8_t> data(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), size)) return std::nullopt;
    return data;
}

void Resources::RegisterPrefab(const std::string& path, std::function<GameObject*(Transform*)> build) {
    Prefabs()[path] = Prefab{path, std::move(build)};
}

const Prefab* Resources::LoadPrefab(const std::string& path) {
    auto it = Prefabs().find(path);
    return it == Prefabs().end() ? nullptr : &it->second;
}

void Resources::ClearPrefabs() { Prefabs().clear(); }

GameObject* Instantiate(const Prefab* prefab, Transform* parent) {
    if (!prefab || !prefab->build) return nullptr;
    return prefab->build(parent);
}

}  // namespace Engine
