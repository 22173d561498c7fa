/*
 * Parses a level's text on first access and answers word lookups from the result. Each accessor
 * below goes through EnsureParsed, and the lookups go through Words(), so callers need no separate
 * load step. Parsing validates the text first and fills the mutable fields only when no rule is
 * broken. The words are then sorted with WordOrder, and that order decides which word a lookup
 * meets first.
 */
#include "puzzle/LevelData.h"

#include <algorithm>
#include <cctype>

#include "engine/Log.h"
#include "puzzle/LevelJson.h"
#include "puzzle/LevelValidator.h"

namespace Pelloran {
namespace {
// The cast matters because tolower is undefined for negative values, which a plain char can hold.
std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

LevelData::LevelData(std::string contents) : levelFileContents(std::move(contents)) {}

LevelData::LevelData(std::string contents, std::string name)
    : levelFileContents(std::move(contents)), sourceName(std::move(name)) {}

const std::string& LevelData::Id() const { EnsureParsed(); return id; }
LevelData::Type LevelData::LevelType() const { EnsureParsed(); return levelType; }
const std::string& LevelData::Letters() const { EnsureParsed(); return letters; }
const std::vector<WordData>& LevelData::Words() const { EnsureParsed(); return words; }
int32_t LevelData::BoardRows() const { EnsureParsed(); return boardRows; }
int32_t LevelData::BoardCols() const { EnsureParsed(); return boardCols; }
bool LevelData::IsRefused() const { EnsureParsed(); return refused; }

// A strict ordering, as std::sort requires: equal words give false both ways. "dog" precedes
// "apple" by length, "Bat" precedes "cat" by letters, and "cat" precedes "Cat" by the tie rule.
bool LevelData::WordOrder(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return a.size() < b.size();
    const std::string la = Lower(a), lb = Lower(b);
    if (la != lb) return la < lb;
    // Same letters ignoring case: lower case sorts first.
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return std::islower(static_cast<unsigned char>(a[i])) != 0;
    return false;
}

void LevelData::ParseLevelFile() const {
    // Set before any work, so a refused file is not validated and logged again on the next access.
    isLoaded = true;
    const std::string name = sourceName.empty() ? std::string("(unnamed level)") : sourceName;

    nlohmann::json doc;
    problems = LevelValidator::Validate(levelFileContents, &doc);
    if (!problems.empty()) {
        refused = true;
        // The id is still read for a refused file; it stays empty when the document is not an
        // object or has no string id.
        id = LevelJson::ReadString(doc, "id");
        for (const auto& p : problems) Engine::Log::Error("level file " + name + " refused: " + p);
        return;
    }

    id = LevelJson::ReadString(doc, "id");
    levelType = static_cast<Type>(LevelJson::ReadInt(doc, "type"));
    letters = LevelJson::ReadString(doc, "letters");
    words.clear();
    // levelType must be set by now, since each word is built with it.
    for (const auto& w : LevelJson::ReadArray(doc, "words")) words.emplace_back(w, levelType);
    std::sort(words.begin(), words.end(),
              [](const WordData& a, const WordData& b) { return WordOrder(a.Word, b.Word); });
    // A list level keeps its 0 x 0 board.
    if (levelType != Type::Grid) return;
    boardRows = LevelJson::ReadInt(doc, "rowCount");
    boardCols = LevelJson::ReadInt(doc, "colCount");
}

std::optional<WordData> LevelData::GetLevelWordData(const std::string& word) const {
    const std::string key = Lower(word);
    for (const auto& w : Words())
        if (Lower(w.Word) == key) return w;
    return std::nullopt;
}

std::optional<WordData> LevelData::GetLevelWordData(bool isVertical, int32_t row, int32_t col) const {
    for (const auto& w : Words())
        if (w.IsVerticalOnBoard == isVertical && w.Covers(row, col)) return w;
    return std::nullopt;
}

// Where two words cross, the earlier one in Words() wins, so a shorter word goes before a longer
// one. A vertical word starting at row 2 and asked about row 4 gives letterIndex 2.
std::optional<WordData> LevelData::GetLevelWordData(int32_t row, int32_t col, int32_t& letterIndex) const {
    letterIndex = 0;
    for (const auto& w : Words()) {
        if (!w.Covers(row, col)) continue;
        letterIndex = w.IsVerticalOnBoard ? row - w.BoardRowStartIndex : col - w.BoardColStartIndex;
        return w;
    }
    return std::nullopt;
}

}  // namespace Pelloran
