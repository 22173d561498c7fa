#pragma once
#include "engine/Math.h"

// The look of the game in one place: the palette, the type sizes, the shared spacing and the
// reference canvas, in reference units (LOOK.md in code). Templates and components take their
// colours and sizes from here.
namespace Style {

// 0xRRGGBB as a colour, the same floats as Engine::Color::Hex gives.
constexpr Engine::Color Rgb(unsigned rgb, float alpha = 1) {
    return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f, alpha};
}

// Every screen is drawn for this portrait canvas and scaled to the window.
inline constexpr Engine::Vector2 REFERENCE_SIZE{1080, 1920};
// The window opens at half the reference.
inline constexpr Engine::Vector2 WINDOW_SIZE{540, 960};

namespace Palette {
// Background gradient, top to bottom.
inline constexpr Engine::Color SKY = Rgb(0x8FD3F4);
inline constexpr Engine::Color SEA = Rgb(0x2E86C1);
// The bars beside a canvas that does not fill the window: deep sea.
inline constexpr Engine::Color LETTERBOX = Rgb(0x1B4F72);
// White panels and popups.
inline constexpr Engine::Color PANEL{1, 1, 1, 0.96f};
inline constexpr Engine::Color WHITE = Engine::Color::White();
// White at 90 %: the subtitle over the sky, the coin balance's pill.
inline constexpr Engine::Color WHITE_SOFT{1, 1, 1, 0.9f};
// An empty board cell: white at 60 % over the sea.
inline constexpr Engine::Color CELL_EMPTY{1, 1, 1, 0.6f};
// The soft shadow under panels and cells.
inline constexpr Engine::Color SHADOW{0, 0, 0, 0.2f};
// The dim behind a popup.
inline constexpr Engine::Color DIM{0, 0, 0, 0.45f};
// Text on panels, and secondary text.
inline constexpr Engine::Color INK = Rgb(0x2C3E50);
inline constexpr Engine::Color SECONDARY = Rgb(0x7F8C8D);
// The first task colour; what task-tinted parts show before a task paints them.
inline constexpr Engine::Color TASK = Rgb(0xE67E22);
// The go-on colour of the level-complete button.
inline constexpr Engine::Color GO = Rgb(0x27AE60);
// Coins: gold with a darker rim.
inline constexpr Engine::Color GOLD = Rgb(0xF1C40F);
inline constexpr Engine::Color GOLD_RIM = Rgb(0xD4AC0D);
}  // namespace Palette

// Text sizes.
namespace Type {
inline constexpr float HERO = 110;         // the game's name on the home screen
inline constexpr float SCREEN_TITLE = 72;
inline constexpr float POPUP_TITLE = 64;
inline constexpr float HEADLINE = 56;      // the level-complete line
inline constexpr float BUTTON = 52;
inline constexpr float SUBTITLE = 48;
inline constexpr float BODY = 44;
inline constexpr float CAPTION = 40;       // the level caption in the top bar
inline constexpr float SMALL = 34;         // captions and price tags of the side buttons
inline constexpr float SCORE = 96;
inline constexpr float SYMBOL = 64;        // symbol buttons (back, hints)
inline constexpr float BACK_ARROW = 80;    // the back arrow of the top bar
inline constexpr float WHEEL_LETTER = 110;
inline constexpr float STRIP_LETTER = 72;
// Board letters: this share of the cell side.
inline constexpr float BOARD_LETTER_SHARE = 0.6f;
}  // namespace Type

// Shared sizes and spacing.
namespace Space {
inline constexpr float PANEL_RADIUS = 40;
inline constexpr float TOP_BAR_HEIGHT = 140;
inline constexpr float MARGIN = 40;
// The board's share of the canvas height, below the top bar.
inline constexpr float BOARD_SHARE = 0.45f;
inline constexpr float STRIP_HEIGHT = 120;
inline constexpr float WHEEL_DIAMETER = 760;
// The selection line's width.
inline constexpr float LINE_WIDTH = 28;
// The smallest touch target.
inline constexpr float TOUCH_TARGET = 120;
// A wheel letter's bubble before the wheel scales it.
inline constexpr float LETTER_BUBBLE = 170;
// A board cell's side before the board scales it, its corner radius and its coin marker.
inline constexpr float CELL_SIDE = 200;
inline constexpr float CELL_RADIUS = 28;
inline constexpr float COIN_MARKER = 76;
}  // namespace Space

}  // namespace Style
