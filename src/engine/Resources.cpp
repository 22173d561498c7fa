/*
 * Turns resource paths into files under one asset root and hands back their contents, and keeps a
 * table of named factories. A request passes a text check, a search through a fixed list of
 * extensions, and a check of the real location; the extension of the file found then sets the size
 * limit for reading or mapping it. A refused path or file gives an empty result or nullptr. The
 * root is shared between threads, so each search copies it under its mutex.
 */
#include "engine/Resources.h"

#include <cerrno>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>

#include "engine/FileUtil.h"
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
// Tried in this order, and the first match wins: with both task_0.json and task_0.txt present,
// task_0 gives the .json file. The empty entry lets a path that already carries its extension be
// found as written.
const char* kExtensions[] = {"", ".json", ".txt", ".bytes", ".bin", ".dat", ".wav", ".ogg", ".png", ".svg"};

// Compares whole path components after links are resolved, so a link that points out of the root
// fails, and so does /x/assets2/a against the root /x/assets, which a plain text prefix test would
// let through. A path that cannot be resolved counts as outside.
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
    // The system's file calls stop at a NUL, so the name opened would differ from the one checked.
    if (resourcePath.find('\0') != std::string::npos) return false;
    fs::path p(resourcePath);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Only a whole component equal to ".." is refused: Stage/../x fails, v1..2/x passes.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

std::optional<fs::path> Resources::Resolve(const std::string& resourcePath) {
    if (!IsSafePath(resourcePath)) {
        Log::Warning("resource path refused: " + resourcePath);
        return std::nullopt;
    }
    // A copy keeps one root for the whole search and frees the lock before the file system is
    // touched.
    fs::path root;
    {
        std::lock_guard lock(g_rootMutex);
        root = g_root;
    }
    for (const char* ext : kExtensions) {
        fs::path candidate = root / (resourcePath + ext);
        std::error_code ec;
        const fs::file_status status = fs::status(candidate, ec);
        if (fs::is_regular_file(status)) {
            if (!Within(root, candidate)) {
                Log::Warning("resource path leaves the asset root: " + resourcePath);
                return std::nullopt;
            }
            return candidate;
        }
        // A FIFO, socket or device where an asset should be is never opened (a FIFO would wait
        // for a writer): the asset counts as missing.
        if (fs::exists(status) && !fs::is_directory(status))
            Log::Error("asset " + resourcePath + " refused: " + candidate.string() + " is not a regular file");
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& resourcePath) {
    auto bytes = LoadBytes(resourcePath);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// Needs the resolved name: music/a found as music/a.ogg may be up to 64 MiB, while the bare
// music/a would get the data limit of 16 MiB.
uintmax_t Resources::MaxFileSize(const fs::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".wav" || ext == ".ogg") return MAX_SOUND_BYTES;
    if (ext == ".png" || ext == ".svg") return MAX_ART_BYTES;
    return MAX_DATA_BYTES;
}

namespace {
void LogRefused(const std::string& resourcePath, const fs::path& file, uintmax_t limit, const FileError& e) {
    if (e.code == EFBIG) {
        std::error_code ec;
        const uintmax_t size = fs::file_size(file, ec);
        Log::Error("asset " + resourcePath + " refused: " + (ec ? std::string("more") : std::to_string(size)) +
                   " bytes, over the limit of " + std::to_string(limit) + " for its kind");
    } else if (e.code == EINVAL) {
        Log::Error("asset " + resourcePath + " refused: " + file.string() + " is not a regular file");
    } else {
        Log::Error("asset " + resourcePath + " cannot be read: " + e.SystemText());
    }
}
}  // namespace

std::optional<std::vector<uint8_t>> Resources::LoadBytes(const std::string& resourcePath) {
    auto file = Resolve(resourcePath);
    if (!file) return std::nullopt;
    // Through the file layer: a file swapped for a FIFO or a device since it was found is refused,
    // never waited on, and a file over the limit of its kind is never read whole.
    const uintmax_t limit = MaxFileSize(*file);
    try {
        return FileUtil::ReadRegularFile(*file, size_t(limit));
    } catch (const FileError& e) {
        LogRefused(resourcePath, *file, limit, e);
        return std::nullopt;
    }
}

std::shared_ptr<const MappedFile> Resources::MapBytes(const std::string& resourcePath) {
    auto file = Resolve(resourcePath);
    if (!file) return nullptr;
    const uintmax_t limit = MaxFileSize(*file);
    try {
        return FileUtil::MapRegularFile(*file, size_t(limit));
    } catch (const FileError& e) {
        LogRefused(resourcePath, *file, limit, e);
        return nullptr;
    }
}

void Resources::RegisterPrefab(const std::string& path, std::function<GameObject*(Transform*)> build) {
    Prefabs()[path] = Prefab{path, std::move(build)};
}

// The pointer stays good while other prefabs are registered, since map nodes do not move;
// ClearPrefabs ends it.
const Prefab* Resources::LoadPrefab(const std::string& path) {
    auto it = Prefabs().find(path);
    return it == Prefabs().end() ? nullptr : &it->second;
}

void Resources::ClearPrefabs() { Prefabs().clear(); }

GameObject* Instantiate(const Prefab* prefab, Transform* parent) {
    // LoadPrefab's nullptr for an unknown path can be passed straight in. The second test matters
    // because calling an empty std::function throws.
    if (!prefab || !prefab->build) return nullptr;
    return prefab->build(parent);
}

}  // namespace Engine
