#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/CategoryInfo.h"

namespace Pelloran {

// A stage asset: one task of an area, stored at "Stage/area_{a}/task_{t}" as a JSON object
// {"color": [r, g, b, a], "coinsAwarded": n, "levelFiles": ["Levels/...", ...]}.
struct StageSetting {
    std::shared_ptr<CategoryInfo> task;

    // Reads an asset's text. Nothing when it breaks a rule; the rules broken go to `problems`:
    // malformed JSON, a colour that is not four numbers in 0..1, a negative or non-integer coin
    // award, no level files, or a level file path that is not a safe resource path.
    static std::optional<StageSetting> Parse(const std::string& text, std::vector<std::string>* problems = nullptr);
    // Loads the asset at a resource path through Engine::Resources. Nothing when it is missing;
    // a broken asset is logged and refused too.
    static std::optional<StageSetting> Load(const std::string& resourcePath);
};

}  // namespace Pelloran
