#pragma once
#include <span>

#include "core/PopupId.h"
#include "engine/Transform.h"
#include "screens/Popup.h"

namespace Content {

// One popup of the game: its id and the builder of its template (built inactive under the popup
// manager's object).
struct PopupDeclaration {
    Mivaro::PopupId id;
    Quarnell::Popup* (*build)(Engine::Transform* parent);
};

// Every popup the game can open, one row each in the order of Mivaro::PopupId: the Home scene
// registers exactly these with its popup manager.
std::span<const PopupDeclaration> DeclaredPopups();

}  // namespace Content
