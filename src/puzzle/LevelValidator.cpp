/*
 * Checks a level's JSON in stages and gathers one sentence per broken rule, with an empty list
 * meaning a sound level. The text overload parses and then hands the document to the other one,
 * which returns early wherever later checks would rest on a value of the wrong kind or an
 * impossible board. Words are then checked one by one, and those that fit the board are laid out
 * cell by cell to compare their crossings. No state is kept between calls.
 */
#include "puzzle/LevelValidator.h"

#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "puzzle/LevelJson.h"
#include "engine/JsonReader.h"

namespace Pelloran {
namespace {
using nlohmann::json;

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Works byte by byte. The cast is needed because std::tolower is undefined for negative values
// other than EOF, and a plain char holding a non-ASCII byte can be negative.
std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// An integral number that fits 32 bits (2 and 2.0 both count).
bool IsInteger(const json& v) {
    if (v.is_number_integer()) {
        // Unsigned values are tested on their own because reading one above the int64 range as
        // signed would wrap: 18446744073709551615 would come out as -1 and pass the range test
        // below.
        if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(INT32_MAX);
        auto i = v.get<int64_t>();
        return i >= INT32_MIN && i <= INT32_MAX;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // The floor test turns away fractions such as 2.5, and the bounds turn away whole numbers
        // such as 3e9 that a 32-bit integer cannot hold. Both bounds are exact as doubles.
        return std::isfinite(d) && std::floor(d) == d && d >= double(INT32_MIN) && d <= double(INT32_MAX);
    }
    return false;
}

// Checks the kind of an optional key; a missing key is fine (it reads as empty).
template <typename Pred>
void CheckKind(const json& obj, const char* key, Pred ok, const char* kind, const std::string& where,
               std::vector<std::string>& out) {
    auto it = obj.find(key);
    if (it != obj.end() && !ok(*it)) out.push_back(where + Quote(key) + " is not " + kind);
}
}  // namespace

// Counts bytes, so upper and lower case are different letters here, unlike in the duplicate check.
// With the letters "on", the word "noon" takes n and o down to 0, and its second o reaches -1,
// which ends the check with false.
bool LevelValidator::CanSpell(const std::string& word, const std::string& letters) {
    std::array<int, 256> counts{};
    for (unsigned char c : letters) ++counts[c];
    for (unsigned char c : word)
        if (--counts[c] < 0) return false;
    return true;
}

std::vector<std::string> LevelValidator::Validate(const std::string& text, json* doc) {
    std::string error;
    json parsed = Engine::ParseJson(text, Engine::ASSET_JSON_LIMITS, &error);
    if (parsed.is_discarded()) {
        if (doc) *doc = nullptr;
        return {error == "not valid JSON" ? "malformed JSON" : error};
    }
    // Validation has to come before the move, which empties the parsed document. The caller
    // receives the document even when problems were found, so a filled `doc` does not mean a sound
    // level.
    auto problems = Validate(parsed);
    if (doc) *doc = std::move(parsed);
    return problems;
}

std::vector<std::string> LevelValidator::Validate(const json& doc) {
    std::vector<std::string> out;
    if (!doc.is_object()) return {"the level is not a JSON object"};

    auto isString = [](const json& v) { return v.is_string(); };
    auto isBool = [](const json& v) { return v.is_boolean(); };
    auto isArray = [](const json& v) { return v.is_array(); };
    CheckKind(doc, "id", isString, "a string", "", out);
    CheckKind(doc, "letters", isString, "a string", "", out);
    CheckKind(doc, "words", isArray, "an array", "", out);
    CheckKind(doc, "type", IsInteger, "an integer", "", out);
    // Stopping here lets the reads below rely on every present top-level key having its expected
    // kind.
    if (!out.empty()) return out;

    // A missing type reads as 0, so such a level is treated as a grid and must give its board
    // size.
    const int32_t type = LevelJson::ReadInt(doc, "type");
    if (type != 0 && type != 1) return {"\"type\" is " + std::to_string(type) + ", not 0 (grid) or 1 (list)"};
    const bool grid = type == 0;
    const std::string letters = LevelJson::ReadString(doc, "letters");

    int32_t rows = 0, cols = 0;
    if (grid) {
        // Unlike most keys, the two board sides must be present. The first letter of the key picks
        // the variable to fill. A side outside the range is stored too, but the return after the
        // loop keeps it from being used.
        for (const char* key : {"rowCount", "colCount"}) {
            auto it = doc.find(key);
            if (it == doc.end() || !IsInteger(*it)) {
                out.push_back(Quote(key) + " is missing or not an integer");
                continue;
            }
            int32_t v = LevelJson::ToInt(*it);
            if (v < 1 || v > MAX_BOARD_SIDE)
                out.push_back(Quote(key) + " is " + std::to_string(v) + ", outside 1.." + std::to_string(MAX_BOARD_SIDE));
            (key[0] == 'r' ? rows : cols) = v;
        }
        if (!out.empty()) return out;
    }

    const json& words = LevelJson::ReadArray(doc, "words");
    // A missing "words" key ends here as well, since it reads as an empty array.
    if (words.empty()) return {"the level has no words"};

    struct Placed { std::string word; bool vertical; int32_t row, col; };
    // Holds just the words whose position is usable and inside the board, so an index into it can
    // differ from the word's index in the file.
    std::vector<Placed> placed;
    std::set<std::string> seen;
    for (size_t n = 0; n < words.size(); ++n) {
        const json& w = words[n];
        const std::string where = "word " + std::to_string(n) + ": ";
        if (!w.is_object()) { out.push_back(where + "not a JSON object"); continue; }
        auto wit = w.find("word");
        if (wit == w.end() || !wit->is_string() || wit->get<std::string>().empty()) {
            out.push_back(where + "\"word\" is missing or empty");
            continue;
        }
        const std::string word = wit->get<std::string>();
        const std::string at = "word " + Quote(word) + ": ";
        CheckKind(w, "awardCoins", isBool, "a boolean", at, out);
        // Case is ignored, so "Cat" after "cat" is a duplicate. The word is still checked further,
        // so one pass can report several problems with it.
        if (!seen.insert(Lower(word)).second) out.push_back("word " + Quote(word) + " is listed twice");
        if (!CanSpell(word, letters))
            out.push_back("word " + Quote(word) + " cannot be spelled from the letters " + Quote(letters));
        // On a list level the position and coin keys are not looked at, so even a value of the
        // wrong kind there raises no problem.
        if (!grid) continue;

        // A missing start row or column reads as 0, like every missing key; only a value of the
        // wrong kind is refused.
        bool kindsOk = true;
        for (const char* key : {"rowIndex", "colIndex"}) {
            auto it = w.find(key);
            if (it != w.end() && !IsInteger(*it)) {
                out.push_back(at + Quote(key) + " is not an integer");
                kindsOk = false;
            }
        }
        auto vit = w.find("vertical");
        if (vit != w.end() && !vit->is_boolean()) { out.push_back(at + "\"vertical\" is not a boolean"); kindsOk = false; }
        auto cit = w.find("coinIndices");
        if (cit != w.end()) {
            // Coin problems leave kindsOk alone: the word's position is still known, so its bounds
            // and crossings are checked all the same.
            if (!cit->is_array()) {
                out.push_back(at + "\"coinIndices\" is not an array");
            } else {
                std::set<int32_t> coins;
                for (const auto& c : *cit) {
                    if (!IsInteger(c)) { out.push_back(at + "a coin index is not an integer"); continue; }
                    int32_t i = LevelJson::ToInt(c);
                    // The negative test comes first because the cast would turn -1 into a huge
                    // size. A four-letter word accepts the indices 0 to 3.
                    if (i < 0 || size_t(i) >= word.size())
                        out.push_back(at + "coin index " + std::to_string(i) + " is not a letter of the word");
                    else if (!coins.insert(i).second)
                        out.push_back(at + "coin index " + std::to_string(i) + " is listed twice");
                }
            }
        }
        if (!kindsOk) continue;

        Placed p{word, LevelJson::ReadBool(w, "vertical"), LevelJson::ReadInt(w, "rowIndex"), LevelJson::ReadInt(w, "colIndex")};
        // The sum is made in 64 bits because the start may be as large as INT32_MAX, where adding
        // the length would overflow 32 bits. A five-letter word across from column 3 ends at 3 + 5
        // - 1 = 7, so it needs at least 8 columns.
        const int64_t endRow = int64_t(p.row) + (p.vertical ? int64_t(word.size()) - 1 : 0);
        const int64_t endCol = int64_t(p.col) + (p.vertical ? 0 : int64_t(word.size()) - 1);
        if (p.row < 0 || p.col < 0 || endRow >= rows || endCol >= cols) {
            out.push_back("word " + Quote(word) + " at row " + std::to_string(p.row) + ", column " +
                          std::to_string(p.col) + (p.vertical ? " down" : " across") + " leaves the " +
                          std::to_string(rows) + " x " + std::to_string(cols) + " board");
            continue;
        }
        placed.push_back(std::move(p));
    }

    if (grid) {
        // Every cell remembers the first word through it; a later word must agree on the letter.
        std::map<std::pair<int32_t, int32_t>, std::pair<char, size_t>> cells;
        std::set<std::pair<size_t, size_t>> reported;
        for (size_t k = 0; k < placed.size(); ++k) {
            const Placed& p = placed[k];
            for (size_t i = 0; i < p.word.size(); ++i) {
                std::pair<int32_t, int32_t> cell{p.row + (p.vertical ? int32_t(i) : 0), p.col + (p.vertical ? 0 : int32_t(i))};
                // emplace leaves an existing entry as it is, so a cell keeps its first letter even
                // after a clash. With "CAT" across from row 0, column 0, cell (0, 2) holds 'T';
                // "TOP" going down from there agrees, while "DOG" is reported for 'D' against 'T'.
                auto [it, fresh] = cells.emplace(cell, std::make_pair(p.word[i], k));
                if (fresh || it->second.first == p.word[i]) continue;
                // Two words lying over each other in the same direction can clash in many cells;
                // the pair is reported for the first one alone.
                if (!reported.insert({it->second.second, k}).second) continue;
                out.push_back("words " + Quote(placed[it->second.second].word) + " and " + Quote(p.word) +
                              " disagree at row " + std::to_string(cell.first) + ", column " +
                              std::to_string(cell.second) + " ('" + std::string(1, it->second.first) + "' and '" +
                              std::string(1, p.word[i]) + "')");
            }
        }
    }
    return out;
}

}  // namespace Pelloran
