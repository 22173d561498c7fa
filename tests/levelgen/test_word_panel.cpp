// The shipped word list against a panel of words read by hand: plain words of every kind a player
// types (British spellings, everyday words kept off the boards, clippings, words a blocklist stem
// once caught) are accepted; junk, abbreviations and vulgar words are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Panel {
    std::vector<std::string> accept, refuse;
};

Panel ReadPanel(const fs::path& file) {
    std::ifstream in(file);
    Panel panel;
    std::vector<std::string>* section = nullptr;
    for (std::string line; std::getline(in, line);) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        for (std::string w; words >> w;) {
            if (w == "[accept]") section = &panel.accept;
            else if (w == "[refuse]") section = &panel.refuse;
            else if (section) section->push_back(w);
            else ADD_FAILURE() << "a word before any section: " << w;
        }
    }
    return panel;
}

}  // namespace

TEST(WordPanel, TheWordListAcceptsThePlainWordsAndRefusesTheRest) {
    const Panel panel = ReadPanel(fs::path(WI_SOURCE_DIR) / "tests/levelgen/word_panel.txt");
    ASSERT_GT(panel.accept.size(), 60u) << "the panel file was not read";
    ASSERT_GT(panel.refuse.size(), 15u);
    std::ifstream in(fs::path(WI_SOURCE_DIR) / "assets/Words/words.txt");
    std::set<std::string> listed;
    for (std::string w; std::getline(in, w);) listed.insert(w);
    ASSERT_GT(listed.size(), 50000u);
    for (const auto& w : panel.accept) EXPECT_TRUE(listed.count(w)) << w << " is a plain word the game refuses";
    for (const auto& w : panel.refuse) EXPECT_FALSE(listed.count(w)) << w << " is accepted as an extra word";
}
