#pragma once
#include "engine/Component.h"

namespace Mivaro {

// Sets the UI's drag threshold from the display's density before the first frame: a finger must
// move a quarter of a centimetre before a touch counts as a drag.
class DragThreshold : public Engine::Component {
public:
    // Pixels for a density; 1 when the density is unknown (0) or tiny.
    static int PixelsFor(float dpi);

protected:
    void Start() override;
};

}  // namespace Mivaro
