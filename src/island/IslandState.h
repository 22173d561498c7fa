#pragma once
#include <nlohmann/json.hpp>

namespace Mivaro {

// The island as the game's state report shows it: the scene, the area shown, each task object
// (name, active, look "result" or "default", whether its finish plays), the clear effect and
// the rows of an open cleared-area list.
nlohmann::json DescribeIsland();

}  // namespace Mivaro
