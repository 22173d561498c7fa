/*
 * Builds puzzle levels, stage assets and a word list from a configuration, a lexicon and a seed,
 * and writes them under one output folder. Parse turns JSON text into a GeneratorConfig or throws
 * at the first broken rule, and CheckOptionsFor derives the limits that making and checking levels
 * share. Generate asks a single Generator for the task levels, then the daily levels, then the
 * ladder. That order matters: the Generator remembers the letters and puzzles it has used and
 * draws from one random stream, so an early change alters what follows. Texts wait in memory until
 * the last level is made.
 */
#include "levelgen/LevelGenerator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "levelgen/Difficulty.h"
#include "levelgen/ScowlLexicon.h"
#include "puzzle/DailyPuzzle.h"
#include "puzzle/LevelValidator.h"

namespace fs = std::filesystem;
using ordered_json = nlohmann::ordered_json;

namespace Pelloran {
namespace {
// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char can hold.
std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// mt19937_64's output is fixed by the standard; the distributions are not, so ranges are drawn here.
class Rng {
public:
    // The seed fixes the whole sequence, so the number and order of draws are part of the result:
    // one extra call to Below anywhere changes the levels made after it.
    explicit Rng(uint64_t seed) : _gen(seed) {}
    // A uniform number in 0..n-1. For n of 0 or 1 it returns 0 without drawing, so the sequence
    // does not advance.
    uint32_t Below(uint32_t n) {
        if (n <= 1) return 0;
        // The largest multiple of n that fits; draws at or above it are thrown away, since a bare
        // remainder would favour the small results. For n = 6 the remainder of UINT64_MAX is 3, so
        // the top four values are redrawn and the rest split evenly over 0..5.
        const uint64_t limit = UINT64_MAX - UINT64_MAX % n;
        uint64_t v;
        do v = _gen(); while (v >= limit);
        return uint32_t(v % n);
    }
    // A chance of p in 100: 0 or less gives false and 100 or more gives true, but a number is
    // drawn either way.
    bool Percent(int32_t p) { return int32_t(Below(100)) < p; }
    template <typename Seq> void Shuffle(Seq& v) {
        // Swaps the last open place with a random one at or before it and moves down, which makes
        // each order equally likely. Sequences of zero or one element take no draw.
        for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[Below(uint32_t(i))]);
    }

private:
    std::mt19937_64 _gen;
};

// An absent key gives the fallback, but a key that is present with another type throws, and that
// includes null and 3.0. `where` is put in front of the message as it is, so it must bring its own
// separator, as "ramp[2]: " does.
int32_t IntAt(const nlohmann::json& obj, const char* key, int32_t fallback, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_number_integer()) throw std::runtime_error(where + "\"" + key + "\" is not an integer");
    return it->get<int32_t>();
}

// Accepts exactly '#' and six hex digits of either case. On false, rgb may already hold the
// channels read before the bad digit, so callers must not use it then.
bool ParseHexColour(const std::string& hex, double rgb[3]) {
    if (hex.size() != 7 || hex[0] != '#') return false;
    for (int i = 0; i < 3; ++i) {
        int v = 0;
        for (int k = 1; k <= 2; ++k) {
            char c = hex[size_t(i * 2 + k)];
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0) return false;
            v = v * 16 + d;
        }
        // A channel becomes a share of 255 rounded to four decimals, which keeps the numbers in
        // the stage files short: "80" is 128, and 128 / 255 = 0.50196... becomes 0.502.
        rgb[i] = std::round(v / 255.0 * 10000.0) / 10000.0;
    }
    return true;
}

// Writes beside the target and renames over it, so a reader of `path` finds the old text or the
// new one and not half a file. A failed write throws before the rename and leaves the old file in
// place.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    const fs::path tmp = path.string() + ".tmp";
    {
        // The inner block closes the stream before the rename, which some platforms refuse for an
        // open file. Binary mode keeps "\n" as one byte everywhere, and the flush brings buffered
        // write errors out before the state is tested.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) throw std::runtime_error("cannot write " + tmp.string());
    }
    fs::rename(tmp, path);
}

// Removes stage and level files of an earlier run, and nothing else.
void RemoveGenerated(const fs::path& outDir) {
    // The patterns must match the whole path relative to outDir, written with forward slashes. A
    // file with another name in the same folders is kept, and so is its folder. A new kind of
    // output needs a pattern here, or its old files stay behind.
    static const std::regex stage(R"(Stage/area_[0-9]+/task_[0-9]+\.json)");
    static const std::regex level(R"(Levels/(area_[0-9]+/task_[0-9]+/level_[0-9]+|Daily/daily_[0-9]+|Ladder/ladder(_[0-9]+)?)\.json)");
    static const std::regex dir(R"((Stage|Levels)/area_[0-9]+(/task_[0-9]+)?|Levels/Daily|Levels/Ladder)");
    std::vector<fs::path> files, dirs;
    // Errors land in ec instead of being thrown: a missing Stage or Levels folder is the normal
    // case on a first run, and a file that cannot be removed does not stop the run.
    std::error_code ec;
    for (const char* top : {"Stage", "Levels"}) {
        if (!fs::is_directory(outDir / top, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(outDir / top, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            const std::string rel = fs::relative(it->path(), outDir, ec).generic_string();
            if (it->is_regular_file(ec) && (std::regex_match(rel, stage) || std::regex_match(rel, level))) files.push_back(it->path());
            if (it->is_directory(ec) && std::regex_match(rel, dir)) dirs.push_back(it->path());
        }
    }
    // Deletion waits until the walk is over, because removing entries under a running directory
    // iterator gives no certain result.
    for (const auto& f : files) fs::remove(f, ec);
    // Sorting through reverse iterators gives descending order, and a path sorts after its own
    // parent, so "area_1/task_0" comes before "area_1". The task folder is then gone by the time
    // the area folder is tested for being empty.
    std::sort(dirs.rbegin(), dirs.rend());  // deeper folders first
    for (const auto& d : dirs)
        if (fs::is_empty(d, ec)) fs::remove(d, ec);
}

// One word of a level. row and col are its first letter's cell, and coins holds letter positions
// within the word, not board cells. On list levels just the word matters and the other fields stay
// at zero or empty.
struct Placed { std::string word; bool vertical; int32_t row, col; std::vector<int32_t> coins; };

// Lays words out as a crossword: every word crosses one already placed, no letter touches
// another word side by side, and the board stays within the size limits.
class CrosswordBuilder {
public:
    CrosswordBuilder(int32_t maxRows, int32_t maxCols) : _maxRows(maxRows), _maxCols(maxCols) {}

    // Makes up to `attempts` random layouts and keeps the one with the most words, the smaller
    // board winning a tie. The pool must not be empty, and its first word is on every layout. The
    // result can hold fewer than `target` words, so the caller has to check the count.
    std::vector<Placed> Build(const std::vector<std::string>& pool, size_t target, Rng& rng, int attempts) {
        std::vector<Placed> best;
        int64_t bestArea = 0;
        for (int a = 0; a < attempts; ++a) {
            auto layout = Attempt(pool, target, rng);
            const int64_t area = Area(layout);
            if (layout.size() > best.size() || (layout.size() == best.size() && area < bestArea)) {
                best = std::move(layout);
                bestArea = area;
            }
            // A layout with enough words does not end the search at once: a quarter of the
            // attempts are spent first on finding a smaller board. With 40 attempts the loop can
            // stop after the eleventh at the earliest.
            if (best.size() >= target && a >= attempts / 4) break;
        }
        Normalize(best);
        return best;
    }

private:
    // Side of the square working grid. Layouts start near its middle so that they can grow in all
    // four directions; Normalize later moves the result to row 0, column 0.
    static constexpr int32_t N = 40;
    // The two flags say in which directions a word already runs through the cell. That tells a
    // true crossing from a word laid along another one.
    struct CellInfo { char letter = 0; bool across = false, down = false; };

    // Outside the grid counts as empty, so the neighbour tests in Fits need no bounds checks of
    // their own at the edge.
    char At(int32_t r, int32_t c) const { return r < 0 || r >= N || c < 0 || c >= N ? 0 : _cells[size_t(r)][size_t(c)].letter; }

    // Crossings made by the word at (r, c), or -1 when it cannot go there.
    int Fits(const std::string& w, bool vertical, int32_t r, int32_t c) const {
        // (dr, dc) is the step along the word: (1, 0) down and (0, 1) across. Swapped to (dc, dr)
        // it is the step to the side, which the neighbour test below relies on.
        const int32_t n = int32_t(w.size()), dr = vertical ? 1 : 0, dc = 1 - dr;
        if (r < 0 || c < 0 || r + dr * (n - 1) >= N || c + dc * (n - 1) >= N) return -1;
        // The cells just before and just after the word must be empty, or the board would read as
        // a longer word: CAT placed right before an S would show CATS.
        if (At(r - dr, c - dc) || At(r + dr * n, c + dc * n)) return -1;
        int crossings = 0;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t rr = r + dr * i, cc = c + dc * i;
            const CellInfo& cell = _cells[size_t(rr)][size_t(cc)];
            if (cell.letter) {
                // An occupied cell is a crossing when it has the same letter and no word running
                // in the same direction. Its side neighbours are left untested, as they belong to
                // the word being crossed.
                if (cell.letter != w[size_t(i)] || (vertical ? cell.down : cell.across)) return -1;
                ++crossings;
            } else if (At(rr + dc, cc + dr) || At(rr - dc, cc - dr)) {
                return -1;
            }
        }
        // Without a crossing the word would float apart from the rest, and with crossings on all
        // its letters it would add no cell to the board.
        if (crossings == 0 || crossings == n) return -1;
        // The size limit applies to the board with this word added, not to the word alone, so a
        // word that fits early in a layout may be refused once the board has grown.
        const int32_t minR = std::min(_minR, r), maxR = std::max(_maxR, r + dr * (n - 1));
        const int32_t minC = std::min(_minC, c), maxC = std::max(_maxC, c + dc * (n - 1));
        if (maxR - minR + 1 > _maxRows || maxC - minC + 1 > _maxCols) return -1;
        return crossings;
    }

    // Writes without testing, so a place must have passed Fits first; the opening word of a layout
    // is the exception, having nothing to cross. The bounds must grow with each word, because Fits
    // and TryPlace read them.
    void Put(const std::string& w, bool vertical, int32_t r, int32_t c, std::vector<Placed>& out) {
        const int32_t n = int32_t(w.size()), dr = vertical ? 1 : 0, dc = 1 - dr;
        for (int32_t i = 0; i < n; ++i) {
            CellInfo& cell = _cells[size_t(r + dr * i)][size_t(c + dc * i)];
            cell.letter = w[size_t(i)];
            (vertical ? cell.down : cell.across) = true;
        }
        _minR = std::min(_minR, r); _maxR = std::max(_maxR, r + dr * (n - 1));
        _minC = std::min(_minC, c); _maxC = std::max(_maxC, c + dc * (n - 1));
        out.push_back({w, vertical, r, c, {}});
    }

    // Lines up each letter of the word with each equal letter on the board, in both directions,
    // and puts the word at one of the best-scoring places. Returns false and leaves the board as
    // it was when no place fits.
    bool TryPlace(const std::string& w, Rng& rng, std::vector<Placed>& out) {
        struct Option { bool vertical; int32_t r, c; int64_t score; };
        std::vector<Option> options;
        for (int32_t r = _minR; r <= _maxR; ++r)
            for (int32_t c = _minC; c <= _maxC; ++c) {
                const char letter = _cells[size_t(r)][size_t(c)].letter;
                if (!letter) continue;
                for (int32_t i = 0; i < int32_t(w.size()); ++i) {
                    if (w[size_t(i)] != letter) continue;
                    for (bool vertical : {false, true}) {
                        // Steps back i cells so that letter i of the word lands on the cell at (r,
                        // c). The start can fall outside the grid, which Fits refuses. A place
                        // with two crossings is found from both cells and so counts twice in a
                        // tie.
                        const int32_t sr = vertical ? r - i : r, sc = vertical ? c : c - i;
                        const int crossings = Fits(w, vertical, sr, sc);
                        if (crossings < 0) continue;
                        const int32_t n = int32_t(w.size());
                        // Height and width of the board with the word added. One crossing on a 5
                        // by 5 board scores 40 - 25 - 0 = 15, and two crossings on a 6 by 7 board
                        // score 80 - 42 - 2 = 36, so the extra crossing outweighs the larger board
                        // here.
                        const int64_t h = std::max(_maxR, sr + (vertical ? n - 1 : 0)) - std::min(_minR, sr) + 1;
                        const int64_t wd = std::max(_maxC, sc + (vertical ? 0 : n - 1)) - std::min(_minC, sc) + 1;
                        // Favour crossings and a small, squarish board.
                        options.push_back({vertical, sr, sc, crossings * 40 - h * wd - 2 * std::abs(h - wd)});
                    }
                }
            }
        if (options.empty()) return false;
        int64_t top = INT64_MIN;
        for (const auto& o : options) top = std::max(top, o.score);
        std::vector<Option> best;
        for (const auto& o : options)
            if (o.score == top) best.push_back(o);
        // The random pick among equal scores is what makes one attempt differ from the next beyond
        // the word order. A single best place takes no draw.
        const Option& pick = best[rng.Below(uint32_t(best.size()))];
        Put(w, pick.vertical, pick.r, pick.c, out);
        return true;
    }

    // One layout: the first word of the pool in the middle, then the others, longest first, until
    // `target` words are placed or two passes over the pool are done.
    std::vector<Placed> Attempt(const std::vector<std::string>& pool, size_t target, Rng& rng) {
        _cells.assign(size_t(N), std::vector<CellInfo>(size_t(N)));
        std::vector<Placed> out;
        const std::string& first = pool.front();
        // A word too long for the columns has to go down. Another that also fits the rows goes
        // down one time in five, and the draw is made just for those.
        const bool vertical = int32_t(first.size()) > _maxCols || (int32_t(first.size()) <= _maxRows && rng.Percent(20));
        const int32_t r = N / 2 - (vertical ? int32_t(first.size()) / 2 : 0), c = N / 2 - (vertical ? 0 : int32_t(first.size()) / 2);
        // The bounds restart at the first word's own cell. Leftovers of the previous attempt would
        // stretch the board, since Put can only widen them.
        _minR = _maxR = r;
        _minC = _maxC = c;
        Put(first, vertical, r, c, out);

        std::vector<std::string> rest(pool.begin() + 1, pool.end());
        // The shuffle followed by a stable sort gives random order among words of equal length
        // with long words first. The order the caller gave therefore counts for the first word
        // alone.
        rng.Shuffle(rest);
        std::stable_sort(rest.begin(), rest.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
        // A word that found no place in the first pass may cross one placed after it, so the
        // leftovers get a second chance.
        for (int pass = 0; pass < 2 && out.size() < target; ++pass) {
            std::vector<std::string> later;
            for (const auto& w : rest) {
                if (out.size() >= target) break;
                if (!TryPlace(w, rng, out)) later.push_back(w);
            }
            rest = std::move(later);
        }
        return out;
    }

    // Measured from the words and not from _minR and its fellows, which belong to the attempt made
    // last and not to the layout passed in.
    static int64_t Area(const std::vector<Placed>& layout) {
        if (layout.empty()) return 0;
        int32_t minR = INT32_MAX, maxR = INT32_MIN, minC = INT32_MAX, maxC = INT32_MIN;
        for (const auto& p : layout) {
            const int32_t n = int32_t(p.word.size());
            minR = std::min(minR, p.row); maxR = std::max(maxR, p.row + (p.vertical ? n - 1 : 0));
            minC = std::min(minC, p.col); maxC = std::max(maxC, p.col + (p.vertical ? 0 : n - 1));
        }
        return int64_t(maxR - minR + 1) * (maxC - minC + 1);
    }

    static void Normalize(std::vector<Placed>& layout) {
        int32_t minR = INT32_MAX, minC = INT32_MAX;
        for (const auto& p : layout) { minR = std::min(minR, p.row); minC = std::min(minC, p.col); }
        for (auto& p : layout) { p.row -= minR; p.col -= minC; }
    }

    int32_t _maxRows, _maxCols;
    // The grid and the bounds are scratch data of the current attempt. The bounds are inclusive
    // and hold the outermost cells that carry a letter.
    std::vector<std::vector<CellInfo>> _cells;
    int32_t _minR = 0, _maxR = 0, _minC = 0, _maxC = 0;
};

// Gives words made of the same letters one key: "listen" and "silent" both become "eilnst". A
// wheel is identified by this key throughout the Generator.
std::string Sorted(std::string s) {
    std::sort(s.begin(), s.end());
    return s;
}

// Makes levels one at a time through Make, which picks a wheel, has TryBase turn it into a level
// and keeps the best one. What a level used is recorded for the later ones, so the same calls in
// another order give other levels.
class Generator {
public:
    // Collects the words boards may use, once for the whole run: in the reviewed list when there
    // is one, within the size and frequency limits, long enough and not kept off boards. The
    // limits of areas and single levels can narrow this set later but not widen it.
    Generator(const GeneratorConfig& config, uint64_t seed, const ScowlLexicon& lex, const Blocklist& blocklist,
              const WordFrequency* frequency, const std::set<std::string>* reviewed, const std::set<std::string>* ladderOnly)
        : _config(config), _rng(seed), _options(LevelGenerator::CheckOptionsFor(config)), _frequency(frequency), _ladderOnly(ladderOnly) {
        for (const auto& [w, size] : lex.Words()) {
            if (reviewed && !reviewed->count(w)) continue;
            if (size > config.boardMaxSize || int32_t(w.size()) < _options.minWordLength || blocklist.OffBoards(w)) continue;
            if (frequency && !frequency->WithinRank(w, _options.maxRank)) continue;
            _size[w] = size;
            _groups[Sorted(w)].push_back(w);
            _boardWords.insert(w);
        }
        // The checker gets a pointer to this object's own set, so it accepts the same words the
        // boards are built from. A copied Generator would still point into the one it was copied
        // from.
        _options.boardWords = &_boardWords;
        _options.frequency = frequency;
        _options.blocklist = blocklist;
    }

    // What a level aims at: a difficulty (0: none, boards take up to maxWords words), the
    // difficulty of the level before it (0: none) that the step rule holds it to, a frequency
    // limit (-1: the area's), longer words first.
    struct Aim {
        double difficulty = 0, before = 0;
        int32_t maxRank = -1;
        const std::set<std::string>* avoid = nullptr;  // words no board may use
        int32_t longWordsPercent = 0;  // > 0: longer words first, and a level with fewer long words only as a last resort
        // The ladder's: wheels may take letters an earlier level took (those taken least first),
        // but none shares all but one of its letters with one of `nearWheels` (sorted letters).
        bool reuseLetters = false;
        const std::vector<std::string>* nearWheels = nullptr;
        bool compact = false;  // the level's JSON on one line
        bool hardestFirst = false;  // the words that count most first (longer and rarer), not the commoner
        double tolerancePercent = -1;  // >= 0: the level's own tolerance instead of the configuration's
    };

    // One level of area `area` (from 1; 0: none): its JSON text and whether it is a grid.
    // `coinCells`: a grid with one or two coin cells for certain (else coins come by coinPercent).
    std::string Make(const std::string& id, int32_t area, const GeneratorConfig::Step& step, bool grid, bool coinCells,
                     const Aim& aim) {
        // _maxRank and _aim must be set before anything else here, since Allowed, SubWords,
        // BestBoard and Tolerance read them instead of taking parameters. The pointers inside the
        // aim have to stay valid until Make returns.
        _maxRank = _frequency ? (aim.maxRank >= 0 ? aim.maxRank : _options.MaxRankFor(area)) : 0;
        _aim = aim;
        // The ladder aims at the curve as far as the step rule lets it go from the level before.
        if (aim.reuseLetters && aim.difficulty > 0 && aim.before > 0) {
            // The aim is held to nine tenths of the allowed step. Boards rarely hit their aim
            // exactly, and the last tenth leaves room for one that overshoots it to pass the step
            // rule all the same.
            const double up = aim.before + 0.9 * _config.step.Bound(aim.before, aim.before * 2);
            // The lowest allowed fall is the rise turned round: the value from which percent plus
            // points lead back up to `before`. With before 100, 10 percent and 5 points that is 95
            // / 1.1 = 86.4, and nine tenths of the way down gives 87.7.
            const double down = aim.before - 0.9 * (aim.before - (aim.before - _config.step.points) / (1.0 + _config.step.percent / 100.0));
            _aim.difficulty = std::clamp(aim.difficulty, down, up);
        }
        // A base is a word that uses all letters of its wheel, so picking the base picks the
        // wheel. Groups are walked in the map's sorted order, which gives the shuffle below the
        // same input on each run.
        std::vector<std::string> bases;
        for (const auto& [key, words] : _groups) {
            if (int32_t(key.size()) != step.letters || (!aim.reuseLetters && _used.count(key))) continue;
            // With 7 letters, a wheel sharing 6 or 7 with a near one is passed over, while one
            // sharing 5 may be used.
            if (aim.nearWheels && std::any_of(aim.nearWheels->begin(), aim.nearWheels->end(), [&](const std::string& other) {
                    return SharedLetters(key, other) + 1 >= key.size();
                }))
                continue;
            for (const auto& w : words)
                if (_size.at(w) <= _config.commonMaxSize && Allowed(w) && !(aim.avoid && aim.avoid->count(w))) bases.push_back(w);
        }
        _rng.Shuffle(bases);
        if (aim.reuseLetters) {
            // Wheels whose best board reaches the aim first (a wheel too weak for it would take a
            // candidate's place at every level, being the least used), and among them the letters
            // no level took yet first, then those taken least.
            std::map<std::string, int32_t> rankOf;
            // The least difficulty that counts as reaching the aim. BestBoard ignores whether the
            // words can cross, so a wheel that falls short even there cannot do better on a real
            // board.
            const double least = _aim.difficulty * (1.0 - _config.tolerancePercent / 100.0);
            const size_t most = size_t(grid ? step.maxWords : std::min(step.maxWords, _options.maxListWords));
            for (const auto& base : bases) {
                const std::string key = Sorted(base);
                // Anagrams share a key, so the costly BestBoard runs once per wheel and not once
                // per base.
                if (rankOf.count(key)) continue;
                const bool weak = _aim.difficulty > 0 && BestBoard(key, most) < least;
                // The added 1048576 is far above the use counts, so a weak wheel sorts after all
                // the strong ones, however rarely it was taken. Weak wheels stay in the list as a
                // last resort.
                rankOf[key] = (weak ? 1 << 20 : 0) + UsesOf(key);
            }
            // The sort is stable, so wheels of equal rank keep their shuffled order.
            std::stable_sort(bases.begin(), bases.end(),
                             [&](const std::string& a, const std::string& b) { return rankOf.at(Sorted(a)) < rankOf.at(Sorted(b)); });
        }
        std::set<std::string> tried;
        // Without an aim the first level made is kept; with one, the first within the tolerance,
        // else the closest of the first CANDIDATES that keeps the step rule.
        constexpr int CANDIDATES = 60;
        std::string best, bestKey;
        double bestOff = 1e18;
        int candidates = 0;
        for (const auto& base : bases) {
            const std::string key = Sorted(base);
            // The ladder tries a wheel once per level, through the first of its bases. Other
            // levels may try a wheel again through an anagram, which puts another word first on
            // the board.
            if (aim.reuseLetters ? !tried.insert(key).second : _used.count(key) > 0) continue;
            auto level = TryBase(id, area, base, step, grid, coinCells);
            if (level.empty()) continue;
            if (aim.reuseLetters && RepeatsAPuzzle(key, LevelData(level, id))) continue;
            if (_aim.difficulty > 0) {
                const LevelData made(level, id);
                const double d = Difficulty::OfLevel(made, _frequency);
                // The step rule is a hard limit: a level that breaks it is dropped and does not
                // count as a candidate. With no level before, `before` is 0 and the rule is
                // skipped.
                if (aim.before > 0 && !_config.step.Allows(aim.before, d)) continue;
                // Distance from the aim as a share of it, measured against the clamped aim in _aim
                // and not the one the caller passed.
                double off = std::abs(d - _aim.difficulty) / _aim.difficulty;
                if (aim.longWordsPercent > 0) {
                    size_t longWords = 0;
                    for (const auto& w : made.Words()) longWords += w.Word.size() >= 5 ? 1 : 0;
                    // Too few long words costs as much as missing the aim by 100 percent, so such
                    // a level wins just when the others are still worse. At 40 percent, 3 long
                    // words of 9 fall short (300 < 360) and 4 are enough (400).
                    if (100 * longWords < size_t(aim.longWordsPercent) * made.Words().size()) off += 1.0;
                }
                ++candidates;
                if (off < bestOff) { bestOff = off; best = std::move(level); bestKey = key; }
                // The search goes on until a level is within the tolerance or 60 candidates have
                // been compared. If the bases run out first, the closest one so far is used.
                if (bestOff * 100.0 > Tolerance() && candidates < CANDIDATES) continue;
            } else {
                best = std::move(level);
                bestKey = key;
            }
            break;
        }
        if (!best.empty()) {
            // Recorded for the chosen level and not for rejected candidates, whose letters stay
            // free. Ladder levels are recorded too, so levels made after them without reuseLetters
            // could not take their letters.
            _used.insert(bestKey);
            ++_uses[bestKey];
            _puzzles[bestKey].push_back(WordsOf(LevelData(best, id)));
            return best;
        }
        throw std::runtime_error("no " + std::to_string(step.letters) + "-letter level with " + std::to_string(step.minWords) +
                                 " or more words is left for " + id);
    }

    // Letters two wheels share, counted with repeats (both sorted).
    static size_t SharedLetters(const std::string& a, const std::string& b) {
        // Walks both sorted strings in step, moving past the smaller letter, so repeats count as
        // often as both have them. "aeilnst" and "aeinrst" share a, e, i, n, s and t, which makes
        // 6. Unsorted input would give too low a count.
        size_t i = 0, j = 0, n = 0;
        while (i < a.size() && j < b.size()) {
            if (a[i] == b[j]) { ++n; ++i; ++j; }
            else if (a[i] < b[j]) ++i;
            else ++j;
        }
        return n;
    }

private:
    // The difficulty of the hardest board of at most `most` words the letters could make, the
    // words to avoid left out: an upper bound of what a level of them reaches.
    double BestBoard(const std::string& key, size_t most) const {
        // Adds up the hardest words first: with difficulties 9, 7, 4 and 2 and at most 3 words the
        // result is 20.
        std::vector<double> d;
        for (const auto& w : SubWords(key))
            if (!(_aim.avoid && _aim.avoid->count(w))) d.push_back(Difficulty::OfWord(w, _frequency));
        std::sort(d.rbegin(), d.rend());
        double sum = 0;
        for (size_t i = 0; i < d.size() && i < most; ++i) sum += d[i];
        return sum;
    }

    // Levels spell their words in capitals while the lexicon's words are in lower case; lowering
    // them here lets the two be compared.
    static std::set<std::string> WordsOf(const LevelData& level) {
        std::set<std::string> out;
        for (const auto& w : level.Words()) out.insert(Lower(w.Word));
        return out;
    }
    // Whether a level of these letters is the puzzle of a level made before.
    bool RepeatsAPuzzle(const std::string& key, const LevelData& level) const {
        // Just the levels made from the same letters are compared, whichever part of the game they
        // belong to, as _puzzles is filled for task, daily and ladder levels alike.
        auto it = _puzzles.find(key);
        if (it == _puzzles.end()) return false;
        const auto words = WordsOf(level);
        return std::any_of(it->second.begin(), it->second.end(), [&](const auto& other) { return LadderFiles::SamePuzzle(words, other); });
    }

    // How close to its aim a level is kept at once, in percent.
    double Tolerance() const { return _aim.tolerancePercent >= 0 ? _aim.tolerancePercent : _config.tolerancePercent; }

    int32_t UsesOf(const std::string& key) const {
        auto it = _uses.find(key);
        return it == _uses.end() ? 0 : it->second;
    }

    // Frequent enough for the area being made.
    bool Allowed(const std::string& w) const {
        // reuseLetters doubles as the mark of a ladder level: words set aside for the ladder are
        // refused elsewhere. The answer depends on the level being made, which is why SubWords has
        // to watch both this flag and the rank.
        if (_ladderOnly && !_aim.reuseLetters && _ladderOnly->count(w)) return false;
        return !_frequency || _frequency->WithinRank(w, _maxRank);
    }

    // The words of the letters `key` (sorted), frequent enough for the level being made; the same
    // order every time (a cache serves the calls at one frequency limit).
    const std::vector<std::string>& SubWords(const std::string& key) const {
        // The cached lists hold what Allowed accepted, so they are dropped when the rank limit or
        // the ladder flag changes. A new condition in Allowed must be watched here too. Words to
        // avoid change from level to level and are left in, so callers filter them out.
        if (_subWordsRank != _maxRank || _subWordsLadder != _aim.reuseLetters) {
            _subWords.clear();
            _subWordsRank = _maxRank;
            _subWordsLadder = _aim.reuseLetters;
        }
        auto it = _subWords.find(key);
        if (it == _subWords.end()) it = _subWords.emplace(key, FindSubWords(key)).first;
        return it->second;
    }
    // Tries every choice of the key's letters as a bit mask, 127 of them for 7 letters, 99 of
    // which have 3 or more. Letters taken in order from a sorted key are sorted themselves, so a
    // choice can be looked up in _groups directly.
    std::vector<std::string> FindSubWords(const std::string& key) const {
        std::set<std::string> subKeys;
        const uint32_t n = uint32_t(key.size());
        for (uint32_t mask = 1; mask < (1u << n); ++mask) {
            std::string sub;
            for (uint32_t i = 0; i < n; ++i)
                if (mask & (1u << i)) sub += key[i];
            // With repeated letters several masks give the same string, and the set keeps one of
            // them, so no word is listed twice.
            if (sub.size() >= 3) subKeys.insert(sub);
        }
        std::vector<std::string> out;
        for (const auto& k : subKeys)
            if (auto it = _groups.find(k); it != _groups.end())
                for (const auto& w : it->second)
                    if (Allowed(w)) out.push_back(w);
        return out;
    }

    // Tries to make one level from the letters of `base`. An empty result means that it did not
    // work out and Make should go on to the next base; nothing is recorded here apart from the
    // random draws taken.
    std::string TryBase(const std::string& id, int32_t area, const std::string& base, const GeneratorConfig::Step& step,
                        bool grid, bool coinCells) {
        // A copy, since the list is cut down and reordered below, and the cached one must keep its
        // order for later calls to stay repeatable.
        auto subs = SubWords(Sorted(base));
        if (_aim.avoid) subs.erase(std::remove_if(subs.begin(), subs.end(), [&](const std::string& w) { return _aim.avoid->count(w) > 0; }), subs.end());
        if (int32_t(subs.size()) < step.minWords) return {};
        // The chosen word first, then the commoner words, longer ones before shorter.
        _rng.Shuffle(subs);
        // The base has to come first because the crossword starts from the front of its pool. What
        // follows depends on the aim, and the shuffle before the stable sort decides between words
        // the tests find equal.
        std::stable_sort(subs.begin(), subs.end(), [&](const std::string& a, const std::string& b) {
            if ((a == base) != (b == base)) return a == base;
            if (_aim.hardestFirst) return Difficulty::OfWord(a, _frequency) > Difficulty::OfWord(b, _frequency);
            if (_aim.longWordsPercent > 0 && a.size() != b.size()) return a.size() > b.size();
            if (_size.at(a) != _size.at(b)) return _size.at(a) < _size.at(b);
            return a.size() > b.size();
        });
        size_t target = size_t(step.maxWords);
        if (_aim.difficulty > 0) {
            // As many words as the aim needs, within the step's bounds.
            double sum = 0;
            size_t n = 0;
            while (n < subs.size() && sum < _aim.difficulty) sum += Difficulty::OfWord(subs[n++], _frequency);
            // With word difficulties 5, 4, 4 and 3 in this order and an aim of 12, the sum passes
            // the aim at the third word (13), so the target is 3; a minWords of 4 would raise it
            // to 4.
            target = std::clamp(n, size_t(step.minWords), size_t(step.maxWords));
        }
        std::vector<Placed> words;
        if (grid) {
            // Six words more than needed, so the builder has others to turn to when some find no
            // crossing. A wider pool would let in words from further down the order just made.
            std::vector<std::string> pool(subs.begin(), subs.begin() + std::min(subs.size(), target + 6));
            words = CrosswordBuilder(_config.maxRows, _config.maxCols).Build(pool, target, _rng, 40);
            // The ladder's boards are full: when the words that fit fall short of the aim, a
            // board of more words is tried, a few times.
            for (int more = 0; _aim.reuseLetters && _aim.difficulty > 0 && more < 4 && target < size_t(step.maxWords); ++more) {
                double sum = 0;
                for (const auto& p : words) sum += Difficulty::OfWord(p.word, _frequency);
                // Close enough to the aim from below. A board above the aim also stops here, since
                // more words would take it further away.
                if (sum >= _aim.difficulty * (1.0 - Tolerance() / 100.0)) break;
                ++target;
                std::vector<std::string> wider(subs.begin(), subs.begin() + std::min(subs.size(), target + 10));
                auto again = CrosswordBuilder(_config.maxRows, _config.maxCols).Build(wider, target, _rng, 40);
                double sumAgain = 0;
                for (const auto& p : again) sumAgain += Difficulty::OfWord(p.word, _frequency);
                // The wider board is taken when it is harder and not merely because more words
                // were asked for; the random layouts may come out easier. The target keeps rising
                // in either case.
                if (sumAgain > sum) words = std::move(again);
            }
            if (int32_t(words.size()) < step.minWords) return {};
        } else {
            // A list level needs no crossings, so it takes the words in their sorted order up to
            // the target and the length limit for lists.
            for (size_t i = 0; i < subs.size() && i < target && int32_t(i) < _options.maxListWords; ++i) words.push_back({subs[i], false, 0, 0, {}});
        }

        // The wheel should not show one of the level's words spelled out at the start, so the
        // letters are reshuffled up to eight times. If that does not help, the last order stays.
        std::string letters = base;
        for (int tries = 0; tries < 8; ++tries) {
            _rng.Shuffle(letters);
            bool spellsWord = false;
            for (const auto& p : words) spellsWord = spellsWord || p.word == letters;
            if (!spellsWord) break;
        }

        // ordered_json keeps the keys in the order they are added, so the order of these
        // statements is the order in the file.
        ordered_json doc;
        doc["id"] = id;
        doc["type"] = grid ? 0 : 1;
        // Levels spell their letters in capitals, as the wheel and the board show them.
        doc["letters"] = Upper(letters);
        // The number of rows and columns follows from the furthest cell of a word, because
        // Normalize has moved the board to 0. A 5-letter word going down from row 2 needs 7 rows.
        int32_t rows = 0, cols = 0;
        for (const auto& p : words) {
            rows = std::max(rows, p.row + (p.vertical ? int32_t(p.word.size()) : 1));
            cols = std::max(cols, p.col + (p.vertical ? 1 : int32_t(p.word.size())));
        }
        if (grid) {
            doc["rowCount"] = rows;
            doc["colCount"] = cols;
        }
        int32_t coinWord = -1;
        if (grid && coinCells) {
            // One or two coin cells for certain, whatever coinPercent says; the daily levels ask
            // for this.
            PlaceCoinCells(words, 1 + _rng.Below(2));
        } else if (_rng.Percent(_config.coinPercent)) {
            if (grid) {
                const uint32_t coins = 1 + _rng.Below(2);
                for (uint32_t k = 0; k < coins; ++k) {
                    Placed& p = words[_rng.Below(uint32_t(words.size()))];
                    const int32_t at = int32_t(_rng.Below(uint32_t(p.word.size())));
                    // Both draws may hit the same letter of a word. It is stored once, so the
                    // level then has one coin fewer than was drawn.
                    if (std::find(p.coins.begin(), p.coins.end(), at) == p.coins.end()) p.coins.push_back(at);
                }
            } else {
                coinWord = int32_t(_rng.Below(uint32_t(words.size())));
            }
        }
        // The final word order is set by LevelData's own rule. Positions and coins travel with
        // their word in Placed, so sorting does not part them.
        std::sort(words.begin(), words.end(), [](const Placed& a, const Placed& b) { return LevelData::WordOrder(a.word, b.word); });
        ordered_json list = ordered_json::array();
        for (size_t i = 0; i < words.size(); ++i) {
            const Placed& p = words[i];
            ordered_json w;
            w["word"] = Upper(p.word);
            w["awardCoins"] = coinWord >= 0 && words[i].word == words[size_t(coinWord)].word && !grid;
            if (grid) {
                std::vector<int32_t> coins = p.coins;
                // The coin positions are in the order they were drawn, so they are sorted for the
                // file.
                std::sort(coins.begin(), coins.end());
                w["vertical"] = p.vertical;
                w["rowIndex"] = p.row;
                w["colIndex"] = p.col;
                w["coinIndices"] = coins;
            }
            list.push_back(std::move(w));
        }
        doc["words"] = std::move(list);
        std::string text = (_aim.compact ? doc.dump() : doc.dump(2)) + "\n";

        // Only levels the checker accepts are kept.
        LevelData level(text, id);
        // The finished text is read back and held to the same options a later check of the assets
        // uses for its per-level rules. A refusal here costs one base, not the run.
        if (level.IsRefused() || !LevelChecker::CheckLevel(level, _options, area).empty()) return {};
        return text;
    }

    // `count` coins on distinct cells of the board (a crossing cell is one cell of two words).
    void PlaceCoinCells(std::vector<Placed>& words, uint32_t count) {
        // Compares board cells and not word positions: letter 3 of an across word at row 2, column
        // 1 and letter 2 of a down word at row 0, column 4 are both cell (2, 4), so that cell gets
        // one coin. After 50 tries fewer than `count` coins are accepted.
        std::set<std::pair<int32_t, int32_t>> cells;
        for (int tries = 0; cells.size() < count && tries < 50; ++tries) {
            Placed& p = words[_rng.Below(uint32_t(words.size()))];
            const int32_t at = int32_t(_rng.Below(uint32_t(p.word.size())));
            const std::pair<int32_t, int32_t> cell{p.row + (p.vertical ? at : 0), p.col + (p.vertical ? 0 : at)};
            if (!cells.insert(cell).second) continue;
            p.coins.push_back(at);
        }
    }

    // Held by reference, as are the frequency list and the ladder words by pointer, so the
    // caller's objects must outlive the Generator.
    const GeneratorConfig& _config;
    Rng _rng;
    CheckOptions _options;
    const WordFrequency* _frequency;
    int32_t _maxRank = 0;  // of the level being made
    Aim _aim;
    // The lexicon's size of each board word, where a smaller one means a commoner word. It also
    // serves as the order of words within a board.
    std::map<std::string, int32_t> _size;
    std::map<std::string, std::vector<std::string>> _groups;  // sorted letters -> words
    std::set<std::string> _boardWords;
    std::set<std::string> _used;
    std::map<std::string, int32_t> _uses;  // sorted letters -> levels made with them
    std::map<std::string, std::vector<std::set<std::string>>> _puzzles;  // sorted letters -> the words of those levels
    mutable std::map<std::string, std::vector<std::string>> _subWords;  // SubWords' cache at _subWordsRank
    mutable int32_t _subWordsRank = -1;
    mutable bool _subWordsLadder = false;
    const std::set<std::string>* _ladderOnly;
};
}  // namespace

// Fields missing from the JSON keep the defaults of a fresh GeneratorConfig or become 0, and the
// range tests turn that 0 into an error where a value is required. Keys this code does not ask for
// are ignored.
GeneratorConfig GeneratorConfig::Parse(const std::string& text) {
    // The last argument turns parse exceptions off, so broken JSON gives a discarded value and is
    // reported by the test below like any other fault.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) throw std::runtime_error("the configuration is not a JSON object");
    GeneratorConfig c;
    c.boardMaxSize = IntAt(doc, "boardMaxSize", c.boardMaxSize, "");
    c.boardMaxRank = IntAt(doc, "boardMaxRank", c.boardMaxRank, "");
    if (c.boardMaxRank < 0) throw std::runtime_error("\"boardMaxRank\" must be 0 (no limit) or more");
    c.commonMaxSize = IntAt(doc, "commonMaxSize", c.commonMaxSize, "");
    c.wordListMaxSize = IntAt(doc, "wordListMaxSize", c.wordListMaxSize, "");
    c.britishMaxSize = IntAt(doc, "britishMaxSize", c.britishMaxSize, "");
    if (auto extra = doc.find("extraWords"); extra != doc.end()) {
        if (!extra->is_array()) throw std::runtime_error("\"extraWords\" must be an array of lower-case words");
        for (const auto& w : *extra) {
            if (!w.is_string() || !ScowlLexicon::IsPlainWord(w.get<std::string>()))
                throw std::runtime_error("\"extraWords\" must be an array of lower-case words");
            c.extraWords.push_back(w.get<std::string>());
        }
    }
    c.maxRows = IntAt(doc, "maxRows", c.maxRows, "");
    c.maxCols = IntAt(doc, "maxCols", c.maxCols, "");
    c.listEvery = IntAt(doc, "listEvery", c.listEvery, "");
    c.listOffset = IntAt(doc, "listOffset", c.listOffset, "");
    c.coinPercent = IntAt(doc, "coinPercent", c.coinPercent, "");
    // The level number is divided by listEvery, so 0 cannot be allowed. With listEvery 5 and
    // listOffset 3, levels 3, 8, 13 and so on are lists; an offset outside 0..listEvery-1 is met
    // by no level and gives grids throughout.
    if (c.listEvery < 1) throw std::runtime_error("\"listEvery\" must be at least 1");
    if (c.maxRows < 1 || c.maxCols < 1 || c.maxRows > LevelValidator::MAX_BOARD_SIDE || c.maxCols > LevelValidator::MAX_BOARD_SIDE)
        throw std::runtime_error("\"maxRows\" and \"maxCols\" must be 1.." + std::to_string(LevelValidator::MAX_BOARD_SIDE));

    auto ramp = doc.find("ramp");
    if (ramp == doc.end() || !ramp->is_array() || ramp->empty()) throw std::runtime_error("\"ramp\" must be a non-empty array");
    for (size_t i = 0; i < ramp->size(); ++i) {
        const std::string where = "ramp[" + std::to_string(i) + "]: ";
        const auto& s = (*ramp)[i];
        if (!s.is_object()) throw std::runtime_error(where + "not an object");
        Step step{IntAt(s, "levels", 0, where), IntAt(s, "letters", 0, where), IntAt(s, "minWords", 0, where), IntAt(s, "maxWords", 0, where)};
        // A missing "letters" reads as 0 and fails here. The lower bound matches the shortest
        // board word, and the upper one keeps the 2^n letter choices of FindSubWords few.
        if (step.letters < 3 || step.letters > 8) throw std::runtime_error(where + "\"letters\" must be 3..8");
        if (step.minWords < 1 || step.maxWords < step.minWords) throw std::runtime_error(where + "needs 1 <= minWords <= maxWords");
        c.ramp.push_back(step);
    }
    if (auto daily = doc.find("daily"); daily != doc.end()) {
        const std::string where = "daily: ";
        if (!daily->is_object()) throw std::runtime_error(where + "not an object");
        Step d{IntAt(*daily, "levels", 0, where), IntAt(*daily, "letters", c.daily.letters, where),
               IntAt(*daily, "minWords", c.daily.minWords, where), IntAt(*daily, "maxWords", c.daily.maxWords, where)};
        if (d.levels < 0) throw std::runtime_error(where + "\"levels\" must not be negative");
        if (d.letters < 3 || d.letters > 8) throw std::runtime_error(where + "\"letters\" must be 3..8");
        if (d.minWords < 1 || d.maxWords < d.minWords) throw std::runtime_error(where + "needs 1 <= minWords <= maxWords");
        // The section is copied over the defaults once its numbers have passed; without it, the
        // configuration keeps the default daily step.
        c.daily = d;
        c.dailyNoRepeatDays = IntAt(*daily, "noRepeatDays", 0, where);
        if (c.dailyNoRepeatDays < 0) throw std::runtime_error(where + "\"noRepeatDays\" must not be negative");
        if (auto days = daily->find("weekdays"); days != daily->end()) {
            // The index is the weekday, so all seven must be there. They have to state their own
            // letters and word counts, as nothing is taken over from the daily section except the
            // number of levels.
            if (!days->is_array() || days->size() != 7) throw std::runtime_error(where + "\"weekdays\" must be seven objects, Monday first");
            for (size_t k = 0; k < 7; ++k) {
                const std::string w = where + "weekdays[" + std::to_string(k) + "]: ";
                const auto& o = (*days)[k];
                if (!o.is_object()) throw std::runtime_error(w + "not an object");
                DailyDay day{{d.levels, IntAt(o, "letters", 0, w), IntAt(o, "minWords", 0, w), IntAt(o, "maxWords", 0, w)},
                             IntAt(o, "maxRank", 0, w), 0};
                if (auto it = o.find("difficulty"); it != o.end()) {
                    if (!it->is_number() || it->get<double>() < 0) throw std::runtime_error(w + "\"difficulty\" must be a number, 0 or more");
                    day.difficulty = it->get<double>();
                }
                if (day.step.letters < 3 || day.step.letters > 8) throw std::runtime_error(w + "\"letters\" must be 3..8");
                if (day.step.minWords < 1 || day.step.maxWords < day.step.minWords) throw std::runtime_error(w + "needs 1 <= minWords <= maxWords");
                if (day.maxRank < 0) throw std::runtime_error(w + "\"maxRank\" must not be negative");
                c.dailyWeekdays.push_back(day);
            }
        }
    }
    if (auto curve = doc.find("curve"); curve != doc.end()) {
        const std::string where = "curve: ";
        if (!curve->is_object()) throw std::runtime_error(where + "not an object");
        auto points = curve->find("points");
        if (points == curve->end() || !points->is_array() || points->empty())
            throw std::runtime_error(where + "\"points\" must be a non-empty array of [level, difficulty]");
        for (const auto& pt : *points) {
            // The order of these tests matters: the shape is checked before the elements are read,
            // and the types before the values. A level equal to the one before is refused as well,
            // so the points can be walked in order.
            if (!pt.is_array() || pt.size() != 2 || !pt[0].is_number_integer() || !pt[1].is_number() || pt[1].get<double>() <= 0 ||
                (!c.curve.points.empty() && pt[0].get<int32_t>() <= c.curve.points.back().first))
                throw std::runtime_error(where + "\"points\" must be [level, difficulty > 0] pairs with rising levels");
            c.curve.points.emplace_back(pt[0].get<int32_t>(), pt[1].get<double>());
        }
        auto number = [&](const char* key, double fallback) {
            auto it = curve->find(key);
            if (it == curve->end()) return fallback;
            if (!it->is_number() || it->get<double>() < 0) throw std::runtime_error(where + "\"" + key + "\" must be a number, 0 or more");
            return it->get<double>();
        };
        c.tolerancePercent = number("tolerancePercent", c.tolerancePercent);
        c.step.percent = number("stepPercent", c.step.percent);
        c.step.points = number("stepPoints", c.step.points);
    }
    if (auto ladder = doc.find("ladder"); ladder != doc.end()) {
        const std::string where = "ladder: ";
        if (!ladder->is_object()) throw std::runtime_error(where + "not an object");
        // Values are written straight into the result before they are checked. That does no harm,
        // since a failed check throws and the half-filled configuration is lost with it.
        Ladder& l = c.ladder;
        l.levels = IntAt(*ladder, "levels", 0, where);
        l.coinsAwarded = IntAt(*ladder, "coinsAwarded", 0, where);
        l.shape = {l.levels, IntAt(*ladder, "letters", l.shape.letters, where), IntAt(*ladder, "minWords", l.shape.minWords, where),
                   IntAt(*ladder, "maxWords", l.shape.maxWords, where)};
        l.noRepeatLevels = IntAt(*ladder, "noRepeatLevels", 0, where);
        l.wheelWindow = IntAt(*ladder, "wheelWindow", 0, where);
        l.longWordsPercent = IntAt(*ladder, "longWordsPercent", 0, where);
        if (auto it = ladder->find("tolerancePercent"); it != ladder->end()) {
            if (!it->is_number() || it->get<double>() < 0) throw std::runtime_error(where + "\"tolerancePercent\" must be a number, 0 or more");
            l.tolerancePercent = it->get<double>();
        }
        if (auto it = ladder->find("hardestFirst"); it != ladder->end()) {
            if (!it->is_boolean()) throw std::runtime_error(where + "\"hardestFirst\" must be true or false");
            l.hardestFirst = it->get<bool>();
        }
        // Unlike the daily section, a ladder that is given must have levels; to do without one,
        // leave the section out.
        if (l.levels < 1) throw std::runtime_error(where + "\"levels\" must be at least 1");
        if (l.coinsAwarded < 0) throw std::runtime_error(where + "\"coinsAwarded\" must not be negative");
        if (l.shape.letters < 3 || l.shape.letters > 8) throw std::runtime_error(where + "\"letters\" must be 3..8");
        if (l.shape.minWords < 1 || l.shape.maxWords < l.shape.minWords) throw std::runtime_error(where + "needs 1 <= minWords <= maxWords");
        if (l.noRepeatLevels < 0 || l.wheelWindow < 0) throw std::runtime_error(where + "\"noRepeatLevels\" and \"wheelWindow\" must not be negative");
        if (l.longWordsPercent < 0 || l.longWordsPercent > 100) throw std::runtime_error(where + "\"longWordsPercent\" must be 0..100");
        if (auto points = ladder->find("curve"); points != ladder->end()) {
            if (!points->is_array() || points->empty())
                throw std::runtime_error(where + "\"curve\" must be a non-empty array of [level, difficulty]");
            for (const auto& pt : *points) {
                if (!pt.is_array() || pt.size() != 2 || !pt[0].is_number_integer() || !pt[1].is_number() || pt[1].get<double>() <= 0 ||
                    (!l.curve.points.empty() && pt[0].get<int32_t>() <= l.curve.points.back().first))
                    throw std::runtime_error(where + "\"curve\" must be [level, difficulty > 0] pairs with rising levels");
                // These points count levels from the start of the ladder, not from the start of
                // the game.
                l.curve.points.emplace_back(pt[0].get<int32_t>(), pt[1].get<double>());
            }
        }
    }
    auto areas = doc.find("areas");
    if (areas == doc.end() || !areas->is_array() || areas->empty()) throw std::runtime_error("\"areas\" must be a non-empty array");
    for (size_t a = 0; a < areas->size(); ++a) {
        const std::string where = "areas[" + std::to_string(a) + "]: ";
        const auto& ao = (*areas)[a];
        if (!ao.is_object()) throw std::runtime_error(where + "not an object");
        Area area{IntAt(ao, "coinsAwarded", 0, where), {}, IntAt(ao, "maxRank", 0, where), IntAt(ao, "longWordsPercent", 0, where),
                  IntAt(ao, "startRank", 0, where)};
        if (area.longWordsPercent < 0 || area.longWordsPercent > 100) throw std::runtime_error(where + "\"longWordsPercent\" must be 0..100");
        if (area.startRank < 0) throw std::runtime_error(where + "\"startRank\" must not be negative");
        // An area cannot ask for rarer words than the board limit, because the Generator has
        // dropped those before an area's limit is looked at. With a boardMaxRank of 0 there is no
        // such ceiling.
        if (area.maxRank < 0 || (c.boardMaxRank > 0 && area.maxRank > c.boardMaxRank))
            throw std::runtime_error(where + "\"maxRank\" must be 0 (the board's limit) to \"boardMaxRank\"");
        auto tasks = ao.find("tasks");
        if (tasks == ao.end() || !tasks->is_array() || tasks->empty()) throw std::runtime_error(where + "\"tasks\" must be a non-empty array");
        for (size_t t = 0; t < tasks->size(); ++t) {
            const std::string tw = where + "tasks[" + std::to_string(t) + "]: ";
            const auto& to = (*tasks)[t];
            if (!to.is_object()) throw std::runtime_error(tw + "not an object");
            Task task{to.value("color", std::string{}), IntAt(to, "levels", 0, tw)};
            double rgb[3];
            // The parsed values are dropped here; the call just makes sure that the colour will
            // parse again when the stage file is built. A missing colour is an empty string and
            // fails.
            if (!ParseHexColour(task.color, rgb)) throw std::runtime_error(tw + "\"color\" must be \"#RRGGBB\"");
            if (task.levels < 1) throw std::runtime_error(tw + "\"levels\" must be at least 1");
            area.tasks.push_back(task);
        }
        c.areas.push_back(std::move(area));
    }
    return c;
}

// Parse does not know where its text came from, so its messages get the file name put in front
// here.
GeneratorConfig GeneratorConfig::Load(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return Parse(ss.str());
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

int32_t GeneratorConfig::TotalLevels() const {
    int32_t n = 0;
    for (const auto& a : areas)
        for (const auto& t : a.tasks) n += t.levels;
    return n;
}

// Areas count from 1. An area without a limit of its own, and a number that is no area, such as 0
// for the daily and ladder levels, get the board's limit.
int32_t GeneratorConfig::MaxRankOfArea(int32_t area) const {
    if (area >= 1 && size_t(area) <= areas.size() && areas[size_t(area - 1)].maxRank > 0) return areas[size_t(area - 1)].maxRank;
    return boardMaxRank;
}

// The limit rises in a straight line over the n levels of an area, i counting from 0. From a start
// of 3000 to a top of 5000 over 5 levels it is 3000, 3500, 4000, 4500 and 5000.
int32_t GeneratorConfig::MaxRankOfLevel(int32_t area, int32_t i, int32_t n) const {
    const int32_t top = MaxRankOfArea(area);
    if (top <= 0 || area < 1 || size_t(area) > areas.size()) return top;
    int32_t start = areas[size_t(area - 1)].startRank;
    // Without a start of its own the area begins where the one before it ended, so the words do
    // not become common again at its first level. The first area starts at half its limit.
    if (start <= 0) start = area > 1 && MaxRankOfArea(area - 1) > 0 ? MaxRankOfArea(area - 1) : top / 2;
    // The area before may have had the higher limit; cutting the start to the top gives a flat
    // line instead of a falling one.
    start = std::min(start, top);
    // A single level takes the full limit, which also keeps the division by n - 1 from dividing by
    // zero.
    if (n <= 1) return top;
    return start + int32_t(int64_t(top - start) * i / (n - 1));
}

// The last step has no end: with steps of 10 and 20 levels, levels 0 to 9 get the first and all
// later ones the second. Generate walks the ramp on its own and must come to the same answer,
// because the checker's shapes are taken from here.
const GeneratorConfig::Step& GeneratorConfig::StepOfLevel(int32_t g) const {
    int32_t from = 0;
    for (size_t s = 0; s + 1 < ramp.size(); ++s) {
        if (g < from + ramp[s].levels) return ramp[s];
        from += ramp[s].levels;
    }
    return ramp.back();
}

// The one place where the configuration becomes checking rules. The Generator holds its levels to
// these options while making them, so a rule changed here changes which levels can be made.
CheckOptions LevelGenerator::CheckOptionsFor(const GeneratorConfig& config) {
    CheckOptions o;
    // One entry per task level in play order, which gives the checker the expected wheel and word
    // count by index.
    for (int32_t g = 0; g < config.TotalLevels(); ++g) {
        const GeneratorConfig::Step& s = config.StepOfLevel(g);
        o.shapes.push_back({s.letters, s.minWords, s.maxWords});
    }
    o.curve = config.curve;
    o.step = config.step;
    for (const auto& a : config.areas) o.longWordsPercentPerArea.push_back(a.longWordsPercent);
    o.maxRank = config.boardMaxRank;
    for (size_t a = 0; a < config.areas.size(); ++a) o.maxRankPerArea.push_back(config.MaxRankOfArea(int32_t(a + 1)));
    o.maxGridRows = config.maxRows;
    o.maxGridCols = config.maxCols;
    int32_t lo = INT32_MAX, hi = 0, minLetters = INT32_MAX, maxLetters = 0;
    for (const auto& a : config.areas) {
        o.tasksPerArea.push_back(int32_t(a.tasks.size()));
        for (const auto& t : a.tasks) { lo = std::min(lo, t.levels); hi = std::max(hi, t.levels); }
    }
    for (const auto& s : config.ramp) { minLetters = std::min(minLetters, s.letters); maxLetters = std::max(maxLetters, s.letters); }
    // The configuration can widen the default ranges but not narrow them: with tasks of 8 to 15
    // levels the range becomes 6 to 15, the 6 being the default.
    o.minLevelsPerTask = std::min(o.minLevelsPerTask, lo);
    o.maxLevelsPerTask = std::max(o.maxLevelsPerTask, hi);
    o.minLetters = std::min(o.minLetters, minLetters);
    o.maxLetters = std::max(o.maxLetters, maxLetters);
    o.dailyLevels = config.daily.levels;
    o.dailyLetters = config.daily.letters;
    o.dailyNoRepeatDays = config.dailyNoRepeatDays;
    o.ladderLevels = config.ladder.levels;
    o.ladderCoins = config.ladder.coinsAwarded;
    o.ladderShape = {config.ladder.shape.letters, config.ladder.shape.minWords, config.ladder.shape.maxWords};
    o.ladderCurve = config.ladder.curve;
    o.ladderNoRepeatLevels = config.ladder.noRepeatLevels;
    o.ladderWheelWindow = config.ladder.wheelWindow;
    // The ladder's and the daily levels' wheels widen the range of letters just when such levels
    // are made.
    if (config.ladder.levels > 0) {
        o.minLetters = std::min(o.minLetters, config.ladder.shape.letters);
        o.maxLetters = std::max(o.maxLetters, config.ladder.shape.letters);
    }
    if (config.daily.levels > 0) {
        o.minLetters = std::min(o.minLetters, config.daily.letters);
        o.maxLetters = std::max(o.maxLetters, config.daily.letters);
        for (const auto& day : config.dailyWeekdays) {
            o.dailyShapes.push_back({day.step.letters, day.step.minWords, day.step.maxWords});
            o.dailyMaxRanks.push_back(day.maxRank);
            o.minLetters = std::min(o.minLetters, day.step.letters);
            o.maxLetters = std::max(o.maxLetters, day.step.letters);
        }
    }
    return o;
}

// Makes everything first and touches outDir at the end, so a configuration that runs out of wheels
// throws while the files of the earlier run are still whole.
GeneratorResult LevelGenerator::Generate(const GeneratorConfig& config, uint64_t seed, const fs::path& scowlDir,
                                         const Blocklist& blocklist, const WordFrequency* frequency, const fs::path& outDir,
                                         const std::set<std::string>* reviewed, const std::set<std::string>* ladderOnly) {
    bool ranked = config.boardMaxRank > 0;
    for (const auto& a : config.areas) ranked = ranked || a.maxRank > 0;
    if (ranked && !frequency) throw std::runtime_error("the configuration limits board words by frequency rank, but no frequency list was given");
    // One lexicon serves both boards and the word list, so it is loaded up to the larger of the
    // two sizes; each use applies its own limit again.
    const ScowlLexicon lex = ScowlLexicon::Load(scowlDir, std::max(config.wordListMaxSize, config.boardMaxSize));
    Generator gen(config, seed, lex, blocklist, frequency, reviewed, ladderOnly);
    GeneratorResult result;

    // Levels first, in play order, so the ramp runs through the whole game.
    struct Out { fs::path path; std::string text; };
    std::vector<Out> files;
    // `step` and `inStep` follow the ramp and `global` numbers the task levels. None of them
    // restarts at a new task or area.
    size_t step = 0;
    int32_t inStep = 0, global = 0;
    std::set<std::string> boardWords;
    double before = 0;  // the difficulty of the level made last
    for (size_t a = 0; a < config.areas.size(); ++a) {
        const auto& area = config.areas[a];
        int32_t inArea = 0, areaLevels = 0;
        for (const auto& t : area.tasks) areaLevels += t.levels;
        for (size_t t = 0; t < area.tasks.size(); ++t) {
            const auto& task = area.tasks[t];
            const std::string folder = "Levels/area_" + std::to_string(a + 1) + "/task_" + std::to_string(t);
            ordered_json levelFiles = ordered_json::array();
            for (int32_t i = 0; i < task.levels; ++i, ++global) {
                // A loop and not a single test, so that steps with 0 levels are passed over. The
                // last step is not left, however many levels follow.
                while (step + 1 < config.ramp.size() && inStep >= config.ramp[step].levels) { ++step; inStep = 0; }
                ++inStep;
                const bool grid = global % config.listEvery != config.listOffset;
                const std::string nn = (i < 10 ? "0" : "") + std::to_string(i);
                const std::string name = "level_" + nn;
                const std::string id = "a" + std::to_string(a + 1) + "t" + std::to_string(t) + "l" + nn;
                Generator::Aim aim;
                if (!config.curve.Empty()) {
                    aim.difficulty = config.curve.At(global);
                    // The difficulty of the level before carries over from task to task and area
                    // to area, so the step rule holds across their borders. It is 0 for the very
                    // first level, which has nothing to step from.
                    aim.before = before;
                    // With a curve the word limit rises level by level within the area. Without
                    // one, the aim keeps its -1 and the area's fixed limit applies.
                    aim.maxRank = frequency ? config.MaxRankOfLevel(int32_t(a + 1), inArea, areaLevels) : -1;
                    // Lists read as columns of words, short ones too: the long words go on the grids.
                    aim.longWordsPercent = grid ? area.longWordsPercent : 0;
                }
                std::string text = gen.Make(id, int32_t(a + 1), config.ramp[step], grid, false, aim);
                ++inArea;
                LevelData level(text, id);
                // Measured on the level as made and not taken from its aim, since the next step
                // starts from what the player really met.
                before = Difficulty::OfLevel(level, frequency);
                for (const auto& w : level.Words()) boardWords.insert(Lower(w.Word));
                ++result.levels;
                (grid ? result.gridLevels : result.listLevels)++;
                files.push_back({outDir / (folder + "/" + name + ".json"), std::move(text)});
                levelFiles.push_back(folder + "/" + name);
            }
            double rgb[3];
            // The result is not tested because Parse has refused other colours; a configuration
            // filled in by hand must keep to the same form.
            ParseHexColour(task.color, rgb);
            ordered_json stage;
            stage["color"] = {rgb[0], rgb[1], rgb[2], 1.0};
            stage["coinsAwarded"] = area.coinsAwarded;
            // The stage lists its levels in play order, as paths below outDir without the ".json"
            // the files themselves have.
            stage["levelFiles"] = std::move(levelFiles);
            files.push_back({outDir / ("Stage/area_" + std::to_string(a + 1) + "/task_" + std::to_string(t) + ".json"), stage.dump(2) + "\n"});
        }
    }

    // The daily levels, after the task levels: they take letters no task level uses.
    // Level i is played on weekday i % 7, and the days follow each other round the cycle.
    const int32_t days = config.daily.levels;
    std::vector<std::set<std::string>> dailyWords(size_t(std::max(days, 0)));
    for (int32_t i = 0; i < days; ++i) {
        const std::string id = DailyPuzzle::LevelId(i);
        Generator::Aim aim;
        GeneratorConfig::Step shape = config.daily;
        if (!config.dailyWeekdays.empty()) {
            const auto& day = config.dailyWeekdays[size_t(DailyPuzzle::WeekdayOfLevel(i))];
            shape = day.step;
            // `before` stays 0 for daily levels: a weekday has its own difficulty, and the jump
            // back from Sunday to Monday would break the step rule. `before` itself is not changed
            // in this loop either.
            aim.difficulty = day.difficulty;
            if (frequency && day.maxRank > 0) aim.maxRank = day.maxRank;
        }
        // The words of the levels made within noRepeatDays of this one, both ways round the cycle.
        std::set<std::string> recent;
        // With 10 days and noRepeatDays 4, day 9 avoids the words of days 8, 7 and 6 and, across
        // the end of the cycle, of days 0, 1 and 2. Days still to be made are not looked at; they
        // avoid this one's words when their turn comes.
        for (int32_t k = 1; k < config.dailyNoRepeatDays && k < days; ++k) {
            const int32_t earlier = i - k, later = i + k - days;  // the cycle's start follows its end
            if (earlier >= 0) recent.insert(dailyWords[size_t(earlier)].begin(), dailyWords[size_t(earlier)].end());
            if (later >= 0 && later < i) recent.insert(dailyWords[size_t(later)].begin(), dailyWords[size_t(later)].end());
        }
        aim.avoid = &recent;
        // Area 0 stands for no area. Daily levels are grids with certain coin cells, whatever
        // listEvery and coinPercent say.
        std::string text = gen.Make(id, 0, shape, true, true, aim);
        LevelData level(text, id);
        for (const auto& w : level.Words()) {
            boardWords.insert(Lower(w.Word));
            dailyWords[size_t(i)].insert(Lower(w.Word));
        }
        ++result.dailyLevels;
        files.push_back({outDir / (DailyPuzzle::LevelPath(i) + ".json"), std::move(text)});
    }

    // The ladder, after the daily levels: it starts where the task levels end.
    const auto& ladder = config.ladder;
    std::vector<std::set<std::string>> ladderWords;
    std::vector<std::string> ladderWheels;
    for (int32_t i = 0; i < ladder.levels; ++i) {
        const std::string id = LadderFiles::LevelId(i);
        const bool grid = i % config.listEvery != config.listOffset;
        Generator::Aim aim;
        aim.difficulty = ladder.curve.Empty() ? 0 : ladder.curve.At(i);
        // On the first ladder level `before` is still the difficulty of the last task level, so
        // the step rule also covers the passage into the ladder.
        aim.before = aim.difficulty > 0 ? before : 0;
        aim.longWordsPercent = grid ? ladder.longWordsPercent : 0;
        std::set<std::string> recent;
        // The range counts the level itself: a value of 10 keeps the words of the 9 levels before
        // it away, and 0 or 1 turns the rule off. wheelWindow below counts the same way.
        for (int32_t k = 1; k < ladder.noRepeatLevels && k <= i; ++k)
            recent.insert(ladderWords[size_t(i - k)].begin(), ladderWords[size_t(i - k)].end());
        std::vector<std::string> near;
        for (int32_t k = 1; k < ladder.wheelWindow && k <= i; ++k) near.push_back(ladderWheels[size_t(i - k)]);
        // The aim points at locals of this turn of the loop, which works because Make has finished
        // with them when it returns.
        aim.avoid = &recent;
        aim.reuseLetters = true;
        aim.nearWheels = &near;
        aim.compact = true;
        aim.hardestFirst = ladder.hardestFirst;
        aim.tolerancePercent = ladder.tolerancePercent;
        std::string text = gen.Make(id, 0, ladder.shape, grid, false, aim);
        LevelData level(text, id);
        before = Difficulty::OfLevel(level, frequency);
        ladderWords.emplace_back();
        for (const auto& w : level.Words()) {
            boardWords.insert(Lower(w.Word));
            ladderWords.back().insert(Lower(w.Word));
        }
        // The level's letters are shuffled capitals. They are lowered and sorted to match the
        // Generator's keys, which SharedLetters needs to compare wheels.
        ladderWheels.push_back(Sorted(Lower(level.Letters())));
        ++result.ladderLevels;
        files.push_back({outDir / (LadderFiles::LevelPath(i) + ".json"), std::move(text)});
    }
    if (ladder.levels > 0) {
        ordered_json info;
        info["count"] = ladder.levels;
        info["coinsAwarded"] = ladder.coinsAwarded;
        files.push_back({outDir / (std::string(LadderFiles::INFO_PATH) + ".json"), info.dump(2) + "\n"});
    }

    // The word list: every plain word of 3 or more letters up to the list's size, less the
    // blocklist, and every board word. Shorter words would make a stray tap an extra word.
    std::set<std::string> list = boardWords;
    // Taken from the checking options so that the list and the boards share one shortest length.
    // Board words are already in the set and do not pass through the filters below.
    const int32_t minLength = LevelGenerator::CheckOptionsFor(config).minWordLength;
    for (const auto& [w, size] : lex.Words())
        if (size <= config.wordListMaxSize && int32_t(w.size()) >= minLength && !blocklist.Contains(w)) list.insert(w);
    // British spellings and the extra plain words: valid, never on a board.
    if (config.britishMaxSize > 0) {
        // A lexicon of its own, loaded apart from the one above, so these spellings cannot reach
        // the Generator and turn up on a board.
        const ScowlLexicon british = ScowlLexicon::LoadBritish(scowlDir, config.britishMaxSize);
        for (const auto& entry : british.Words())
            if (int32_t(entry.first.size()) >= minLength && !blocklist.Contains(entry.first)) list.insert(entry.first);
    }
    for (const auto& w : config.extraWords)
        if (int32_t(w.size()) >= minLength && !blocklist.Contains(w)) list.insert(w);
    std::string words;
    // The set has removed repeats between the sources and keeps the words sorted, so the file is
    // the same however the sources overlap.
    for (const auto& w : list) words += w + "\n";
    result.wordListSize = int32_t(list.size());

    // The removal has to come after the last step that can fail for lack of words and before the
    // first write, or it would delete the new files. It also clears levels beyond the new counts
    // when the configuration has shrunk.
    RemoveGenerated(outDir);
    for (const auto& f : files) WriteFile(f.path, f.text);
    WriteFile(outDir / "Words" / "words.txt", words);
    return result;
}

}  // namespace Pelloran
