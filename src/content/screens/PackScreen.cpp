#include "content/screens/Screens.h"

namespace Content {

void BuildPackScreen(Quarnell::Screen* screen) { BuildTitledScreen(screen, "ui_pack_title"); }

}  // namespace Content
