#pragma once

namespace Engine {

// What the frame loop cannot see for itself. The loop runs a frame when input or a post arrives
// or a routine or delayed call is due, presents it when its draw list differs from the one on
// screen, and otherwise waits; whatever moves on its own (an animation, a scroll coasting) asks
// for the next frame here, every frame it moves. Main thread only.
class FrameRequest {
public:
    // Something will change in the next frame by itself: do not wait.
    static void Next();
    // The picture changed where the draw list does not show it (a texture's pixels, a window
    // exposed or resized): render and present again.
    static void Repaint();
    // Something counted on its own clock (not a routine or delayed call) is due in `seconds` of
    // real time: wait no longer than that. Asked for again after each frame, like Next.
    static void In(double seconds);

    // For the frame loop: whether either was asked for since the last call, clearing it.
    static bool TakeNext();
    static bool TakeRepaint();
    // The nearest time asked for with In since the last call (infinity: none), clearing it.
    static double TakeIn();
    static void Reset();
};

}  // namespace Engine
