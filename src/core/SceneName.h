#pragma once

namespace Mivaro {

// The game's two scenes.
struct SceneName {
    // Menus, the word game and the island view of the current area.
    static constexpr const char* HOME = "Home";
    // One finished area, read-only.
    static constexpr const char* ISLAND = "Island";
};

}  // namespace Mivaro
