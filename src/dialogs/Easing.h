#pragma once

namespace Mivaro {

// Robert Penner's easing curves over t in [0, 1]. In every family Out(t) = 1 - In(1 - t), and
// InOut runs In over the first half and Out over the second.
struct Easing {
#define MIVARO_EASING_FAMILY(Family)  \
    struct Family {                   \
        static float In(float t);     \
        static float Out(float t);    \
        static float InOut(float t);  \
    };
    MIVARO_EASING_FAMILY(Quadratic)
    MIVARO_EASING_FAMILY(Cubic)
    MIVARO_EASING_FAMILY(Quartic)
    MIVARO_EASING_FAMILY(Sine)
    MIVARO_EASING_FAMILY(Circle)
    MIVARO_EASING_FAMILY(Exponential)
    MIVARO_EASING_FAMILY(Elastic)
    MIVARO_EASING_FAMILY(Back)
    MIVARO_EASING_FAMILY(Bounce)
#undef MIVARO_EASING_FAMILY
};

}  // namespace Mivaro
