#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Pelloran {

// Where the player stands on the ladder, the endless levels after the island: whether it is open
// (area 4 finished) and how many of its levels are solved, in order (the next one to play is
// `Solved()`). A step being saved names the first level it solves and the coin balance of the
// save that pays it: a later start finds both on disk, or the step did not happen.
class LadderProgress {
public:
    // A step in flight: the levels from `level` on are solved only if the save holding `balance`
    // landed.
    struct Step {
        int32_t level = 0;
        int32_t balance = 0;
        bool operator==(const Step&) const = default;
    };

    bool IsOpen() const { return _open; }
    void Open() { _open = true; }
    int32_t Solved() const { return _solved; }
    bool IsSolved(int32_t level) const { return level >= 0 && level < _solved; }
    // Level `level` solved: true when it was the next one on an open ladder (it pays), false for
    // one solved before.
    bool Solve(int32_t level);

    // The step in flight, as it stands in the file until its save is known to be on disk.
    const std::optional<Step>& Paying() const { return _paying; }
    // The same progress with the levels from `step.level` on in flight, their save holding
    // `step.balance`.
    LadderProgress InFlight(const Step& step) const;
    // Reads a step left in flight against the save file's coins: the save holding the step's
    // balance has the step's coins and its levels count; any other balance means that save never
    // landed, and the levels from the step's on are still to solve (the found words wait in the
    // level's progress). True when there was a step to settle.
    bool Settle(int32_t savedBalance);

    // The file's text ("open", "solved", and "paying" while a step is in flight), and back; nothing,
    // with `problem` set, when the text is not such a record.
    std::string ToJson() const;
    static constexpr size_t MAX_TEXT_SIZE = 64u * 1024u;
    static std::optional<LadderProgress> FromJson(std::string_view text, std::string* problem = nullptr);

    bool operator==(const LadderProgress&) const = default;

private:
    bool _open = false;
    int32_t _solved = 0;
    std::optional<Step> _paying;
};

}  // namespace Pelloran
