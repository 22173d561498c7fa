#include "puzzle/LevelSaveData.h"

#include "engine/Log.h"
#include "puzzle/LevelData.h"

namespace Pelloran {

LevelSaveData::LevelSaveData(const LevelData& level) {
    // A parsed level has passed LevelValidator, so duplicates and off-board words cannot occur;
    // the guards below only keep a record from ever being built out of bounds.
    for (const auto& w : level.Words()) {
        if (!hintIndicesUsed.emplace(w.Word, std::vector<bool>(w.Word.size(), false)).second)
            Engine::Log::Error("level " + level.Id() + ": word \"" + w.Word + "\" listed twice");
    }
    if (level.LevelType() != LevelData::Type::Grid) return;

    const int32_t rows = level.BoardRows(), cols = level.BoardCols();
    if (rows <= 0 || cols <= 0) return;
    characterGrid.assign(size_t(rows), std::vector<char16_t>(size_t(cols), NO_CELL));
    for (const auto& w : level.Words()) {
        for (int32_t i = 0; i < int32_t(w.Word.size()); ++i) {
            const int32_t r = w.RowOf(i), c = w.ColOf(i);
            if (r < 0 || r >= rows || c < 0 || c >= cols) continue;
            characterGrid[size_t(r)][size_t(c)] = HIDDEN_CELL;
        }
    }
}

}  // namespace Pelloran
