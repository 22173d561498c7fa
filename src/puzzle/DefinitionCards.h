#pragma once
#include <any>
#include <string>
#include <vector>

#include "puzzle/ActiveLevel.h"
#include "puzzle/DefinitionLibrary.h"

namespace Pelloran {

// The definition cards of found words: which found word a tapped board cell belongs to, and what
// its card says, from the definitions asset (loaded off the main thread by its library).
class DefinitionCards {
public:
    // Starts loading `asset` (once; later calls do nothing while it loads or after).
    void Load(const std::string& asset) { _library.Load(asset); }
    void HandOff() { _library.HandOff(); }
    void Cancel() { _library.Cancel(); }

    // The found word a board cell belongs to (grid: board row and column, the across word before
    // the down one; list: word index and letter index); empty when the cell is no letter of a
    // found word.
    static std::string FoundWordAt(const ActiveLevel& level, int row, int col);
    // The popup "definition_card"'s input: [word, its senses, its Japanese meaning]; none of
    // either without an asset (`lookUp` false) or for a word the asset lacks.
    std::vector<std::any> CardFor(const std::string& word, bool lookUp);

    DefinitionLibrary& library() { return _library; }

private:
    DefinitionLibrary _library;
};

}  // namespace Pelloran
