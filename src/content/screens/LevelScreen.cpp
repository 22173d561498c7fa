#include "content/screens/Screens.h"

namespace Content {

void BuildLevelScreen(Quarnell::Screen* screen) { BuildTitledScreen(screen, "ui_level_title"); }

}  // namespace Content
