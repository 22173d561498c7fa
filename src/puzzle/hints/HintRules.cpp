/*
 * Works on one level's progress record: finds the letters a hint can still reveal, and writes a
 * reveal back. The queries yield a LetterPick, which goes to RevealLetter; that sets the word's
 * hint flag, on a grid also the cell shared with crossing words, and appends completed words to
 * foundWords, which later queries consult. List levels judge a letter by its flag, while grid
 * levels also look at the cell, since a crossing word may have shown it.
 */
#include "puzzle/hints/HintRules.h"

#include <algorithm>
#include <climits>

#include "engine/Random.h"

namespace Pelloran {

namespace {

// The letter cell at (row, col) of the record's grid, or NO_CELL outside it.
char16_t GridCell(const LevelSaveData& record, int32_t row, int32_t col) {
    const auto& grid = record.characterGrid;
    if (row < 0 || row >= int32_t(grid.size()) || col < 0 || col >= int32_t(grid[size_t(row)].size()))
        return LevelSaveData::NO_CELL;
    return grid[size_t(row)][size_t(col)];
}

bool ShowsLetter(char16_t cell) { return cell != LevelSaveData::HIDDEN_CELL && cell != LevelSaveData::NO_CELL; }

// The word's hint flags, made (all false) when the record has none for it.
std::vector<bool>& HintFlags(LevelSaveData& record, const WordData& word) {
    std::vector<bool>& flags = record.hintIndicesUsed[word.Word];
    // A stored list of another length is fitted to the word: missing flags become false, extra
    // ones are cut. Callers can then use any index below the word's length.
    if (flags.size() != word.Word.size()) flags.resize(word.Word.size(), false);
    return flags;
}

}  // namespace

// Compares the exact text, so two placements of the same word on a board count as found together.
bool HintRules::IsFound(const LevelSaveData& record, const std::string& word) {
    return std::find(record.foundWords.begin(), record.foundWords.end(), word) != record.foundWords.end();
}

bool HintRules::IsBoardComplete(const ActiveLevel& level) {
    for (const WordData& w : level.levelData->Words())
        if (!IsFound(*level.levelSaveData, w.Word)) return false;
    return true;
}

// Looks the flags up with find, so asking adds no entry to the record. For a five-letter list word
// with flags 1,1,0,0,0 the answer is 2; with no entry it is 0.
int32_t HintRules::HintIndex(const ActiveLevel& level, const WordData& word) {
    const LevelSaveData& record = *level.levelSaveData;
    if (IsFound(record, word.Word)) return -1;
    const int32_t length = int32_t(word.Word.size());
    int32_t start = 0;
    auto it = record.hintIndicesUsed.find(word.Word);
    if (it != record.hintIndicesUsed.end()) {
        const auto& flags = it->second;
        while (start < int32_t(flags.size()) && flags[size_t(start)]) ++start;
        // All flags set means nothing is left to hint. An empty list says nothing about the word,
        // so the search goes on from 0.
        if (start == int32_t(flags.size()) && !flags.empty()) return -1;
    }
    // A cell outside the grid counts as not showing a letter, so it ends this walk instead of
    // being skipped.
    if (level.levelData->LevelType() == LevelType::Grid) {
        // Letters a crossing word already shows need no hint.
        while (start < length && ShowsLetter(GridCell(record, word.RowOf(start), word.ColOf(start)))) ++start;
    }
    return start >= length ? -1 : start;
}

std::optional<LetterPick> HintRules::SingleHint(const ActiveLevel& level) {
    std::optional<LetterPick> best;
    // Starts above any real position, so the first word with a letter left is taken. With hint
    // positions 2, 0, 0 the second word wins.
    int32_t bestIndex = INT32_MAX;
    // Only a strictly smaller position replaces the best: ties go to the word sorted first.
    for (const WordData& word : level.levelData->Words()) {
        const int32_t i = HintIndex(level, word);
        if (i != -1 && i < bestIndex) {
            best = LetterPick{word, i};
            bestIndex = i;
        }
    }
    return best;
}

std::optional<LetterPick> HintRules::TargetAt(const ActiveLevel& level, int row, int col) {
    LevelSaveData& record = *level.levelSaveData;
    const LevelData& data = *level.levelData;
    if (data.LevelType() == LevelType::List) {
        const auto& words = data.Words();
        if (row < 0 || row >= int(words.size())) return std::nullopt;
        const WordData& word = words[size_t(row)];
        if (IsFound(record, word.Word) || col < 0 || col >= int(word.Word.size())) return std::nullopt;
        // HintFlags made the list as long as the word, so the col checked above is a valid index.
        // It may add an all-false entry to the record.
        if (HintFlags(record, word)[size_t(col)]) return std::nullopt;
        return LetterPick{word, col};
    }
    if (data.LevelType() == LevelType::Grid) {
        // Outside the grid GridCell gives NO_CELL, so this one test refuses both shown letters and
        // taps off the board.
        if (GridCell(record, row, col) != LevelSaveData::HIDDEN_CELL) return std::nullopt;
        int32_t index = 0;
        std::optional<WordData> word = data.GetLevelWordData(row, col, index);
        if (!word) return std::nullopt;
        return LetterPick{*word, index};
    }
    return std::nullopt;
}

// Takes the open letters once, at construction; Next does not look at the record again. The picker
// keeps a reference to the level, which must outlive it.
HintRules::MultiHintPicker::MultiHintPicker(ActiveLevel& level) : _level(level) {
    LevelSaveData& record = *level.levelSaveData;
    switch (level.levelData->LevelType()) {
        case LevelType::Grid: {
            _grid = true;
            const auto& grid = record.characterGrid;
            for (size_t r = 0; r < grid.size(); ++r)
                for (size_t c = 0; c < grid[r].size(); ++c)
                    if (grid[r][c] == LevelSaveData::HIDDEN_CELL) _hiddenCells.emplace_back(int32_t(r), int32_t(c));
            break;
        }
        case LevelType::List:
            for (const WordData& word : level.levelData->Words()) {
                if (IsFound(record, word.Word)) continue;
                const std::vector<bool>& flags = HintFlags(record, word);
                Candidate c{word, {}};
                for (size_t i = 0; i < flags.size(); ++i)
                    if (!flags[i]) c.positions.push_back(int32_t(i));
                // A word without open letters is left out, so Next can draw a position from any
                // candidate without checking for an empty list.
                if (!c.positions.empty()) _candidates.push_back(std::move(c));
            }
            break;
    }
}

std::optional<LetterPick> HintRules::MultiHintPicker::Next() {
    if (_grid) {
        // A random hidden cell, through the first word in sorted order that covers it.
        while (!_hiddenCells.empty()) {
            const int k = Engine::Random::Range(0, int(_hiddenCells.size()));
            const auto [row, col] = _hiddenCells[size_t(k)];
            // Removed before the lookup, so a hidden cell that no word covers is dropped and the
            // loop still comes to an end.
            _hiddenCells.erase(_hiddenCells.begin() + k);
            int32_t index = 0;
            if (std::optional<WordData> word = _level.levelData->GetLevelWordData(row, col, index))
                return LetterPick{*word, index};
        }
        return std::nullopt;
    }
    // Each unfinished word is equally likely, whatever its number of hidden letters.
    if (_candidates.empty()) return std::nullopt;
    const int w = Engine::Random::Range(0, int(_candidates.size()));
    Candidate& c = _candidates[size_t(w)];
    const int p = Engine::Random::Range(0, int(c.positions.size()));
    // Copied out before the erases below: removing the candidate would leave c referring to
    // another element or to none.
    LetterPick pick{c.word, c.positions[size_t(p)]};
    c.positions.erase(c.positions.begin() + p);
    // Keeps the rule that each remaining candidate has at least one position, which the draw above
    // relies on.
    if (c.positions.empty()) _candidates.erase(_candidates.begin() + w);
    return pick;
}

HintRules::Reveal HintRules::RevealLetter(ActiveLevel& level, const WordData& word, int32_t index) {
    Reveal out;
    LevelSaveData& record = *level.levelSaveData;
    std::vector<bool>& flags = HintFlags(record, word);
    // A bad index returns with valid false, before any flag, cell or found word is changed.
    if (index < 0 || index >= int32_t(flags.size())) return out;
    out.valid = true;
    flags[size_t(index)] = true;
    if (level.levelData->LevelType() == LevelType::Grid) {
        const int32_t row = word.RowOf(index), col = word.ColOf(index);
        // The check keeps the write inside the grid. Going through unsigned char stops a byte
        // above 127 from being sign-extended: 0xE9 becomes 0x00E9, not 0xFFE9.
        if (GridCell(record, row, col) != LevelSaveData::NO_CELL)
            record.characterGrid[size_t(row)][size_t(col)] = char16_t(static_cast<unsigned char>(word.Word[size_t(index)]));
        // Judged by the cells, not the flags, so letters shown by crossing words count towards
        // this word too.
        bool complete = true;
        for (int32_t i = 0; i < int32_t(word.Word.size()) && complete; ++i)
            complete = ShowsLetter(GridCell(record, word.RowOf(i), word.ColOf(i)));
        if (complete && !IsFound(record, word.Word)) {
            record.foundWords.push_back(word.Word);
            out.nowFound.push_back(word);
        }
        // Runs even when the word itself is still incomplete, since the new letter may finish a
        // crossing word. Those words are already in foundWords by now, so they are only passed on
        // here.
        for (WordData& crossing : CompleteCrossingWords(level, word)) out.nowFound.push_back(std::move(crossing));
    } else if (level.levelData->LevelType() == LevelType::List) {
        // List words share no cells, so the word is complete when its own flags are all set.
        const bool all = std::all_of(flags.begin(), flags.end(), [](bool f) { return f; });
        if (all && !IsFound(record, word.Word)) {
            record.foundWords.push_back(word.Word);
            out.nowFound.push_back(word);
        }
    }
    return out;
}

std::vector<WordData> HintRules::CompleteCrossingWords(const ActiveLevel& level, const WordData& word) {
    std::vector<WordData> result;
    LevelSaveData& record = *level.levelSaveData;
    const auto& grid = record.characterGrid;
    for (int32_t i = 0; i < int32_t(word.Word.size()); ++i) {
        // Asks for a word of the other direction through this letter's cell; a letter without a
        // crossing gives nothing.
        auto other = level.levelData->GetLevelWordData(!word.IsVerticalOnBoard, word.RowOf(i), word.ColOf(i));
        if (!other || IsFound(record, other->Word)) continue;
        bool complete = true;
        for (int32_t k = 0; k < int32_t(other->Word.size()) && complete; ++k) {
            const int32_t r = other->RowOf(k), c = other->ColOf(k);
            if (r < 0 || r >= int32_t(grid.size()) || c < 0 || c >= int32_t(grid[size_t(r)].size()))
                complete = false;
            else if (grid[size_t(r)][size_t(c)] == LevelSaveData::HIDDEN_CELL)
                complete = false;
        }
        if (!complete) continue;
        // Recorded at once, so a later letter that meets the same word text finds it in foundWords
        // and does not report it twice.
        record.foundWords.push_back(other->Word);
        result.push_back(*other);
    }
    return result;
}

}  // namespace Pelloran
