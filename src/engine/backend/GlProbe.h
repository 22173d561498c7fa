#pragma once
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace Engine {

// Telling a hardware OpenGL from a software one (Mesa's llvmpipe, softpipe, swrast), which draws
// on the CPU, costs far more memory and threads than SDL's own software renderer and is slower.
struct GlProbe {
    // Before any GL renderer is made: "" when nothing says OpenGL would run in software, else the
    // reason. Cheap: environment overrides and, on X11, whether the server offers direct rendering.
    static std::string SoftwareBeforeCreation(SDL_Window* window);
    // After a GL renderer was made: its GL_RENDERER string ("" for a renderer that is not OpenGL).
    static std::string RendererString(SDL_Renderer* renderer);
    // Whether a GL_RENDERER string names a software rasterizer.
    static bool IsSoftwareRenderer(const std::string& glRenderer);
};

}  // namespace Engine
