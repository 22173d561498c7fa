// The README's layer table, the CMake links and the includes of src/ tell one story: every folder
// of src/ has its row and its library, what a row says a folder may include is what CMake links
// it with (directly or through what it links), and no file includes a folder above its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace layer_table {

namespace fs = std::filesystem;
using Graph = std::map<std::string, std::set<std::string>>;

const fs::path kSource = WI_SOURCE_DIR;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string Trim(std::string s) {
    const char* space = " \t\r\n";
    s.erase(0, s.find_first_not_of(space));
    s.erase(s.find_last_not_of(space) + 1);
    return s;
}

// A row's "may include": "—" (nothing), "a, b" (exactly those) or "a, b and below" (those and
// everything each of them may include).
struct Allowed {
    std::set<std::string> named;
    bool below = false;
};

// The rows `src/NAME/` of the table under "## Source layout": NAME → its last column. Problems
// (an unreadable cell) go to `errors`.
std::map<std::string, Allowed> ParseLayerTable(const std::string& readme, std::vector<std::string>& errors) {
    std::map<std::string, Allowed> rows;
    const size_t section = readme.find("## Source layout");
    if (section == std::string::npos) {
        errors.push_back("no \"## Source layout\" section");
        return rows;
    }
    std::istringstream lines(readme.substr(section));
    std::string line;
    static const std::regex row(R"(^\| `src/([a-z_]+)/` \|.*\| ([^|]*) \|\s*$)");
    while (std::getline(lines, line)) {
        if (line.rfind("## ", 0) == 0 && line.find("Source layout") == std::string::npos) break;
        std::smatch m;
        if (!std::regex_match(line, m, row)) continue;
        std::string cell = Trim(m[2].str());
        Allowed allowed;
        if (cell != "—") {
            const std::string tail = " and below";
            if (cell.size() > tail.size() && cell.compare(cell.size() - tail.size(), tail.size(), tail) == 0) {
                allowed.below = true;
                cell.erase(cell.size() - tail.size());
            }
            std::istringstream names(cell);
            std::string name;
            while (std::getline(names, name, ',')) {
                name = Trim(name);
                if (name.empty() || name.find(' ') != std::string::npos)
                    errors.push_back("src/" + m[1].str() + "/: cannot read \"" + m[2].str() + "\"");
                else
                    allowed.named.insert(name);
            }
        }
        if (!rows.emplace(m[1].str(), allowed).second) errors.push_back("src/" + m[1].str() + "/ has two rows");
    }
    return rows;
}

// What each row allows, with "and below" followed through the table itself.
Graph ExpandTable(const std::map<std::string, Allowed>& rows, std::vector<std::string>& errors) {
    Graph out;
    std::function<std::set<std::string>(const std::string&, std::set<std::string>&)> expand =
        [&](const std::string& folder, std::set<std::string>& visiting) -> std::set<std::string> {
        if (auto done = out.find(folder); done != out.end()) return done->second;
        auto it = rows.find(folder);
        if (it == rows.end()) {
            errors.push_back("the table names " + folder + ", which has no row");
            return {};
        }
        if (!visiting.insert(folder).second) {
            errors.push_back("the table's rows go round in a circle through " + folder);
            return {};
        }
        std::set<std::string> all = it->second.named;
        if (it->second.below)
            for (const std::string& name : it->second.named) {
                std::set<std::string> under = expand(name, visiting);
                all.insert(under.begin(), under.end());
            }
        visiting.erase(folder);
        out[folder] = all;
        return all;
    };
    for (const auto& [folder, allowed] : rows) {
        std::set<std::string> visiting;
        expand(folder, visiting);
    }
    return out;
}

// The game's libraries in CMakeLists.txt: wi_library(NAME DEPS wi_a wi_b ...) and the app's
// target_link_libraries(wi_app PUBLIC ...); only our own wi_ libraries count.
Graph ParseCMakeLinks(const std::string& cmake) {
    Graph direct;
    static const std::regex library(R"(wi_library\((\w+)([^)]*)\))");
    static const std::regex app(R"(target_link_libraries\(wi_app PUBLIC([^)]*)\))");
    static const std::regex dep(R"(\bwi_(\w+))");
    auto deps = [&](const std::string& text) {
        std::set<std::string> out;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), dep); it != std::sregex_iterator(); ++it)
            out.insert((*it)[1].str());
        return out;
    };
    for (auto it = std::sregex_iterator(cmake.begin(), cmake.end(), library); it != std::sregex_iterator(); ++it)
        direct[(*it)[1].str()] = deps((*it)[2].str());
    std::smatch m;
    if (std::regex_search(cmake, m, app)) direct["app"] = deps(m[1].str());
    return direct;
}

Graph Closure(const Graph& direct) {
    Graph out;
    std::function<std::set<std::string>(const std::string&, int)> reach = [&](const std::string& node, int depth) {
        std::set<std::string> all;
        auto it = direct.find(node);
        if (it == direct.end() || depth > 64) return all;
        for (const std::string& d : it->second) {
            all.insert(d);
            std::set<std::string> under = reach(d, depth + 1);
            all.insert(under.begin(), under.end());
        }
        return all;
    };
    for (const auto& [node, deps] : direct) out[node] = reach(node, 0);
    return out;
}

std::string Join(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "nothing" : out;
}

// Where the table and the links differ, one line each.
std::vector<std::string> Compare(const Graph& table, const Graph& linked) {
    std::vector<std::string> out;
    for (const auto& [folder, allowed] : table) {
        auto it = linked.find(folder);
        if (it == linked.end()) {
            out.push_back("src/" + folder + "/ has a row but no library in CMakeLists.txt");
        } else if (it->second != allowed) {
            out.push_back("src/" + folder + "/: the table allows " + Join(allowed) + ", CMake links " + Join(it->second));
        }
    }
    for (const auto& [folder, deps] : linked)
        if (!table.count(folder)) out.push_back("src/" + folder + "/ is linked in CMakeLists.txt but has no row");
    return out;
}

std::vector<std::string> SourceFolders() {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(kSource / "src"))
        if (entry.is_directory()) out.push_back(entry.path().filename().string());
    return out;
}

TEST(LayerTable, ComparingFindsARowThatAllowsLessOrMoreThanTheLinks) {
    // A checker that passes everything would hide a stale table: these must be caught.
    const std::string readme =
        "## Source layout\n"
        "| folder | what it holds | may include |\n| --- | --- | --- |\n"
        "| `src/engine/` | e | — |\n"
        "| `src/core/` | c | engine |\n"
        "| `src/puzzle/` | p | core and below |\n"
        "| `src/app/` | a | puzzle and below |\n";
    std::vector<std::string> errors;
    const Graph table = ExpandTable(ParseLayerTable(readme, errors), errors);
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(table.at("app"), (std::set<std::string>{"puzzle", "core", "engine"}));

    const Graph same = Closure(ParseCMakeLinks(
        "wi_library(engine DEPS PkgConfig::SDL2)\nwi_library(core DEPS wi_engine OpenSSL::Crypto)\n"
        "wi_library(puzzle DEPS wi_core)\ntarget_link_libraries(wi_app PUBLIC wi_puzzle)\n"));
    EXPECT_TRUE(Compare(table, same).empty());

    const Graph more = Closure(ParseCMakeLinks(
        "wi_library(engine)\nwi_library(core DEPS wi_engine)\nwi_library(puzzle DEPS wi_core)\n"
        "wi_library(island DEPS wi_puzzle)\ntarget_link_libraries(wi_app PUBLIC wi_island)\n"));
    const std::vector<std::string> differences = Compare(table, more);
    ASSERT_EQ(differences.size(), 2u);
    EXPECT_EQ(differences[0], "src/app/: the table allows core, engine, puzzle, CMake links core, engine, island, puzzle");
    EXPECT_EQ(differences[1], "src/island/ is linked in CMakeLists.txt but has no row");

    ParseLayerTable("## Source layout\n| `src/x/` | x | core or maybe engine |\n", errors);
    EXPECT_EQ(errors.size(), 1u);
}

TEST(LayerTable, EveryFolderOfSrcHasARowThatMatchesItsLinks) {
    std::vector<std::string> errors;
    const auto rows = ParseLayerTable(ReadFile(kSource / "README.md"), errors);
    const Graph table = ExpandTable(rows, errors);
    for (const std::string& e : errors) ADD_FAILURE() << "README.md: " << e;
    for (const std::string& folder : SourceFolders())
        EXPECT_TRUE(rows.count(folder)) << "src/" << folder << "/ has no row in the README's layer table";
    for (const std::string& difference : Compare(table, Closure(ParseCMakeLinks(ReadFile(kSource / "CMakeLists.txt")))))
        ADD_FAILURE() << difference;
}

TEST(LayerTable, NoFileIncludesAFolderItsLibraryDoesNotLink) {
    const Graph allowed = Closure(ParseCMakeLinks(ReadFile(kSource / "CMakeLists.txt")));
    const std::vector<std::string> folders = SourceFolders();
    const std::set<std::string> known(folders.begin(), folders.end());
    static const std::regex include(R"(^\s*#\s*include\s*"([a-z_]+)/)");
    static const std::regex sdl(R"(^\s*#\s*include\s*<(SDL[^>]*)>)");
    int files = 0;
    for (const std::string& folder : folders) {
        for (const auto& entry : fs::recursive_directory_iterator(kSource / "src" / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            ++files;
            const std::string relative = fs::relative(entry.path(), kSource).string();
            std::istringstream lines(ReadFile(entry.path()));
            std::string line;
            while (std::getline(lines, line)) {
                std::smatch m;
                if (std::regex_search(line, m, include)) {
                    const std::string target = m[1].str();
                    if (!known.count(target) || target == folder) continue;
                    auto it = allowed.find(folder);
                    EXPECT_TRUE(it != allowed.end() && it->second.count(target))
                        << relative << " includes " << target << "/, which " << folder << " does not link";
                }
                // The one place that talks to SDL.
                if (std::regex_search(line, m, sdl)) {
                    EXPECT_EQ(relative.rfind("src/engine/backend/", 0), 0u) << relative << " includes <" << m[1].str() << ">";
                }
            }
        }
    }
    EXPECT_GT(files, 100) << "the sources were not found under " << kSource;
}

}  // namespace layer_table
