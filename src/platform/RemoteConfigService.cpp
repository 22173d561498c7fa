/*
 * Keeps remote settings in three layers held in one process-wide state: defaults, the last fetched
 * values and the active ones. Fetch answers from the cached copy while that is young enough;
 * otherwise it reads a local file or the shipped resource, checks the result against the defaults
 * and writes a new cached copy. Fetched values stay invisible to the getters until ActivateAsync
 * copies them into the active layer. Setting defaults, fetching and activating run as main-thread
 * tasks, and the state has no lock, so the getters belong on that thread too. Defaults should be
 * in place before a fetch, because the kind check uses whatever defaults exist at that moment.
 */
#include "platform/RemoteConfigService.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/FileUtil.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Resources.h"
#include "platform/UserDirs.h"
#include "platform/Services.h"
#include "platform/WallClock.h"

namespace fs = std::filesystem;

namespace Platform {
namespace {

// 1,048,576 bytes. The cap holds for the local file and again in Parse, which also sees the values
// taken from a cached copy.
constexpr size_t MAX_SERVER_BYTES = 1 << 20;

struct ConfigState {
    RemoteValues defaults;
    std::optional<RemoteValues> fetched;
    RemoteValues active;
    // Activation compares these two numbers. After one fetch they are 1 and 0, so activating
    // reports true and makes them 1 and 1; activating again without a fetch reports false.
    uint64_t fetchedSerial = 0, activeSerial = 0;
    FetchStatus status = FetchStatus::NoFetchYet;
    int64_t fetchTime = 0;
};

ConfigState& State() {
    static ConfigState s;
    return s;
}

const char* KindName(const RemoteValue& v) { return std::holds_alternative<bool>(v) ? "a boolean" : "an integer"; }

// A value whose key has a default must be of the default's kind.
bool MatchesDefaults(const RemoteValues& values, std::string& error) {
    for (const auto& [key, value] : values) {
        auto it = State().defaults.find(key);
        // index() is 0 for a boolean and 1 for an integer, so a default of true refuses a fetched
        // 1. A key without a default passes with either kind.
        if (it != State().defaults.end() && it->second.index() != value.index()) {
            error = "\"" + key + "\" must be " + KindName(it->second);
            return false;
        }
    }
    return true;
}

std::optional<std::string> ReadFile(const fs::path& path, size_t maxSize, std::string* error = nullptr) {
    try {
        return Engine::FileUtil::ReadText(path, maxSize);
    } catch (const Engine::FileError& e) {
        if (error) {
            // Each text is a predicate without a subject, because callers put the path or "it" in
            // front. The shift by 20 turns bytes into megabytes: 2,097,152 gives 2.
            if (e.code == EFBIG)
                *error = "is larger than " + std::to_string(maxSize >> 20) + " MB";
            else if (e.code == EINVAL || e.code == ELOOP)
                *error = "is not a file";
            else
                *error = "cannot be read (" + e.SystemText() + ")";
        }
        return std::nullopt;
    }
}

nlohmann::json ToJson(const RemoteValues& values) {
    // Starting from an object makes an empty map come out as {}; a default-constructed value would
    // be written as null, which Parse refuses.
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (const bool* b = std::get_if<bool>(&value)) {
            // Booleans stay JSON booleans instead of 0 or 1, since the kind check on reading the
            // cache would otherwise reject them.
            out[key] = *b;
        } else {
            out[key] = std::get<int64_t>(value);
        }
    }
    return out;
}

struct CachedCopy {
    int64_t fetchTime;
    RemoteValues values;
};

// The cached copy, when it is whole and of the defaults' kinds; anything else is no cache.
std::optional<CachedCopy> ReadCache(const fs::path& path) {
    // Having no cache yet is normal, so it returns before anything is logged or set aside.
    if (!Engine::FileUtil::Exists(path)) return std::nullopt;
    std::string error;
    auto text = ReadFile(path, RemoteConfigService::CACHE_LIMITS.maxBytes, &error);
    std::optional<std::pair<int64_t, RemoteValues>> parsed;
    if (text) parsed = RemoteConfigService::ParseCache(*text, error);
    // This also catches a well-formed copy whose kinds no longer agree with the current defaults,
    // so changing a default from boolean to integer retires an old cache.
    if (!parsed) {
        Engine::Log::Warning("remote config: the cached copy is not used: it " + error);
        try {
            // Only a cache: what cannot be read is kept aside, and the next fetch writes afresh.
            (void)Engine::FileUtil::SetAside(path, path, 3);
        } catch (const std::exception& e) {
            Engine::Log::Warning(std::string("remote config: the cached copy cannot be set aside: ") + e.what());
        }
        return std::nullopt;
    }
    return CachedCopy{parsed->first, std::move(parsed->second)};
}

void WriteCache(const fs::path& path, int64_t fetchTime, const RemoteValues& values) {
    nlohmann::json doc = {{"fetch_time", fetchTime}, {"values", ToJson(values)}};
    try {
        Engine::FileUtil::ReplaceDurably(path, doc.dump() + "\n");
    } catch (const std::exception& e) {
        // A failed write costs only the cache: the fetch that called this still succeeds with the
        // values in memory.
        Engine::Log::Warning(std::string("remote config: could not write the cached copy: ") + e.what());
    }
}

// Returns false so that Fetch can record, log and leave in one statement. The fetched values,
// their serial and their time are untouched, so an earlier success can still be activated.
bool Failed(const std::string& why) {
    State().status = FetchStatus::Failure;
    Engine::Log::Error("remote config: fetch failed: " + why);
    return false;
}

void Accept(RemoteValues values, int64_t fetchTime) {
    auto& s = State();
    s.fetched = std::move(values);
    // The serial rises even when the values equal the previous ones or come from the cache, so the
    // next activation counts as new.
    ++s.fetchedSerial;
    s.fetchTime = fetchTime;
    s.status = FetchStatus::Success;
}

bool Fetch(int64_t expiration) {
    if (!Services::IsAvailable()) return Failed("the services are unavailable");
    const fs::path cacheDir = UserDirs::Cache(), configDir = UserDirs::Config();
    const fs::path cache = cacheDir.empty() ? fs::path() : cacheDir / RemoteConfigService::CACHE_FILE;
    // Read once, so the age check and the time stored with new values use the same instant.
    const int64_t now = WallClock::Now();
    if (auto cached = cache.empty() ? std::nullopt : ReadCache(cache)) {
        // With an expiration of 600, a copy 599 seconds old is used and one 600 seconds old is
        // not; 0 always fetches anew. A copy stamped later than now, as after the clock was set
        // back, is refused, since its negative age would pass the second test. The cache comes
        // before the local file, so an edit to that file shows only once the copy has expired.
        if (now >= cached->fetchTime && now - cached->fetchTime < expiration) {
            Accept(std::move(cached->values), cached->fetchTime);
            return true;
        }
    }

    std::optional<std::string> text;
    std::string origin;
    std::error_code ec;
    const fs::path local = configDir.empty() ? fs::path() : configDir / RemoteConfigService::SERVER_FILE;
    // Once a local file exists, the shipped resource is no fallback: an unreadable or malformed
    // local file fails the fetch.
    if (!local.empty() && Engine::FileUtil::Exists(local)) {
        origin = local.string();
        std::string why;
        text = ReadFile(local, MAX_SERVER_BYTES, &why);
        if (!text) return Failed(origin + " " + why);
    } else {
        origin = std::string("the shipped ") + RemoteConfigService::SERVER_FILE;
        text = Engine::Resources::LoadText(RemoteConfigService::SERVER_RESOURCE);
        if (!text) return Failed(std::string("there is no ") + RemoteConfigService::SERVER_FILE);
    }
    std::string error;
    auto values = RemoteConfigService::Parse(*text, error);
    if (!values || !MatchesDefaults(*values, error)) return Failed(origin + ": " + error);
    // Must come before Accept, which moves the values away.
    if (!cache.empty()) WriteCache(cache, now, *values);
    Accept(std::move(*values), now);
    return true;
}

// The pointer leads into one of the state's maps and holds only until that layer is replaced, so
// callers copy the value out at once. Null means the key is in neither layer.
const RemoteValue* Find(const std::string& key) {
    const auto& s = State();
    if (auto it = s.active.find(key); it != s.active.end()) return &it->second;
    if (auto it = s.defaults.find(key); it != s.defaults.end()) return &it->second;
    return nullptr;
}

}  // namespace

std::optional<std::pair<int64_t, RemoteValues>> RemoteConfigService::ParseCache(std::string_view text, std::string& error) {
    const nlohmann::json doc = Engine::ParseJson(text, CACHE_LIMITS, &error);
    if (doc.is_discarded()) return std::nullopt;
    auto time = doc.is_object() ? doc.find("fetch_time") : doc.end();
    auto values = doc.is_object() ? doc.find("values") : doc.end();
    // The end iterator also stands for a document that is no object, so one test covers a wrong
    // shape, a missing field and a time that is not an integer, such as 1.5.
    if (time == doc.end() || !time->is_number_integer() || values == doc.end()) {
        error = "is not a fetch time with values";
        return std::nullopt;
    }
    // Writing the values back to text sends them through the same rules as a server document, so
    // the cache cannot hold a kind that a fetch would refuse.
    auto parsed = Parse(values->dump(), error);
    if (!parsed || !MatchesDefaults(*parsed, error)) return std::nullopt;
    return std::pair{time->get<int64_t>(), std::move(*parsed)};
}

std::optional<RemoteValues> RemoteConfigService::Parse(std::string_view text, std::string& error) {
    // A flat object of booleans and integers.
    auto doc = Engine::ParseJson(text, {MAX_SERVER_BYTES, 2}, &error);
    if (doc.is_discarded()) return std::nullopt;
    if (!doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    RemoteValues values;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        if (v.is_boolean()) {
            values[it.key()] = v.get<bool>();
        } else if (v.is_number_integer() && !v.is_number_unsigned()) {
            // Negative numbers come this way: the JSON library keeps parsed non-negative integers
            // as unsigned, and is_number_integer is true for both.
            values[it.key()] = v.get<int64_t>();
        } else if (v.is_number_unsigned() && v.get<uint64_t>() <= uint64_t(std::numeric_limits<int64_t>::max())) {
            // 9223372036854775807 still fits and is kept; one more falls through to the error
            // below instead of wrapping to a negative number.
            values[it.key()] = int64_t(v.get<uint64_t>());
        } else {
            error = "\"" + it.key() + "\" must be a boolean or an integer";
            // One bad entry rejects the whole document, so no caller ever sees half a
            // configuration.
            return std::nullopt;
        }
    }
    return values;
}

void RemoteConfigService::SetDefaultsAsync(RemoteValues defaults, std::function<void()> onDone) {
    // The lambda is mutable so the captured map can be moved out. The new map replaces the old
    // defaults entirely, and values already fetched or active are not checked against it.
    Engine::MainThread::Post([defaults = std::move(defaults), onDone = std::move(onDone)]() mutable {
        State().defaults = std::move(defaults);
        if (onDone) onDone();
    });
}

void RemoteConfigService::FetchAsync(int64_t cacheExpirationSeconds, std::function<void(bool)> onDone) {
    Engine::MainThread::Post([cacheExpirationSeconds, onDone = std::move(onDone)] {
        bool ok = Fetch(cacheExpirationSeconds);
        if (onDone) onDone(ok);
    });
}

void RemoteConfigService::ActivateAsync(std::function<void(bool)> onDone) {
    Engine::MainThread::Post([onDone = std::move(onDone)] {
        auto& s = State();
        bool activated = s.fetched && s.fetchedSerial != s.activeSerial;
        if (activated) {
            // A copy, so the fetched layer stays whole; the serials are what stop a second
            // activation from counting as new.
            s.active = *s.fetched;
            s.activeSerial = s.fetchedSerial;
        }
        if (onDone) onDone(activated);
    });
}

// The status follows the latest attempt, the time the latest success: after a success and then a
// failure, this says Failure while the time stays.
FetchStatus RemoteConfigService::LastFetchStatus() { return State().status; }
int64_t RemoteConfigService::LastFetchTime() { return State().fetchTime; }

bool RemoteConfigService::GetBoolean(const std::string& key) {
    const RemoteValue* v = Find(key);
    if (!v) return false;
    if (const bool* b = std::get_if<bool>(v)) return *b;
    return std::get<int64_t>(*v) != 0;
}

int64_t RemoteConfigService::GetLong(const std::string& key) {
    const RemoteValue* v = Find(key);
    if (!v) return 0;
    if (const bool* b = std::get_if<bool>(v)) return *b ? 1 : 0;
    return std::get<int64_t>(*v);
}

// Both serials return to 0 and the status to NoFetchYet. The cache file stays on disk, so a later
// fetch may still be answered from it.
void RemoteConfigService::Reset() { State() = ConfigState{}; }

}  // namespace Platform
