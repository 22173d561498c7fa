#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/WordData.h"

namespace Pelloran {

enum class LevelType : int32_t { Grid = 0, List = 1 };

// One level, built from the text of one level file and parsed on first read.
//
// A file that breaks the level rules (see LevelValidator) is refused when it is parsed: the
// problems are logged with the file's name, IsRefused() turns true, and the level reads as
// empty (no letters, no words, a 0 x 0 board), so it can never be built into a broken board.
class LevelData {
public:
    using Type = ::Pelloran::LevelType;

    LevelData() = default;
    // Stores the text; parses nothing.
    explicit LevelData(std::string contents);
    // The same, with the name the log uses for this file (its resource path).
    LevelData(std::string contents, std::string sourceName);

    const std::string& Id() const;
    Type LevelType() const;
    const std::string& Letters() const;
    const std::vector<WordData>& Words() const;
    int32_t BoardRows() const;
    int32_t BoardCols() const;

    const std::string& LevelFileContents() const { return levelFileContents; }
    const std::string& SourceName() const { return sourceName; }
    bool IsLoaded() const { return isLoaded; }
    // True once parsed, when the file broke a rule.
    bool IsRefused() const;
    // The rules the file broke (empty for a good or unparsed file).
    const std::vector<std::string>& Problems() const { return problems; }

    // The first word (in Words() order) equal to `word` ignoring letter case.
    std::optional<WordData> GetLevelWordData(const std::string& word) const;
    // The first word of that direction whose span covers (row, col).
    std::optional<WordData> GetLevelWordData(bool isVertical, int32_t row, int32_t col) const;
    // The first word of either direction covering (row, col); letterIndex is the letter's
    // position in it (0 when none is found).
    std::optional<WordData> GetLevelWordData(int32_t row, int32_t col, int32_t& letterIndex) const;

    // Set by StageCache.
    int32_t CategoryIndex = 0;
    int32_t LevelIndex = 0;
    int32_t GameLevelNumber = 0;
    int32_t PackLevelNumber = 0;
    int32_t CategoryLevelNumber = 0;

    // Board-word order: shorter first, then alphabetical ignoring case (lower case first on a tie).
    static bool WordOrder(const std::string& a, const std::string& b);

private:
    void EnsureParsed() const { if (!isLoaded) ParseLevelFile(); }
    void ParseLevelFile() const;

    std::string levelFileContents;
    std::string sourceName;
    // The parsed fields are filled on first read, also through a const level.
    mutable bool isLoaded = false;
    mutable bool refused = false;
    mutable std::vector<std::string> problems;
    mutable std::string id;
    mutable Type levelType = Type::Grid;
    mutable std::string letters;
    mutable std::vector<WordData> words;
    mutable int32_t boardRows = 0;
    mutable int32_t boardCols = 0;
};

}  // namespace Pelloran
