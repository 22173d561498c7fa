#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "puzzle/ActiveLevel.h"
#include "puzzle/CategoryInfo.h"
#include "puzzle/LevelData.h"
#include "puzzle/LevelSaveData.h"

// Level and stage files as the game reads them, and levels ready to play, for tests.
namespace Support {

// One word of a grid level, starting at (row, col).
inline std::string GridWord(const std::string& word, bool vertical, int row, int col) {
    return R"({"word":")" + word + R"(","vertical":)" + (vertical ? "true" : "false") + R"(,"rowIndex":)" +
           std::to_string(row) + R"(,"colIndex":)" + std::to_string(col) + "}";
}

// A grid level file; `words` is the comma-separated text of its word objects.
inline std::string GridLevel(const std::string& words, const std::string& letters = "cart", int rows = 3,
                             int cols = 3, const std::string& id = "g") {
    return R"({"id":")" + id + R"(","type":0,"letters":")" + letters + R"(","rowCount":)" + std::to_string(rows) +
           R"(,"colCount":)" + std::to_string(cols) + R"(,"words":[)" + words + "]}";
}

// A list level file; `words` is the comma-separated text of its word objects.
inline std::string ListLevel(const std::string& words, const std::string& letters = "tea", const std::string& id = "l") {
    return R"({"id":")" + id + R"(","type":1,"letters":")" + letters + R"(","words":[)" + words + "]}";
}

// A stage (task) file listing `levelFiles` (resource paths), awarding `coins`, of colour `color`
// (the text of its RGBA array).
inline std::string StageFile(const std::vector<std::string>& levelFiles, int coins = 10,
                             const std::string& color = "0.9,0.5,0.1,1") {
    std::string list;
    for (const auto& l : levelFiles) list += (list.empty() ? "\"" : ",\"") + l + "\"";
    return R"({"color":[)" + color + R"(],"coinsAwarded":)" + std::to_string(coins) + R"(,"levelFiles":[)" + list +
           "]}";
}

// A level ready to play from its file text, in a task of `color`, with a fresh progress record.
// GameLevelNumber is 1, as the stage catalogue sets it for the first level of a run.
inline Pelloran::ActiveLevel PlayableLevel(const std::string& json,
                                           Engine::Color color = Engine::Color::Hex("#27AE60"),
                                           int gameLevelNumber = 1) {
    Pelloran::ActiveLevel level;
    level.categoryInfo = std::make_shared<Pelloran::CategoryInfo>();
    level.categoryInfo->color = color;
    level.levelData = std::make_shared<Pelloran::LevelData>(json);
    level.levelData->GameLevelNumber = gameLevelNumber;
    level.levelSaveData = std::make_shared<Pelloran::LevelSaveData>(*level.levelData);
    return level;
}

}  // namespace Support
