#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

// Tolerant readers for level files and stage assets: a missing key, or one of the wrong kind,
// reads as the empty value of its kind. Numbers are read as integers, clamped to 32 bits.
namespace Pelloran::LevelJson {

inline std::string ReadString(const nlohmann::json& obj, const char* key) {
    if (!obj.is_object()) return {};
    auto it = obj.find(key);
    return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

inline int32_t ToInt(const nlohmann::json& v) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            return u > uint64_t(INT32_MAX) ? INT32_MAX : int32_t(u);
        }
        auto i = v.get<int64_t>();
        if (i > INT32_MAX) return INT32_MAX;
        if (i < INT32_MIN) return INT32_MIN;
        return int32_t(i);
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (!(d == d)) return 0;  // NaN
        if (d >= double(INT32_MAX)) return INT32_MAX;
        if (d <= double(INT32_MIN)) return INT32_MIN;
        return int32_t(d);
    }
    return 0;
}

inline int32_t ReadInt(const nlohmann::json& obj, const char* key) {
    if (!obj.is_object()) return 0;
    auto it = obj.find(key);
    return it != obj.end() ? ToInt(*it) : 0;
}

inline bool ReadBool(const nlohmann::json& obj, const char* key) {
    if (!obj.is_object()) return false;
    auto it = obj.find(key);
    return it != obj.end() && it->is_boolean() && it->get<bool>();
}

inline const nlohmann::json& ReadArray(const nlohmann::json& obj, const char* key) {
    static const nlohmann::json empty = nlohmann::json::array();
    if (!obj.is_object()) return empty;
    auto it = obj.find(key);
    return it != obj.end() && it->is_array() ? *it : empty;
}

}  // namespace Pelloran::LevelJson
