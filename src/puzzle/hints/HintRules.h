#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/ActiveLevel.h"
#include "puzzle/WordData.h"

namespace Pelloran {

// A letter a hint reveals: letter `index` of `word`.
struct LetterPick {
    WordData word;
    int32_t index = 0;
};

// The rules of the hints and of found words on the level's progress record, without views,
// coins or sounds: which letter each kind of hint picks, what revealing a letter finds, which
// crossing words a letter completes. The game controller owns the prices and the board and
// calls these.
class HintRules {
public:
    // The letter position a single hint would reveal in the word, or -1: found words have none;
    // else the first position without a hint flag, moved on (grid) past cells a crossing word
    // already shows.
    static int32_t HintIndex(const ActiveLevel& level, const WordData& word);
    // The video hint's letter: the lowest hint position over the level's words in sorted order,
    // ties to the word sorted first; nothing when no letter is left.
    static std::optional<LetterPick> SingleHint(const ActiveLevel& level);
    // The letter a target tap on a board cell reveals (grid: board row and column; list: word
    // index and letter index); nothing for a cell that shows its letter already or is no cell.
    static std::optional<LetterPick> TargetAt(const ActiveLevel& level, int row, int col);

    // The multi hint's letters, drawn one at a time with Engine::Random (the caller reveals each
    // before drawing the next, so the draws interleave with what the reveal does).
    class MultiHintPicker {
    public:
        explicit MultiHintPicker(ActiveLevel& level);
        // The next letter, or nothing when none is left.
        std::optional<LetterPick> Next();

    private:
        struct Candidate {
            WordData word;
            std::vector<int32_t> positions;
        };
        const ActiveLevel& _level;
        bool _grid = false;
        std::vector<std::pair<int32_t, int32_t>> _hiddenCells;  // grid: rows first, then columns
        std::vector<Candidate> _candidates;                      // list: each unfinished word
    };

    // What revealing a letter found.
    struct Reveal {
        bool valid = false;              // the index was a letter of the word
        std::vector<WordData> nowFound;  // in the order the board shows them
    };
    // Reveals letter `index` of `word`: its hint flag, its grid cell, and the words that are now
    // complete (the word itself, and on a grid the crossing words) appended to the found words.
    static Reveal RevealLetter(ActiveLevel& level, const WordData& word, int32_t index);

    // On a grid, the crossing words of `word` with no hidden cell left that were not found yet,
    // appended to the found words in letter order, and returned.
    static std::vector<WordData> CompleteCrossingWords(const ActiveLevel& level, const WordData& word);
    // Every word of the level is found.
    static bool IsBoardComplete(const ActiveLevel& level);
    static bool IsFound(const LevelSaveData& record, const std::string& word);
};

}  // namespace Pelloran
