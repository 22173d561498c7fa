#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class MappedFile;
class Transform;

// A template: a named factory that builds a fresh object tree under a parent (nullptr: scene root).
struct Prefab {
    std::string path;
    std::function<GameObject*(Transform* parent)> build;
};

// Data assets under the asset root, addressed by resource paths without extension
// ("Stage/area_1/task_0", "Master/string_ja"), and the template registry.
class Resources {
public:
    static void SetRoot(const std::filesystem::path& root);
    // Main thread only; Resolve and the loaders may run on any thread.
    static const std::filesystem::path& Root();

    // The file behind a resource path: the path itself, or the path with one of the known
    // extensions. Nothing when missing, or when the path leaves the asset root.
    static std::optional<std::filesystem::path> Resolve(const std::string& resourcePath);
    static std::optional<std::string> LoadText(const std::string& resourcePath);
    static std::optional<std::vector<uint8_t>> LoadBytes(const std::string& resourcePath);
    // The file mapped instead of read, for a large asset read here and there (see MappedFile);
    // refused as LoadBytes refuses, with the same log line; nullptr then.
    static std::shared_ptr<const MappedFile> MapBytes(const std::string& resourcePath);
    // The largest asset file read, by kind: sound, art, or data (everything else). A larger file
    // is refused with a message rather than read whole into memory.
    static constexpr uintmax_t MAX_DATA_BYTES = 16u << 20;
    static constexpr uintmax_t MAX_SOUND_BYTES = 64u << 20;
    static constexpr uintmax_t MAX_ART_BYTES = 32u << 20;
    static uintmax_t MaxFileSize(const std::filesystem::path& file);
    // Whether a resource path stays inside the asset root (no absolute path, no "..", no escape by link).
    static bool IsSafePath(const std::string& resourcePath);

    static void RegisterPrefab(const std::string& path, std::function<GameObject*(Transform* parent)> build);
    static const Prefab* LoadPrefab(const std::string& path);
    static void ClearPrefabs();
};

// Builds a fresh copy of a template under `parent`; nullptr for a missing template.
GameObject* Instantiate(const Prefab* prefab, Transform* parent = nullptr);

}  // namespace Engine
