#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/JsonReader.h"

namespace Platform {

using RemoteValue = std::variant<bool, int64_t>;
using RemoteValues = std::map<std::string, RemoteValue>;

enum class FetchStatus { NoFetchYet, Success, Failure };

// The services SDK's remote configuration. The "server" is a JSON object of booleans and integers:
// "remote_config.json" in the data directory when someone put one there, else the shipped
// asset "remote_config". A successful fetch is cached with its time in the data directory; a
// fetch within the cache expiration answers from that copy. A malformed or wrong-typed file is a
// failed fetch: one log line, the values stay as they were. Every operation is asynchronous and
// completes on the main thread on a later frame.
class RemoteConfigService {
public:
    static constexpr const char* SERVER_FILE = "remote_config.json";
    static constexpr const char* SERVER_RESOURCE = "remote_config";
    static constexpr const char* CACHE_FILE = "remote_config.cache.json";
    // The cached copy: {"fetch_time": N, "values": {...}} of a server file of at most 1 MB.
    static constexpr Engine::JsonLimits CACHE_LIMITS{2u * 1024u * 1024u, 3};

    static void SetDefaultsAsync(RemoteValues defaults, std::function<void()> onDone);
    // `onDone` gets whether the fetch succeeded (from the cache or from the server).
    static void FetchAsync(int64_t cacheExpirationSeconds, std::function<void(bool)> onDone);
    // Makes the last fetched values the active ones; `onDone` gets whether anything new was activated.
    static void ActivateAsync(std::function<void(bool)> onDone);

    static FetchStatus LastFetchStatus();
    // UTC seconds of the fetch behind the last fetched values (0 before any).
    static int64_t LastFetchTime();

    // The active value of a key, else its default, else false / 0. A boolean reads as 0 or 1,
    // an integer as true when not 0.
    static bool GetBoolean(const std::string& key);
    static int64_t GetLong(const std::string& key);

    // Reads a configuration document; nothing (and `error` says why) unless it is a JSON object
    // whose values are all booleans or integers that fit 64 bits.
    static std::optional<RemoteValues> Parse(std::string_view text, std::string& error);
    // The cached copy's text: its fetch time and values (of the defaults' kinds); nothing, with
    // `error` set, when it is not such a copy.
    static std::optional<std::pair<int64_t, RemoteValues>> ParseCache(std::string_view text, std::string& error);

    // Forgets defaults, fetched and active values (tests).
    static void Reset();
};

}  // namespace Platform
