/*
 * Judges from environment variables, the X server and the GL renderer string whether OpenGL would
 * run on the CPU. SoftwareBeforeCreation returns the first sign found before a renderer exists;
 * RendererString and IsSoftwareRenderer judge the one actually made. A check that cannot be
 * carried out counts as no sign, so an empty result does not prove hardware rendering.
 */
#include "engine/backend/GlProbe.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace Engine {

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Unset, empty, "0", "false" and "no" in any letter case mean off; other values, such as "1", mean
// on.
bool Set(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return false;
    std::string s = Lower(v);
    return s != "0" && s != "false" && s != "no";
}

// On X11, Mesa renders on the GPU through the server's DRI3 or DRI2; without both it falls back
// to llvmpipe (Xvfb, a VESA or framebuffer driver). NVIDIA's own driver offers neither but has
// its device node. libX11 is already loaded by SDL, so it is looked up rather than linked.
bool X11WithoutDirectRendering(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads this version to know which struct layout the caller was built with, so it must be
    // set before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidiactl", ec)) return false;
    // RTLD_NOLOAD yields a handle only if the library is already loaded, but still takes a
    // reference, which dlclose gives back.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return false;
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    auto query = reinterpret_cast<QueryExtension>(dlsym(x11, "XQueryExtension"));
    bool without = false;
    if (query) {
        int op = 0, ev = 0, err = 0;
        Display* d = info.info.x11.display;
        without = !query(d, "DRI3", &op, &ev, &err) && !query(d, "DRI2", &op, &ev, &err);
    }
    dlclose(x11);
    return without;
}

}  // namespace

std::string GlProbe::SoftwareBeforeCreation(SDL_Window* window) {
    if (Set("LIBGL_ALWAYS_SOFTWARE")) return "LIBGL_ALWAYS_SOFTWARE is set";
    if (const char* g = std::getenv("GALLIUM_DRIVER")) {
        std::string d = Lower(g);
        if (d == "llvmpipe" || d == "softpipe" || d == "swr") return "GALLIUM_DRIVER is " + d;
    }
    if (X11WithoutDirectRendering(window)) return "the X server offers no direct rendering (no DRI3 or DRI2)";
    return {};
}

std::string GlProbe::RendererString(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return {};
    std::string name = info.name ? info.name : "";
    // The prefix also admits SDL's "opengles2" renderer.
    if (name.rfind("opengl", 0) != 0) return {};
    // glGetString is only defined while a context is current.
    if (!SDL_GL_GetCurrentContext()) return {};
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return {};
    constexpr unsigned int GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER
    const unsigned char* s = getString(GL_RENDERER_NAME);
    return s ? reinterpret_cast<const char*>(s) : "";
}

bool GlProbe::IsSoftwareRenderer(const std::string& glRenderer) {
    std::string s = Lower(glRenderer);
    // These must be lower case, because they are searched for in the lowered string.
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
        if (s.find(soft) != std::string::npos) return true;
    return false;
}

}  // namespace Engine
