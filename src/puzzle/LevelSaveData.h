#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Pelloran {

class LevelData;

// Progress of one level being played; lives in memory only.
class LevelSaveData {
public:
    // Character grid cells: no cell here, and a word cell whose letter is not revealed yet.
    static constexpr char16_t NO_CELL = u'\0';
    static constexpr char16_t HIDDEN_CELL = u' ';

    LevelSaveData() = default;
    // A fresh record: nothing found, no hints, a blank grid for grid levels.
    explicit LevelSaveData(const LevelData& level);

    std::vector<std::string> foundWords;
    std::map<std::string, std::vector<bool>> hintIndicesUsed;
    std::vector<std::vector<char16_t>> characterGrid;
    int32_t extraWords = 0;
};

}  // namespace Pelloran
