#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Platform {

// The four kinds of file the game keeps, each in its XDG base directory under "wordisland":
// saves (`Data`), the log, analytics and crash reports (`State`), the fetched remote
// configuration (`Cache`) and the player's own settings files (`Config`).
enum class Place { Data, State, Cache, Config };

class UserDirs {
public:
    static constexpr const char* APP_DIR = "wordisland";

    // The directory of a place, created owner-only on first use. With a directory set by
    // --data-dir every place is that one directory. Empty when there is no home to put it in.
    static std::filesystem::path Dir(Place place);
    static std::filesystem::path Data() { return Dir(Place::Data); }
    static std::filesystem::path State() { return Dir(Place::State); }
    static std::filesystem::path Cache() { return Dir(Place::Cache); }
    static std::filesystem::path Config() { return Dir(Place::Config); }

    // $HOME when it is an absolute path, else the account's home from the password database;
    // empty when there is neither (then every place is empty too, and nothing is kept).
    static std::filesystem::path Home();

    // --data-dir: every file in one directory (empty: back to the XDG places).
    static void SetSingleDir(const std::filesystem::path& dir);
    static const std::filesystem::path& SingleDir();

    // Where a place is for an environment (nothing is created): $XDG_DATA_HOME, $XDG_STATE_HOME,
    // $XDG_CACHE_HOME or $XDG_CONFIG_HOME when it is an absolute path, else its default under
    // $HOME (.local/share, .local/state, .cache, .config). Empty when neither is usable.
    using Env = std::function<const char*(const char*)>;
    static std::filesystem::path Resolve(Place place, const Env& env);

    // Earlier versions kept every file in the data directory. Moves those that now live
    // elsewhere (log, analytics, crash reports, remote configuration and its cache) to their
    // places. A file whose new place already holds one is left where it is; nothing is
    // overwritten or lost. Returns one line per file moved or kept back, for the log. Does
    // nothing with a single directory.
    struct Moved {
        std::string what;  // "moved A to B" or "kept A: B exists" or the system's reason
        bool problem = false;
    };
    static std::vector<Moved> MoveOldFiles();
    // The files of the data directory that moved elsewhere, with their place.
    struct OldFile {
        const char* name;
        Place place;
        bool directory;
    };
    static const std::vector<OldFile>& OldFiles();
};

}  // namespace Platform
