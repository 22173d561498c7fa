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
// Deep sea: titles over the sky, and the bars beside a canvas that does not fill the window.
inline constexpr Engine::Color DEEP_SEA = Rgb(0x1B4F72);
inline constexpr Engine::Color LETTERBOX = DEEP_SEA;
// White panels and popups.
inline constexpr Engine::Color PANEL{1, 1, 1, 0.96f};
inline constexpr Engine::Color WHITE = Engine::Color::White();
// White at 90 %: the coin balance's pill and the side buttons' caption pills.
inline constexpr Engine::Color WHITE_SOFT{1, 1, 1, 0.9f};
// An empty board cell: white at 60 % over the sea.
inline constexpr Engine::Color CELL_EMPTY{1, 1, 1, 0.6f};
// A word's row in a popup's list (the extra words): sky at a quarter over the panel.
inline constexpr Engine::Color WORD_ROW = SKY.WithAlpha(0.25f);
// The soft shadow under panels and cells.
inline constexpr Engine::Color SHADOW{0, 0, 0, 0.2f};
// The dim behind a popup.
inline constexpr Engine::Color DIM{0, 0, 0, 0.45f};
// Text on panels, and secondary text.
inline constexpr Engine::Color INK = Rgb(0x2C3E50);
// Secondary text: the grey of LOOK.md darkened until it reads as body text on a panel.
inline constexpr Engine::Color SECONDARY = Rgb(0x627273);
// The first task colour; what task-tinted parts show before a task paints them.
inline constexpr Engine::Color TASK = Rgb(0xE67E22);
// A deeper tone of it, dark enough for text at any size: white labels on buttons and the count
// tag, the points on the level-complete panel.
inline constexpr Engine::Color TASK_DEEP = Rgb(0xC25100);
// The go-on colour of the level-complete button (deep enough for its white label).
inline constexpr Engine::Color GO = Rgb(0x1E8449);
// The daily puzzle: its level's colour and the solved days on the calendar (white text on it:
// 5.9:1).
inline constexpr Engine::Color DAILY = Rgb(0x8E44AD);
// The ladder after the island: its levels' colour, its button and its rung on the result.
inline constexpr Engine::Color LADDER = Rgb(0x117A65);
// The keyboard focus ring round the focused button of a popup or dialog (on white panels).
inline constexpr Engine::Color FOCUS = Rgb(0x2980B9);
// A word that is no word: the strip turns this while it shakes (with white letters on it).
inline constexpr Engine::Color WRONG = Rgb(0xB03A48);
// Coins: gold with a darker rim.
inline constexpr Engine::Color GOLD = Rgb(0xF1C40F);
inline constexpr Engine::Color GOLD_RIM = Rgb(0xD4AC0D);
// The darkest part of the island behind the game screen (forest shade): the worst case behind
// see-through fills.
inline constexpr Engine::Color ISLAND_DARKEST = Rgb(0x2F6E46);
}  // namespace Palette

// What the bars beside (or above and below) the canvas show: the island's sky and sea continued,
// at the heights of the areas' backgrounds (reference units from the canvas's top).
namespace Backdrop {
inline constexpr float HORIZON = 780;
inline constexpr float SEA_LINE = 22;  // the lighter line where the sea meets the sky
inline constexpr Engine::Color SKY_AT_HORIZON = Rgb(0xAEDFF7);
inline constexpr Engine::Color SEA_LINE_COLOR = Rgb(0x4A9ACF);
// The open sea below, deepening towards the bottom of the window.
inline constexpr Engine::Color SEA_DEEP = Rgb(0x21618C);
}  // namespace Backdrop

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
// The font size that gives board letters that height: a capital's ink is about 0.72 of the
// font size in IPA Gothic, so 0.86 of the cell side (the board tests measure the ink).
inline constexpr float BOARD_LETTER_FONT_SHARE = 0.86f;
// The smallest board letter a shipped level may show: large text (bold), so the fills behind
// found letters need 3:1.
inline constexpr float BOARD_LETTER_MIN = 52;
}  // namespace Type

// Shared sizes and spacing.
namespace Space {
inline constexpr float PANEL_RADIUS = 40;
inline constexpr float TOP_BAR_HEIGHT = 140;
inline constexpr float MARGIN = 40;
// The board's share of the canvas height, below the top bar.
inline constexpr float BOARD_SHARE = 0.45f;
inline constexpr float STRIP_HEIGHT = 120;
// A little under LOOK.md's 760, so the hint buttons, their captions and tags fit beside it.
inline constexpr float WHEEL_DIAMETER = 720;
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
// Gaps between the board and the selection strip, and between the top bar and the board.
inline constexpr float BOARD_GAP = 20;
// The keyboard focus ring's line.
inline constexpr float FOCUS_RING_WIDTH = 8;
}  // namespace Space

// Every text colour over what is behind it, named by where it shows. `behind` is what shows
// through a see-through background (its worst case); size and weight decide the contrast the
// text needs (Contrast.h). Text on task colours is made readable where the colour is applied
// (DeepenForWhiteText), since task colours are data.
struct TextPair {
    const char* name;
    Engine::Color text;
    Engine::Color background;
    Engine::Color behind;
    float size;
    bool bold;
};

namespace Pairs {
using namespace Palette;
inline constexpr TextPair TOP_BAR_CAPTION{"top bar caption on the sky", INK, SKY, SKY, Type::CAPTION, false};
inline constexpr TextPair SKY_TITLE{"screen title over the sky", DEEP_SEA, SKY, SKY, Type::SCREEN_TITLE, false};
inline constexpr TextPair SKY_SUBTITLE{"subtitle over the sky", DEEP_SEA, SKY, SKY, Type::SUBTITLE, false};
inline constexpr TextPair COIN_BALANCE{"coin balance on its pill", INK, WHITE_SOFT, SEA, Type::BODY, false};
inline constexpr TextPair SIDE_CAPTION{"side button caption on its pill", INK, WHITE_SOFT, ISLAND_DARKEST, Type::SMALL, false};
inline constexpr TextPair PRICE_TAG{"hint price on gold", INK, GOLD, GOLD, Type::SMALL, false};
inline constexpr TextPair COUNT_TAG{"extra-word count on its tag", WHITE, TASK_DEEP, TASK_DEEP, Type::SMALL, false};
inline constexpr TextPair SYMBOL_BUTTON{"symbol on a white button", INK, WHITE, WHITE, Type::SYMBOL, false};
inline constexpr TextPair BUTTON{"button label on the default fill", WHITE, TASK_DEEP, TASK_DEEP, Type::BUTTON, false};
inline constexpr TextPair GO_BUTTON{"label on the go-on button", WHITE, GO, GO, Type::BUTTON, false};
inline constexpr TextPair SECONDARY_BUTTON{"label on a secondary button", WHITE, SECONDARY, SECONDARY, Type::BUTTON, false};
inline constexpr TextPair PANEL_TEXT{"ink on a panel", INK, PANEL, Engine::Color::Black(), Type::BODY, false};
inline constexpr TextPair SCORE{"points on the level-complete panel", TASK_DEEP, PANEL, Engine::Color::Black(), Type::SCORE, false};
inline constexpr TextPair PANEL_SECONDARY{"secondary text on a panel", SECONDARY, PANEL, Engine::Color::Black(), Type::BODY, false};
inline constexpr TextPair WHEEL_LETTER{"wheel letter on the disc", INK, PANEL, ISLAND_DARKEST, Type::WHEEL_LETTER, true};
inline constexpr TextPair HINTED_LETTER{"hinted letter on an empty cell", INK, CELL_EMPTY, ISLAND_DARKEST, Type::BOARD_LETTER_MIN, true};
inline constexpr TextPair DAILY_BUTTON{"label on the daily puzzle's button", WHITE, DAILY, DAILY, Type::BUTTON, false};
inline constexpr TextPair DAILY_STREAK{"daily streak on a panel", DAILY, PANEL, Engine::Color::Black(), Type::SCORE, false};
inline constexpr TextPair LADDER_BUTTON{"label on the ladder's button", WHITE, LADDER, LADDER, Type::BUTTON, false};
inline constexpr TextPair LADDER_RUNG{"ladder rung on a panel", LADDER, PANEL, Engine::Color::Black(), Type::SCORE, false};
inline constexpr TextPair CALENDAR_SOLVED_DAY{"solved day on the calendar", WHITE, DAILY, DAILY, Type::BODY, false};
// The row lies on a panel, itself white at 96 % over the dim: at worst that panel over black.
inline constexpr TextPair WORD_ROW_TEXT{"word on its row in a popup", INK, WORD_ROW, Engine::Color(0.96f, 0.96f, 0.96f, 1), Type::BODY, false};
inline constexpr TextPair CONNECTING{"connecting line on its ink panel", WHITE, Engine::Color(INK.r, INK.g, INK.b, 0.9f), Engine::Color::Black(), Type::BODY, false};

inline constexpr TextPair WRONG_WORD{"strip letters on the wrong-word pill", WHITE, WRONG, WRONG, Type::STRIP_LETTER, true};

inline constexpr TextPair ALL[] = {TOP_BAR_CAPTION, SKY_TITLE, SKY_SUBTITLE, COIN_BALANCE, SIDE_CAPTION, PRICE_TAG, COUNT_TAG,
                                   SYMBOL_BUTTON, BUTTON, GO_BUTTON, SECONDARY_BUTTON, PANEL_TEXT,
                                   SCORE, PANEL_SECONDARY, WHEEL_LETTER, HINTED_LETTER, WORD_ROW_TEXT, CONNECTING,
                                   DAILY_BUTTON, DAILY_STREAK, LADDER_BUTTON, LADDER_RUNG, CALENDAR_SOLVED_DAY, WRONG_WORD};
}  // namespace Pairs

}  // namespace Style
