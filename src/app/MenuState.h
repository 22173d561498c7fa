#pragma once
#include <nlohmann/json.hpp>

namespace App {

// What the menus show, for the `state` command: the task list (header and rows: name, state,
// tappable), the level list, the top bar (back button and captions, each with its text and
// whether it shows), the island's dim behind play, and the settings popup's switches and version
// line.
nlohmann::json DescribeMenus();

}  // namespace App
