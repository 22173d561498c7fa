#pragma once
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/DrawList.h"
#include "engine/ui/Canvas.h"

namespace Engine {

// Ties the UI to the frame loop: input to the event system, layout and the draw list. Canvas
// space is the reference resolution the game sets (y up, origin lower-left), scaled to fit the
// window and letter-boxed to the reference aspect with bars in the game's letter-box colour.
class UISystem {
public:
    // Sets the application's draw-list builder and runs the event system on its input.
    static void Install(Application& app);
    static void Uninstall();
    static bool Installed();

    // The game's canvas size and the colour of the bars around it; they stay set across installs.
    static void SetReferenceResolution(Vector2 size);
    static void SetLetterboxColor(Color color);
    static Vector2 ReferenceResolution();
    static Color LetterboxColor();
    // What the bars show instead of the flat colour: bands across the window, each a vertical
    // gradient between two heights of the reference canvas (from its top, in reference units),
    // the first reaching up to the window's top and the last down to its bottom. None: flat.
    struct BarBand {
        float top = 0, bottom = 0;
        Color topColor, bottomColor;
    };
    static void SetBarBands(std::vector<BarBand> bands);
    static const std::vector<BarBand>& BarBands();
    // Letter-boxing on (default) keeps the reference aspect; off lets the canvas scaler's match
    // decide and the canvas grow along the other axis.
    static void SetLetterbox(bool on);
    // A strip of `canvasUnits` (reference units) kept free below the game's canvas, for a banner:
    // the canvas is fitted above it, and canvases of the BottomInset area are laid out in it.
    static void SetBottomInset(float canvasUnits);
    static float BottomInset();

    // The window size in pixels (the backend's; the reference size halved without one).
    static Vector2 WindowSize();
    // Size of the canvas space (the reference resolution when letter-boxed).
    static Vector2 CanvasSize();
    // Window pixels per canvas unit.
    static float CanvasScale();
    // The part of the window the canvas covers, window pixels (top-left origin).
    static Rect ViewRect();
    // The canvas-space rect of each canvas area (the BottomInset strip lies below y = 0).
    static Rect AreaRect(CanvasArea area);
    static Vector2 WindowToCanvas(Vector2 windowPixel);
    static Vector2 CanvasToWindow(Vector2 canvasPoint);

    // Layout, then the draw list of every canvas in draw order (then the letter-box bars).
    static void BuildDrawList(DrawList& list);
    // The letter-box bars around the canvas and its bottom strip.
    static void DrawBars(DrawList& list, Color shade);
    // Canvases that draw separately, in draw order.
    static std::vector<Canvas*> SortedCanvases();
    // Graphics that can receive raycasts, in draw order (bottom first), with their clip in
    // canvas space.
    struct RaycastEntry {
        Graphic* graphic;
        bool clipped;
        Rect clip;
    };
    static std::vector<RaycastEntry> RaycastTargets();
    // Sizes each root canvas's rect to the canvas space.
    static void UpdateCanvasRects();

    // Loads a PNG texture by resource path once; id 0 (logged) when missing or unreadable. An SVG
    // is rasterised at its own size.
    static TextureInfo LoadTexture(const std::string& resourcePath);
    // An SVG rasterised to fit pixelWidth × pixelHeight, once per size (a PNG ignores the size).
    static TextureInfo LoadTexture(const std::string& resourcePath, int pixelWidth, int pixelHeight);
    // Whether the resource is an SVG, which is best drawn at the size it takes on the screen.
    static bool IsVectorTexture(const std::string& resourcePath);
    // Drops cached textures and glyphs (the backend changed).
    static void ResetCaches();
    // Bumped by ResetCaches; images reload their textures when it changes.
    static uint64_t TextureGeneration();
    // The backend of the current application, or nullptr.
    static Backend* CurrentBackend();
};

}  // namespace Engine
