#pragma once
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace Pelloran {

// Words kept off the boards and out of the word list. Entries are separated by spaces or lines:
// a word, or a stem ending in '*' that blocks every word starting with it; '#' starts a comment.
// After a line "[boards only]" the entries are kept off the boards only: a player may still
// type them as extra words.
class Blocklist {
public:
    static Blocklist Parse(const std::string& text);
    // Throws std::runtime_error when the file cannot be read.
    static Blocklist Load(const std::filesystem::path& file);

    void Add(const std::string& entry);
    void AddBoardOnly(const std::string& entry);
    // Blocked everywhere: off the boards and out of the word list.
    bool Contains(const std::string& word) const;
    // Blocked everywhere or off the boards only.
    bool OffBoards(const std::string& word) const;
    bool Empty() const { return _words.empty() && _stems.empty() && _boardOnly.empty(); }

private:
    std::set<std::string> _words;
    std::vector<std::string> _stems;
    std::set<std::string> _boardOnly;  // whole words
};

}  // namespace Pelloran
