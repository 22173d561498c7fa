/*
 * Checks single levels and a whole asset folder, and reports what it finds as readable messages
 * instead of stopping at the first fault. The folder check walks the task areas, then the daily
 * levels, then the ladder, then stray files and the word list. Each loaded level passes through
 * the single-level check, and its numbers are added to running figures. The order matters: ids,
 * letter sets, board words and referenced paths gathered in the early passes are what the later
 * passes compare against, and the ladder's first step is measured from the last task level.
 */
#include "levelgen/LevelChecker.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <numeric>
#include <optional>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "levelgen/ScowlLexicon.h"
#include "puzzle/DailyPuzzle.h"
#include "puzzle/StageCache.h"
#include "puzzle/StageSetting.h"

namespace fs = std::filesystem;

namespace Pelloran {
namespace {
// The cast keeps tolower within its defined range, since a plain char above 127 may be negative.
std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
std::string Quote(const std::string& s) { return "\"" + s + "\""; }
std::string Cell(int32_t r, int32_t c) { return "row " + std::to_string(r) + ", column " + std::to_string(c); }

// Gives every arrangement of the same letters one key: "listen" and "silent" both become "eilnst".
// Case is kept, so callers that want to ignore it lower the text first.
std::string SortedLetters(std::string s) {
    std::sort(s.begin(), s.end());
    return s;
}

// Points the engine's resources at another root for the length of a check.
class RootScope {
public:
    // The old root is read in the initialiser list, before the body replaces it. The destructor
    // puts it back on every way out of the check, early returns and exceptions included. Copying
    // is deleted because a copy would restore the root a second time.
    explicit RootScope(const fs::path& root) : _old(Engine::Resources::Root()) { Engine::Resources::SetRoot(root); }
    ~RootScope() { Engine::Resources::SetRoot(_old); }
    RootScope(const RootScope&) = delete;
    RootScope& operator=(const RootScope&) = delete;

private:
    fs::path _old;
};

// Rebuilds the board from the words and then judges the rebuilt squares. CheckLevel calls it only
// for levels that were not refused, and the writes below rely on each word lying inside BoardRows
// by BoardCols.
void CheckGrid(const LevelData& level, const CheckOptions& opt, std::vector<std::string>& out) {
    const int32_t rows = level.BoardRows(), cols = level.BoardCols();
    if (rows > opt.maxGridRows || cols > opt.maxGridCols)
        out.push_back("the " + std::to_string(rows) + " x " + std::to_string(cols) + " board is larger than " +
                      std::to_string(opt.maxGridRows) + " x " + std::to_string(opt.maxGridCols));
    const auto& words = level.Words();
    // '\0' marks a square without a letter. Where words cross, the later word's letter is the one
    // kept.
    std::vector<std::string> grid(size_t(rows), std::string(size_t(cols), '\0'));
    // For each square, the indices of the words that cover it. A square with two or more owners is
    // a crossing, which the connection test at the end needs.
    std::vector<std::vector<std::vector<size_t>>> owners(static_cast<size_t>(rows), std::vector<std::vector<size_t>>(static_cast<size_t>(cols)));
    for (size_t k = 0; k < words.size(); ++k)
        for (int32_t i = 0; i < int32_t(words[k].Word.size()); ++i) {
            grid[size_t(words[k].RowOf(i))][size_t(words[k].ColOf(i))] = words[k].Word[size_t(i)];
            owners[size_t(words[k].RowOf(i))][size_t(words[k].ColOf(i))].push_back(k);
        }
    // Squares outside the board read as empty, so the tests on neighbours can step over the edge
    // without bounds checks of their own.
    auto at = [&](int32_t r, int32_t c) { return r >= 0 && r < rows && c >= 0 && c < cols ? grid[size_t(r)][size_t(c)] : '\0'; };

    for (int32_t r = 0; r < rows; ++r)
        if (std::all_of(grid[size_t(r)].begin(), grid[size_t(r)].end(), [](char ch) { return ch == '\0'; }))
            out.push_back("row " + std::to_string(r) + " of the board is empty");
    for (int32_t c = 0; c < cols; ++c) {
        bool used = false;
        for (int32_t r = 0; r < rows; ++r) used = used || at(r, c) != '\0';
        if (!used) out.push_back("column " + std::to_string(c) + " of the board is empty");
    }

    // A crossword: each word is a whole run of letters, and each run of two or more letters is a word.
    std::map<std::tuple<bool, int32_t, int32_t>, size_t> byStart;
    for (const auto& w : words) {
        // One of dr and dc is 1 and the other 0, which lets one formula serve both directions. An
        // across word of 5 letters starting at row 2, column 1 has n = 5, and the squares tested
        // are (2, 0) just before it and (2, 6) just after it.
        const int32_t dr = w.IsVerticalOnBoard ? 1 : 0, dc = 1 - dr, n = int32_t(w.Word.size());
        // Keyed by direction and starting square, because an across word and a down word may start
        // on the same square. The value is the length, which the run scan below compares.
        byStart[{w.IsVerticalOnBoard, w.BoardRowStartIndex, w.BoardColStartIndex}] = size_t(n);
        if (at(w.BoardRowStartIndex - dr, w.BoardColStartIndex - dc) != '\0' ||
            at(w.BoardRowStartIndex + dr * n, w.BoardColStartIndex + dc * n) != '\0')
            out.push_back("word " + Quote(w.Word) + " runs into a neighbouring letter");
    }
    for (bool vertical : {false, true}) {
        // The outer index picks the line and the inner one the position along it, so the same scan
        // reads rows first and columns second.
        const int32_t outer = vertical ? cols : rows, inner = vertical ? rows : cols;
        for (int32_t o = 0; o < outer; ++o) {
            int32_t i = 0;
            while (i < inner) {
                auto cell = [&](int32_t k) { return vertical ? at(k, o) : at(o, k); };
                if (cell(i) == '\0') { ++i; continue; }
                int32_t j = i;
                std::string run;
                while (j < inner && cell(j) != '\0') run += cell(j++);
                const int32_t r = vertical ? i : o, c = vertical ? o : i;
                // A single letter is skipped, since a word crossing this line alone leaves just
                // one letter in it.
                if (run.size() >= 2) {
                    auto it = byStart.find({vertical, r, c});
                    // The start alone is not enough. If a 4-letter word begins where a run of 6
                    // letters begins, the lengths differ and the run is reported.
                    if (it == byStart.end() || it->second != run.size())
                        out.push_back("the letters " + Quote(run) + (vertical ? " down" : " across") + " from " +
                                      Cell(r, c) + " are not a board word");
                }
                // Continues after the whole run, so its tail is not taken for a new run.
                i = j;
            }
        }
    }

    // All words hang together.
    std::vector<size_t> parent(words.size());
    // A union-find over word indices: each word starts as the root of its own group, and groups
    // merge wherever words share a square.
    std::iota(parent.begin(), parent.end(), size_t{0});
    // Follows parents up to the group's root and shortens the path on the way by pointing each
    // visited word at its grandparent.
    auto find = [&](size_t x) { while (parent[x] != x) x = parent[x] = parent[parent[x]]; return x; };
    for (auto& row : owners)
        for (auto& list : row)
            for (size_t k = 1; k < list.size(); ++k) parent[find(list[k])] = find(list[0]);
    // Word 0 stands for the main group, so each word outside it gets its own message. With no
    // words or just one the loop does not run, and words[0] is not touched.
    for (size_t k = 1; k < words.size(); ++k)
        if (find(k) != find(0)) out.push_back("word " + Quote(words[k].Word) + " is not connected to " + Quote(words[0].Word));
}

// Pearson correlation of the values with their positions 0 to n - 1, whose mean is (n - 1) / 2.
// For 1, 2, 3 the means are 1 and 2, and sxy, sxx and syy are each 2, giving 2 / sqrt(4) = 1, a
// steady rise. Fewer than two values, or values that are all equal, give 0 instead of a division
// by zero.
double Correlation(const std::vector<double>& ys) {
    const size_t n = ys.size();
    if (n < 2) return 0;
    double mx = (double(n) - 1) / 2, my = 0;
    for (double y : ys) my += y;
    my /= double(n);
    double sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < n; ++i) {
        sxy += (double(i) - mx) * (ys[i] - my);
        sxx += (double(i) - mx) * (double(i) - mx);
        syy += (ys[i] - my) * (ys[i] - my);
    }
    return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0.0;
}
}  // namespace

namespace {
// A set, so a word that stands on the board twice counts once when two puzzles are compared.
std::set<std::string> WordsOf(const LevelData& level) {
    std::set<std::string> out;
    for (const auto& w : level.Words()) out.insert(Lower(w.Word));
    return out;
}
}  // namespace

// Adds one level to the totals. It must be called in play order, because the trends and the step
// checks read the per-level vectors by position.
void LevelFigures::Add(const LevelData& level, const WordFrequency* frequency) {
    const int32_t letters = int32_t(level.Letters().size()), words = int32_t(level.Words().size());
    // The level count is still the old one here, so 0 marks the first level, whose value is taken
    // as it is instead of being compared with an initial minimum. The increment therefore has to
    // come after both minimums.
    minLetters = levels ? std::min(minLetters, letters) : letters;
    maxLetters = std::max(maxLetters, letters);
    minWords = levels ? std::min(minWords, words) : words;
    maxWords = std::max(maxWords, words);
    ++levels;
    // The local variable hides the member of the same name, hence the explicit this.
    this->words += words;
    int32_t hardest = 0;
    double rankSum = 0;
    for (const auto& w : level.Words()) {
        const std::string word = Lower(w.Word);
        const int32_t rank = Difficulty::RankOf(word, frequency);
        ranks.push_back(rank);
        hardest = std::max(hardest, rank);
        rankSum += rank;
        // Four letters or fewer count as short. The area check subtracts this count from all words
        // to get those of five or more letters.
        if (word.size() <= 4) ++shortWords;
    }
    hardestRank.push_back(hardest);
    // A level without words still adds an entry, 0, so that each of these three vectors holds one
    // value per level.
    meanRank.push_back(words ? rankSum / words : 0.0);
    difficulty.push_back(Difficulty::OfLevel(level, frequency));
}

int32_t LevelFigures::MedianRank() const {
    if (ranks.empty()) return 0;
    // Sorts a copy, so the ranks stay in play order. For an even count the upper of the two middle
    // values is taken: 10, 20, 30, 40 gives index 2 and so 30.
    std::vector<int32_t> sorted = ranks;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
}

double LevelFigures::MeanHardestRank() const {
    if (hardestRank.empty()) return 0;
    double sum = 0;
    for (int32_t r : hardestRank) sum += r;
    return sum / double(hardestRank.size());
}

// The result lies between -1 and 1: near 1 when levels grow harder steadily in play order, near 0
// without a clear direction, and negative when they grow easier.
double LevelFigures::DifficultyTrend() const { return Correlation(difficulty); }
double LevelFigures::RankTrend() const { return Correlation(meanRank); }

namespace {
std::string Fixed(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// The level's place on the ramp: its wheel and board size, and the step from the level before it.
void CheckRampLevel(const LevelData& level, const std::string& path, const CheckOptions& opt, int32_t area, CheckReport& report) {
    auto& out = report.problems;
    // Read before Add raises the count, so the first level gets 0. Refused and missing levels do
    // not get this far and take no place on the ramp.
    const int32_t g = report.allFigures.levels;  // its index in play order
    if (!opt.shapes.empty()) {
        // Levels past the end of the list keep the last shape: with three shapes, the level at
        // index 7 is held to the one at index 2.
        const LevelShape& shape = opt.shapes[std::min(size_t(g), opt.shapes.size() - 1)];
        const int32_t letters = int32_t(level.Letters().size()), words = int32_t(level.Words().size());
        if (letters != shape.letters)
            out.push_back(path + ": " + std::to_string(letters) + " letters on the wheel, not the ramp's " + std::to_string(shape.letters));
        if (words < shape.minWords || words > shape.maxWords)
            out.push_back(path + ": " + std::to_string(words) + " board words, not the ramp's " + std::to_string(shape.minWords) +
                          " to " + std::to_string(shape.maxWords));
    }
    // Areas count from 1, so area 3 is stored at index 2. The vector grows as needed, which gives
    // an area without any accepted level empty figures once a later area adds one.
    if (area >= 1) {
        while (report.areaFigures.size() < size_t(area)) report.areaFigures.emplace_back();
        report.areaFigures[size_t(area - 1)].Add(level, opt.frequency);
    }
    // Must come before the difficulty is read below: it makes back() this level's own value and
    // leaves the level before it at index g - 1.
    report.allFigures.Add(level, opt.frequency);
    if (opt.curve.Empty()) return;
    const double d = report.allFigures.difficulty.back(), aim = opt.curve.At(g);
    // The deviation is relative to the curve, so an aim of 0 is left out. A difficulty of 55
    // against an aim of 50 is 10 percent.
    if (aim > 0) report.largestDeviationPercent = std::max(report.largestDeviationPercent, 100.0 * std::abs(d - aim) / aim);
    if (g == 0) return;
    const double before = report.allFigures.difficulty[size_t(g - 1)], bound = opt.step.Bound(before, d);
    // Steps are kept as a share of their bound, which makes steps at different difficulties
    // comparable. Going from 50 to 53 under a bound of 6 counts as 0.5.
    report.largestStep = std::max(report.largestStep, std::abs(d - before) / bound);
    if (!opt.step.Allows(before, d))
        out.push_back(path + ": difficulty " + Fixed(d) + " after " + Fixed(before) + " on the level before it, a step of more than " +
                      Fixed(bound));
}
}  // namespace

namespace LadderFiles {
// The number is padded to at least four digits: 7 gives "ladder_0007" and 12345 gives
// "ladder_12345".
std::string LevelId(int32_t index) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "ladder_%04d", index);
    return buf;
}
std::string LevelPath(int32_t index) { return "Levels/Ladder/" + LevelId(index); }
bool SamePuzzle(const std::set<std::string>& a, const std::set<std::string>& b) {
    size_t shared = 0;
    for (const auto& w : a) shared += b.count(w);
    // Three quarters of the smaller set, in whole numbers to avoid rounding. For sets of 6 and 8
    // words the limit is 18, so 5 shared words (20) make the same puzzle and 4 (16) do not. An
    // empty set matches any other.
    return shared * 4 >= std::min(a.size(), b.size()) * 3;
}
}  // namespace LadderFiles

namespace {
// Letters two wheels share, counted with repeats (both sorted).
size_t SharedLetters(const std::string& a, const std::string& b) {
    // Walks both strings at once and moves past the smaller letter, which works only on sorted
    // input. "aab" and "abb" share 2: one a and one b.
    size_t i = 0, j = 0, n = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i] == b[j]) { ++n; ++i; ++j; }
        else if (a[i] < b[j]) ++i;
        else ++j;
    }
    return n;
}

// The ladder's count and coins from "Levels/Ladder/ladder.json", or nothing (with the problem).
std::optional<std::pair<int32_t, int32_t>> ReadLadderInfo(std::vector<std::string>& out) {
    const std::string file = std::string(LadderFiles::INFO_PATH) + ".json";
    auto text = Engine::Resources::LoadText(LadderFiles::INFO_PATH);
    if (!text) {
        out.push_back(file + ": missing (it says how many ladder levels there are and what one pays)");
        return std::nullopt;
    }
    // Parsing without exceptions turns damaged text into a discarded value, which is not an object
    // and so ends in the format message below.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    auto count = doc.is_object() ? doc.find("count") : doc.end();
    auto coins = doc.is_object() ? doc.find("coinsAwarded") : doc.end();
    // The order of the tests matters: the iterators are dereferenced only once the document is an
    // object and both keys were found. The ranges are tested on 64-bit values, so a number too
    // large for int32_t is turned down before the narrowing at the end.
    if (!doc.is_object() || count == doc.end() || coins == doc.end() || !count->is_number_integer() || !coins->is_number_integer() ||
        count->get<int64_t>() < 0 || count->get<int64_t>() > 99999 || coins->get<int64_t>() < 0 || coins->get<int64_t>() > 1000000) {
        out.push_back(file + ": not {\"count\": N, \"coinsAwarded\": C} with whole numbers N (0 to 99999) and C (0 or more)");
        return std::nullopt;
    }
    return std::pair{count->get<int32_t>(), coins->get<int32_t>()};
}
}  // namespace

int32_t CheckOptions::MaxRankFor(int32_t area) const {
    // Areas count from 1. With the limits 2000 and 4000, area 2 gets 4000, while area 3 and area 0
    // fall back to the general limit.
    if (area >= 1 && size_t(area) <= maxRankPerArea.size()) return maxRankPerArea[size_t(area - 1)];
    return maxRank;
}

std::vector<std::string> LevelChecker::CheckLevel(const LevelData& level, const CheckOptions& opt, int32_t area) {
    // A refused level returns its own problems alone, since the checks below need a level that was
    // read properly.
    if (level.IsRefused()) return level.Problems();
    std::vector<std::string> out;
    if (level.Id().empty()) out.push_back("the level has no id");
    // Levels are spelled in capitals; the word lists are lower case.
    const std::string letters = Lower(level.Letters());
    if (int32_t(letters.size()) < opt.minLetters || int32_t(letters.size()) > opt.maxLetters || !ScowlLexicon::IsPlainWord(letters))
        out.push_back("the letters " + Quote(letters) + " are not " + std::to_string(opt.minLetters) + " to " +
                      std::to_string(opt.maxLetters) + " letters a-z");
    // Without a frequency list the limit is 0, and that also keeps the rank test below from using
    // the null pointer.
    const int32_t maxRank = opt.frequency ? opt.MaxRankFor(area) : 0;
    for (const auto& w : level.Words()) {
        const std::string word = Lower(w.Word);
        // The tests form a chain, so a word gets only the first of these three complaints. The
        // blocklist test stands apart and can add a second one.
        if (!ScowlLexicon::IsPlainWord(word) || int32_t(word.size()) < opt.minWordLength)
            out.push_back("word " + Quote(w.Word) + " is not " + std::to_string(opt.minWordLength) + " or more letters a-z");
        else if (opt.boardWords && !opt.boardWords->count(word))
            out.push_back("word " + Quote(w.Word) + " is not a common English word");
        else if (maxRank > 0 && !opt.frequency->WithinRank(word, maxRank)) {
            // A rank of 0 or less is reported as missing from the frequency list, so the message
            // tells a rare word from an unknown one.
            const int32_t rank = opt.frequency->RankOf(word);
            out.push_back("word " + Quote(w.Word) + " is not among the " + std::to_string(maxRank) + " most frequent words" +
                          (area > 0 ? " of area " + std::to_string(area) : std::string()) + " (" +
                          (rank > 0 ? "rank " + std::to_string(rank) : "not in the frequency list") + ")");
        }
        if (opt.blocklist.Contains(word)) out.push_back("word " + Quote(w.Word) + " is on the blocklist");
        else if (opt.blocklist.OffBoards(word)) out.push_back("word " + Quote(w.Word) + " is kept off the boards");
    }
    if (level.LevelType() == LevelType::Grid)
        CheckGrid(level, opt, out);
    else if (int32_t(level.Words().size()) > opt.maxListWords)
        out.push_back("the list has " + std::to_string(level.Words().size()) + " words, more than " + std::to_string(opt.maxListWords));
    return out;
}

CheckReport LevelChecker::CheckAssets(const fs::path& assetRoot, const CheckOptions& opt) {
    CheckReport report;
    auto& out = report.problems;
    // Passed to the filesystem calls so that a failure gives a false or empty result instead of
    // throwing in the middle of the check.
    std::error_code ec;
    if (!fs::is_directory(assetRoot / "Stage", ec)) {
        out.push_back(assetRoot.string() + ": no Stage folder");
        return report;
    }
    // Must stand before the first resource is loaded, because the paths below are resolved against
    // the engine's root and not against assetRoot.
    RootScope scope(assetRoot);

    // These sets span several passes: ids covers task, daily and ladder levels, letterSets covers
    // task and daily levels, and boardWords collects every accepted level's words for the
    // comparison with the word list at the end.
    std::set<std::string> referenced, ids, letterSets, boardWords, colours;
    // Every level's board words by its letters (sorted, lower case), in play order.
    std::map<std::string, std::vector<std::pair<std::string, std::set<std::string>>>> boardsByLetters;
    std::set<std::string> expectedEntries;  // catalogue files and folders reached
    std::vector<std::pair<int32_t, int32_t>> coinRange;  // per area: min, max
    // Stops at the first missing number. With area_1, area_2 and area_4 only two areas are
    // checked, and area_4 turns up later among the entries outside the catalogue.
    for (int32_t a = 1; fs::is_directory(assetRoot / "Stage" / ("area_" + std::to_string(a)), ec); ++a) {
        ++report.areas;
        expectedEntries.insert("Stage/area_" + std::to_string(a));
        int32_t tasks = 0, grids = 0, lists = 0;
        // Starts as an inverted range, so the first task's coins replace both ends.
        std::pair<int32_t, int32_t> coins{INT32_MAX, INT32_MIN};
        for (int32_t t = 0; t < StageCache::MAX_TASKS; ++t) {
            const std::string path = StageCache::StagePath(a, t);
            auto file = Engine::Resources::Resolve(path);
            if (!file) break;
            ++tasks;
            // Recorded before the file is read, so an unreadable or damaged stage is not also
            // reported as lying outside the catalogue.
            expectedEntries.insert(fs::relative(*file, assetRoot, ec).generic_string());
            auto text = Engine::Resources::LoadText(path);
            if (!text) {
                out.push_back(path + ": cannot be read (the game ends the area's task list before it)");
                continue;
            }
            std::vector<std::string> stageProblems;
            auto stage = StageSetting::Parse(*text, &stageProblems);
            for (const auto& p : stageProblems) out.push_back(path + ": " + p);
            if (!stage) continue;
            const CategoryInfo& info = *stage->task;
            const int32_t n = int32_t(info.levelFiles.size());
            if (n < opt.minLevelsPerTask || n > opt.maxLevelsPerTask)
                out.push_back(path + ": " + std::to_string(n) + " levels, not " + std::to_string(opt.minLevelsPerTask) +
                              " to " + std::to_string(opt.maxLevelsPerTask));
            std::ostringstream colour;
            colour << info.color.r << ',' << info.color.g << ',' << info.color.b << ',' << info.color.a;
            if (!colours.insert(colour.str()).second) out.push_back(path + ": its colour is already used by another task");
            coins = {std::min(coins.first, info.coinsAwarded), std::max(coins.second, info.coinsAwarded)};

            for (const auto& levelPath : info.levelFiles) {
                // A repeated path is reported and skipped. Checking it again would count its
                // figures twice and report its id and letters as clashes with itself.
                if (!referenced.insert(levelPath).second) {
                    out.push_back(path + ": level file " + levelPath + " is listed a second time");
                    continue;
                }
                auto text = Engine::Resources::LoadText(levelPath);
                if (!text) {
                    out.push_back(path + ": level file " + levelPath + " is missing");
                    continue;
                }
                ++report.levels;
                LevelData level(*text, levelPath);
                if (level.IsRefused()) {
                    for (const auto& p : level.Problems()) out.push_back(levelPath + ": " + p);
                    continue;
                }
                for (const auto& p : CheckLevel(level, opt, a)) out.push_back(levelPath + ": " + p);
                CheckRampLevel(level, levelPath, opt, a, report);
                if (!level.Id().empty() && !ids.insert(level.Id()).second)
                    out.push_back(levelPath + ": level id " + Quote(level.Id()) + " is used by another level");
                if (!letterSets.insert(SortedLetters(level.Letters())).second)
                    out.push_back(levelPath + ": another level has the same letters " + Quote(SortedLetters(level.Letters())));
                // Kept for the ladder, which may use a wheel again but not with nearly the same
                // words.
                boardsByLetters[SortedLetters(Lower(level.Letters()))].push_back({levelPath, WordsOf(level)});
                (level.LevelType() == LevelType::Grid ? grids : lists)++;
                bool full = false;
                for (const auto& w : level.Words()) {
                    boardWords.insert(Lower(w.Word));
                    // Compares lengths only: a word as long as the wheel has letters counts as a
                    // full word.
                    full = full || w.Word.size() == level.Letters().size();
                }
                report.levelsWithFullWord += full ? 1 : 0;
            }
        }
        report.tasks += tasks;
        if (size_t(a) <= opt.longWordsPercentPerArea.size() && size_t(a) <= report.areaFigures.size()) {
            const LevelFigures& f = report.areaFigures[size_t(a - 1)];
            const int32_t want = opt.longWordsPercentPerArea[size_t(a - 1)];
            // Compares products, so no percentage is rounded before the test. With 40 words, 25 of
            // them short, and 40 percent wanted, 100 * 15 = 1500 is below 40 * 40 = 1600 and is
            // reported, as 37 % after whole-number division.
            if (f.words > 0 && 100 * (f.words - f.shortWords) < want * f.words)
                out.push_back("Stage/area_" + std::to_string(a) + ": " + std::to_string(100 * (f.words - f.shortWords) / f.words) +
                              " % of its board words have five or more letters, fewer than " + std::to_string(want) + " %");
        }
        report.gridLevels += grids;
        report.listLevels += lists;
        const std::string area = "Stage/area_" + std::to_string(a);
        if (tasks == 0) out.push_back(area + ": no task_0");
        if (tasks > 0 && (grids == 0 || lists == 0)) out.push_back(area + ": needs both grid and list levels");
        if (size_t(a) <= opt.tasksPerArea.size() && tasks != opt.tasksPerArea[size_t(a - 1)])
            out.push_back(area + ": " + std::to_string(tasks) + " tasks, not " + std::to_string(opt.tasksPerArea[size_t(a - 1)]));
        if (tasks > 0) {
            // Compares this area's smallest award with the largest of the area before. After an
            // area paying 10 to 20, a task paying 20 is reported and the lowest accepted award is
            // 21.
            if (!coinRange.empty() && coins.first <= coinRange.back().second)
                out.push_back(area + ": awards no more coins than the area before it");
            coinRange.push_back(coins);
        }
    }
    if (!opt.tasksPerArea.empty() && size_t(report.areas) != opt.tasksPerArea.size())
        out.push_back("Stage: " + std::to_string(report.areas) + " areas, not " + std::to_string(opt.tasksPerArea.size()));

    // The daily levels: the game opens them by the index of the day.
    std::vector<std::set<std::string>> dailyWords(size_t(std::max(opt.dailyLevels, 0)));
    if (!opt.dailyShapes.empty()) report.weekdayFigures.assign(7, LevelFigures{});
    for (int32_t i = 0; i < opt.dailyLevels; ++i) {
        const std::string path = DailyPuzzle::LevelPath(i);
        referenced.insert(path);
        auto text = Engine::Resources::LoadText(path);
        if (!text) {
            out.push_back(path + ": daily level missing");
            continue;
        }
        ++report.dailyLevels;
        LevelData level(*text, path);
        if (level.IsRefused()) {
            for (const auto& p : level.Problems()) out.push_back(path + ": " + p);
            continue;
        }
        for (const auto& p : CheckLevel(level, opt)) out.push_back(path + ": " + p);
        report.dailyFigures.Add(level, opt.frequency);
        // An id that does not fit its day is reported but not entered in ids, so it causes no
        // further clashes.
        if (level.Id() != DailyPuzzle::LevelId(i))
            out.push_back(path + ": level id " + Quote(level.Id()) + ", not " + Quote(DailyPuzzle::LevelId(i)));
        else if (!ids.insert(level.Id()).second)
            out.push_back(path + ": level id " + Quote(level.Id()) + " is used by another level");
        if (!letterSets.insert(SortedLetters(level.Letters())).second)
            out.push_back(path + ": another level has the same letters " + Quote(SortedLetters(level.Letters())));
        boardsByLetters[SortedLetters(Lower(level.Letters()))].push_back({path, WordsOf(level)});
        if (level.LevelType() != LevelType::Grid) out.push_back(path + ": a daily level is a grid");
        const int32_t weekday = DailyPuzzle::WeekdayOfLevel(i);
        // The remainder repeats the shapes when there are fewer than seven: with 5 shapes, weekday
        // 6 uses the one at index 1.
        const int32_t letters = opt.dailyShapes.empty() ? opt.dailyLetters : opt.dailyShapes[size_t(weekday) % opt.dailyShapes.size()].letters;
        if (int32_t(level.Letters().size()) != letters)
            out.push_back(path + ": " + std::to_string(level.Letters().size()) + " letters on the wheel, not " + std::to_string(letters));
        if (!opt.dailyShapes.empty()) {
            const LevelShape& shape = opt.dailyShapes[size_t(weekday) % opt.dailyShapes.size()];
            const int32_t words = int32_t(level.Words().size());
            if (words < shape.minWords || words > shape.maxWords)
                out.push_back(path + ": " + std::to_string(words) + " board words, not its weekday's " + std::to_string(shape.minWords) +
                              " to " + std::to_string(shape.maxWords));
            report.weekdayFigures[size_t(weekday)].Add(level, opt.frequency);
        }
        // A weekday without an entry gets 0, which means no limit of its own. The general limit in
        // CheckLevel still applies.
        const int32_t dayRank = size_t(weekday) < opt.dailyMaxRanks.size() ? opt.dailyMaxRanks[size_t(weekday)] : 0;
        // A set of squares, so a coin on a crossing that both words mark counts once. The indices
        // are positions along the word and are turned into board squares first.
        std::set<std::pair<int32_t, int32_t>> coinCells;
        for (const auto& w : level.Words()) {
            boardWords.insert(Lower(w.Word));
            dailyWords[size_t(i)].insert(Lower(w.Word));
            if (opt.frequency && dayRank > 0 && !opt.frequency->WithinRank(Lower(w.Word), dayRank))
                out.push_back(path + ": word " + Quote(w.Word) + " is not among the " + std::to_string(dayRank) +
                              " most frequent words of its weekday");
            if (w.CoinIndices)
                for (int32_t k : *w.CoinIndices) coinCells.insert({w.RowOf(k), w.ColOf(k)});
        }
        if (int32_t(coinCells.size()) < opt.minCoinCells || int32_t(coinCells.size()) > opt.maxCoinCells)
            out.push_back(path + ": " + std::to_string(coinCells.size()) + " coin cells, not " +
                          std::to_string(opt.minCoinCells) + " to " + std::to_string(opt.maxCoinCells));
    }
    // A board word comes back only after dailyNoRepeatDays days, round the cycle.
    const int32_t days = int32_t(dailyWords.size());
    for (int32_t i = 0; i < days && opt.dailyNoRepeatDays > 1; ++i)
        for (int32_t k = 1; k < opt.dailyNoRepeatDays && k < days; ++k) {
            // Wraps past the last day to the first. With 10 days, the day 3 after day 8 is (8 + 3)
            // % 10 = 1. Keeping k below the number of days stops a day from being compared with
            // itself.
            const int32_t j = (i + k) % days;
            for (const auto& w : dailyWords[size_t(i)])
                if (dailyWords[size_t(j)].count(w))
                    out.push_back(DailyPuzzle::LevelPath(j) + ": word " + Quote(w) + " was on " + DailyPuzzle::LevelPath(i) + " " +
                                  std::to_string(k) + (k == 1 ? " day" : " days") + " before");
        }
    // Monday the easiest, Sunday the hardest.
    for (size_t d = 1; d < report.weekdayFigures.size(); ++d) {
        const auto mean = [](const LevelFigures& f) {
            double sum = 0;
            for (double v : f.difficulty) sum += v;
            return f.difficulty.empty() ? 0.0 : sum / double(f.difficulty.size());
        };
        // A weekday without levels is not judged. As the day before, it counts with a mean of 0.
        if (!report.weekdayFigures[d].difficulty.empty() && mean(report.weekdayFigures[d]) <= mean(report.weekdayFigures[d - 1]))
            out.push_back("Levels/Daily: the mean difficulty of weekday " + std::to_string(d) + " is not above the day before's");
    }
    // Task levels may not take the daily levels' ids either.
    for (const auto& id : ids)
        if (DailyPuzzle::IndexOfLevelId(id) && !referenced.count(DailyPuzzle::LevelPath(*DailyPuzzle::IndexOfLevelId(id))))
            out.push_back("level id " + Quote(id) + " is a daily level's id");

    // The ladder: its levels follow the last task level, in small steps, without repeats close together.
    std::vector<std::set<std::string>> ladderWords;
    std::vector<std::string> ladderWheels;
    int32_t ladderCount = 0;
    if (opt.ladderLevels > 0) {
        referenced.insert(LadderFiles::INFO_PATH);
        const std::string infoFile = std::string(LadderFiles::INFO_PATH) + ".json";
        ladderCount = opt.ladderLevels;
        if (const auto info = ReadLadderInfo(out)) {
            // The file's count decides how many levels are walked, even when it differs from the
            // configuration. The configured number serves only when the file gives none.
            ladderCount = info->first;
            if (info->first != opt.ladderLevels)
                out.push_back(infoFile + ": count " + std::to_string(info->first) + ", not the configuration's " + std::to_string(opt.ladderLevels));
            if (opt.ladderCoins > 0 && info->second != opt.ladderCoins)
                out.push_back(infoFile + ": coinsAwarded " + std::to_string(info->second) + ", not the configuration's " +
                              std::to_string(opt.ladderCoins));
        }
        if (ladderCount < opt.ladderMinLevels)
            out.push_back(infoFile + ": " + std::to_string(ladderCount) + " ladder levels, fewer than " + std::to_string(opt.ladderMinLevels));
    }
    int32_t ladderGrids = 0, ladderLists = 0;
    for (int32_t i = 0; i < ladderCount; ++i) {
        const std::string path = LadderFiles::LevelPath(i);
        referenced.insert(path);
        // Both slots are added before anything can skip the level, so index j in these vectors is
        // always ladder level j. A missing or refused level leaves them empty.
        ladderWords.emplace_back();
        ladderWheels.emplace_back();
        auto text = Engine::Resources::LoadText(path);
        if (!text) {
            out.push_back(path + ": ladder level missing");
            continue;
        }
        ++report.ladderLevels;
        LevelData level(*text, path);
        if (level.IsRefused()) {
            for (const auto& p : level.Problems()) out.push_back(path + ": " + p);
            continue;
        }
        for (const auto& p : CheckLevel(level, opt)) out.push_back(path + ": " + p);
        if (level.Id() != LadderFiles::LevelId(i))
            out.push_back(path + ": level id " + Quote(level.Id()) + ", not " + Quote(LadderFiles::LevelId(i)));
        else if (!ids.insert(level.Id()).second)
            out.push_back(path + ": level id " + Quote(level.Id()) + " is used by another level");
        (level.LevelType() == LevelType::Grid ? ladderGrids : ladderLists)++;
        const int32_t letters = int32_t(level.Letters().size()), words = int32_t(level.Words().size());
        if (letters != opt.ladderShape.letters)
            out.push_back(path + ": " + std::to_string(letters) + " letters on the wheel, not the ladder's " + std::to_string(opt.ladderShape.letters));
        if (words < opt.ladderShape.minWords || words > opt.ladderShape.maxWords)
            out.push_back(path + ": " + std::to_string(words) + " board words, not the ladder's " + std::to_string(opt.ladderShape.minWords) +
                          " to " + std::to_string(opt.ladderShape.maxWords));
        for (const auto& w : level.Words()) {
            boardWords.insert(Lower(w.Word));
            ladderWords.back().insert(Lower(w.Word));
        }
        ladderWheels.back() = SortedLetters(Lower(level.Letters()));
        // Its letters may come back, not its puzzle.
        auto& sameLetters = boardsByLetters[ladderWheels.back()];
        // Runs before this level joins the list, or it would match itself. The list holds earlier
        // task, daily and ladder levels with the same letters.
        for (const auto& [other, words] : sameLetters)
            if (LadderFiles::SamePuzzle(ladderWords.back(), words))
                out.push_back(path + ": the puzzle of " + other + " again (its letters and three quarters or more of its words)");
        sameLetters.push_back({path, ladderWords.back()});
        // Its step from the level played before it: the ladder level before, or the last task level.
        const double d = Difficulty::OfLevel(level, opt.frequency);
        // Judged by the levels added so far and not by i, so if level 0 is missing the next
        // accepted one is still measured from the last task level.
        const bool first = report.ladderFigures.levels == 0;
        const std::vector<double>& played = first ? report.allFigures.difficulty : report.ladderFigures.difficulty;
        const bool hasBefore = !played.empty();
        // Copied before Add, because played refers to the live vector: after Add its last value
        // would be this level's own difficulty and the step would always be 0.
        const double before = hasBefore ? played.back() : 0.0;
        report.ladderFigures.Add(level, opt.frequency);
        // Segments follow the ladder index, so a missing level leaves its segment one short and
        // does not shift later levels into it.
        const size_t segment = size_t(i / CheckReport::LADDER_SEGMENT);
        if (report.ladderSegments.size() <= segment) report.ladderSegments.resize(segment + 1);
        report.ladderSegments[segment].Add(level, opt.frequency);
        if (!opt.ladderCurve.Empty()) {
            const double aim = opt.ladderCurve.At(i);
            report.ladderLargestDeviationPercent = std::max(report.ladderLargestDeviationPercent, 100.0 * std::abs(d - aim) / aim);
        }
        if (hasBefore) {
            const double bound = opt.step.Bound(before, d);
            report.ladderLargestStep = std::max(report.ladderLargestStep, std::abs(d - before) / bound);
            if (!opt.step.Allows(before, d))
                out.push_back(path + ": difficulty " + Fixed(d) + " after " + Fixed(before) + " on the " +
                              (first ? "last task level" : "level before it") + ", a step of more than " + Fixed(bound));
        }
        // Looks back as far as the larger of the two windows, and each test inside applies its own
        // limit. A window of 3 covers the 2 levels before this one. Keeping k at most i stops j
        // from going below 0.
        for (int32_t k = 1; k <= i && (k < opt.ladderNoRepeatLevels || k < opt.ladderWheelWindow); ++k) {
            const std::string ago = " " + std::to_string(k) + (k == 1 ? " level" : " levels") + " before";
            const size_t j = size_t(i - k);
            if (k < opt.ladderNoRepeatLevels)
                for (const auto& w : ladderWords.back())
                    if (ladderWords[j].count(w)) out.push_back(path + ": word " + Quote(w) + " was on " + LadderFiles::LevelId(int32_t(j)) + ago);
            // Reports wheels that differ in at most one letter. For a 7-letter wheel, 6 shared
            // letters give 6 + 1 >= 7 and are reported, while 5 are not. Empty wheels belong to
            // missing or refused levels and are passed over.
            if (k < opt.ladderWheelWindow && !ladderWheels[j].empty() && SharedLetters(ladderWheels.back(), ladderWheels[j]) + 1 >= ladderWheels.back().size())
                out.push_back(path + ": its wheel " + Quote(ladderWheels.back()) + " shares " +
                              std::to_string(SharedLetters(ladderWheels.back(), ladderWheels[j])) + " of its " +
                              std::to_string(ladderWheels.back().size()) + " letters with " + Quote(ladderWheels[j]) + " on " +
                              LadderFiles::LevelId(int32_t(j)) + ago);
        }
    }
    std::set<std::string> wheels(ladderWheels.begin(), ladderWheels.end());
    // The empty string stands for missing or refused levels and would otherwise count as a wheel.
    wheels.erase("");
    report.ladderWheels = wheels.size();
    if (report.ladderLevels > 0 && (ladderGrids == 0 || ladderLists == 0)) out.push_back("Levels/Ladder: needs both grid and list levels");

    // Files the game can never reach.
    for (const char* top : {"Stage", "Levels"}) {
        if (!fs::is_directory(assetRoot / top, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(assetRoot / top, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (ec) break;
            const std::string rel = fs::relative(it->path(), assetRoot, ec).generic_string();
            if (std::string(top) == "Stage") {
                if (expectedEntries.count(rel)) continue;
                out.push_back(rel + ": not part of the catalogue (areas and tasks are numbered without gaps)");
                // An unknown folder gets one message, without another for each thing inside it.
                if (it->is_directory(ec)) it.disable_recursion_pending();
            } else if (it->is_regular_file(ec)) {
                std::string resource = rel;
                // Resource paths are kept without their extension, so the 5 characters of ".json"
                // are cut: "Levels/Ladder/ladder_0003.json" becomes "Levels/Ladder/ladder_0003".
                // The full name is looked up too, for paths listed with the extension.
                if (it->path().extension() == ".json") resource = rel.substr(0, rel.size() - 5);
                if (!referenced.count(resource) && !referenced.count(rel))
                    out.push_back(rel + (rel.rfind("Levels/Daily/", 0) == 0    ? ": not one of the daily levels"
                                         : rel.rfind("Levels/Ladder/", 0) == 0 ? ": not one of the ladder levels ladder.json counts"
                                                                               : ": not listed by any stage asset"));
            }
        }
    }

    // The word list.
    std::ifstream in(assetRoot / "Words" / "words.txt", std::ios::binary);
    if (!in) {
        out.push_back("Words/words.txt: missing");
        return report;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    // Tested on the raw text, because getline returns the last line the same way with or without a
    // line feed.
    if (!text.empty() && text.back() != '\n') out.push_back("Words/words.txt: the last line has no line feed");
    std::set<std::string> listed;
    std::string prev, line;
    std::istringstream lines(text);
    int32_t lineNo = 0, reported = 0;
    // Shows at most 20 messages about single lines, so a list in the wrong format does not bury
    // the other problems.
    auto bad = [&](const std::string& what) {
        if (reported++ < 20) out.push_back("Words/words.txt line " + std::to_string(lineNo) + ": " + what);
    };
    while (std::getline(lines, line)) {
        ++lineNo;
        // The file is read in binary mode, so a carriage return stays part of the line. A rejected
        // line is not listed and does not become prev, so the next line is compared with the last
        // plain word.
        if (!ScowlLexicon::IsPlainWord(line)) { bad(Quote(line) + " is not a lower-case word a-z"); continue; }
        // Short words would count a stray tap or two as an extra word.
        if (int32_t(line.size()) < opt.minWordLength) bad(Quote(line) + " has fewer than " + std::to_string(opt.minWordLength) + " letters");
        // Compares byte by byte with the plain word before it, and an equal line is a repeat.
        // Since prev moves on even after a complaint, "b", "a", "c" reports only "a".
        if (!prev.empty() && line <= prev) bad(Quote(line) + " is out of order or repeated");
        if (opt.blocklist.Contains(line)) bad(Quote(line) + " is on the blocklist");
        // Words reported as short, out of order or blocked are still listed, so a board word among
        // them is not called missing as well.
        listed.insert(line);
        prev = line;
    }
    report.wordListSize = int32_t(listed.size());
    // Comes last because it needs the words of all three kinds of levels and the complete list.
    // Both sides are lower case, so a plain lookup is enough.
    for (const auto& w : boardWords)
        if (!listed.count(w)) out.push_back("Words/words.txt: board word " + Quote(w) + " is missing");
    return report;
}

}  // namespace Pelloran
