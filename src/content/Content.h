#pragma once

namespace Content {

// Registers the scenes "Home" and "Island" and every "Prefab/..." template.
void RegisterAll();

}  // namespace Content
