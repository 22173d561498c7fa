#pragma once
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace Pelloran {

// Words kept off the boards and out of the word list. Entries are separated by spaces or lines:
// a word, or a stem ending in '*' that blocks every word starting with it; '#' starts a comment.
class Blocklist {
public:
    static Blocklist Parse(const std::string& text);
    // Throws std::runtime_error when the file cannot be read.
    static Blocklist Load(const std::filesystem::path& file);

    void Add(const std::string& entry);
    bool Contains(const std::string& word) const;
    bool Empty() const { return _words.empty() && _stems.empty(); }

private:
    std::set<std::string> _words;
    std::vector<std::string> _stems;
};

}  // namespace Pelloran
