/*
 * Builds the daily puzzle's two popups, the one shown on completion and the month calendar. Each
 * builder makes an inactive root, adds its popup component and lets PopupPanel set the zoom, the
 * dim and the panel; it then fills the panel and stores the widgets in the popup's fields. The
 * date, count and day texts are created empty, and the calendar's marks are created hidden. Both
 * popups are returned still switched off.
 */
#include <string>

#include "content/UIFactory.h"
#include "content/popups/Popups.h"
#include "core/StringManager.h"

namespace Content {

using namespace Engine;
using Mivaro::StringManager;

namespace {
// A popup over a dim that zooms in with a slight overshoot; its panel is returned.
GameObject* PopupPanel(Quarnell::Popup* popup, Vector2 size) {
    popup->animDuration = 0.3f;
    popup->animType = Quarnell::Popup::AnimType::Zoom;
    // Time, value and the slopes in and out of each key: a steep start, a peak of 1.06 at 0.21 s
    // of the 0.3 s, then flat into exactly 1.
    popup->animCurve = AnimationCurve{Keyframe(0, 0, 0, 2.8f), Keyframe(0.7f, 1.06f, 0, 0), Keyframe(1, 1, 0, 0)};
    Transform* g = popup->transform();
    UI::Fill("Dim", g)->AddComponent<Image>()->color = Style::Palette::DIM;
    GameObject* panel = UI::Node("Panel", g, Place::Anchor(Anchor::CENTER).Size(size));
    UI::Panel(panel);
    // Only the panel is the animated container; the dim is its sibling and so keeps its full size
    // during the zoom.
    popup->animContainer = panel->rectTransform();
    return panel;
}
}  // namespace

Pelloran::DailyCompletePopup* BuildDailyCompletePopup(Transform* parent) {
    GameObject* g = UI::Fill("daily_complete", parent);
    g->SetActive(false);
    auto* popup = g->AddComponent<Pelloran::DailyCompletePopup>();
    // The component must be on the root first, since PopupPanel builds under the popup's own
    // transform.
    Transform* p = PopupPanel(popup, {860, 900})->transform();
    const Place top = Place::Anchor(Anchor::TOP);
    popup->dateText = UI::Label(UI::Node("Date", p, top.At({0, -90}).Size({780, 70})), "", Style::Type::BODY,
                                Style::Palette::SECONDARY);
    popup->titleText = UI::Label(UI::Node("Title", p, top.At({0, -200}).Size({800, 120})), "", Style::Type::HEADLINE);
    popup->streakText =
        UI::Label(UI::Node("Streak", p, top.At({0, -330}).Size({780, 110})), "", Style::Type::SCORE, Style::Palette::DAILY);
    popup->bestText = UI::Label(UI::Node("Best", p, top.At({0, -425}).Size({780, 70})), "", Style::Type::BODY,
                                Style::Palette::SECONDARY);
    // The coins earned: a coin and its count side by side.
    GameObject* row = UI::Node("Reward", p, top.At({0, -540}).Size({400, 120}));
    // In the 400 wide row the coin covers 20 to 120 and the count's box starts at 140, its text
    // aligned left so that it stays beside the coin however many digits it has.
    UI::Coin(UI::Node("Coin", row->transform(), Place::Anchor(Anchor::LEFT).At({70, 0}).Size({100, 100})), 8)
        ->raycastTarget = false;
    popup->rewardText = UI::Label(UI::Node("Coins", row->transform(), Place::Anchor(Anchor::LEFT).At({250, 0}).Size({220, 110})),
                                  "", Style::Type::SCORE, Style::Palette::INK, TextAnchor::MiddleLeft);
    // The row is stored as a whole, so coin and count can be shown or hidden together.
    popup->rewardRow = row;

    // Two buttons 340 wide at -190 and 190 leave 40 between them.
    LabelledButton calendar =
        UI::Button("CalendarButton", p, Place::Anchor(Anchor::BOTTOM).At({-190, 120}).Size({340, 140}),
                   TextKey{"ui_daily_calendar"}, ButtonLook{.fill = Style::Palette::DAILY});
    UI::ClickSound(calendar.button);
    popup->calendarButton = calendar.button;
    LabelledButton ok = UI::Button("DailyOkButton", p, Place::Anchor(Anchor::BOTTOM).At({190, 120}).Size({340, 140}),
                                   TextKey{"ui_ok"}, {.fill = Style::Palette::GO});
    UI::ClickSound(ok.button);
    popup->okButton = ok.button;
    return popup;
}

Pelloran::DailyCalendarPopup* BuildDailyCalendarPopup(Transform* parent) {
    GameObject* g = UI::Fill("daily_calendar", parent);
    g->SetActive(false);
    auto* popup = g->AddComponent<Pelloran::DailyCalendarPopup>();
    // The colours are handed over as fields; no day is coloured here.
    popup->solvedColor = Style::Palette::DAILY;
    popup->todayColor = Style::Palette::GOLD;
    popup->dayTextColor = Style::Palette::INK;
    popup->solvedTextColor = Style::Palette::WHITE;
    constexpr float CELL = 110, GRID_TOP = -250;
    Transform* p = PopupPanel(popup, {900, 1200})->transform();
    const Place top = Place::Anchor(Anchor::TOP);
    popup->monthText = UI::Label(UI::Node("Month", p, top.At({0, -95}).Size({800, 90})), "", Style::Type::POPUP_TITLE);
    // The days of the week, Sunday first.
    for (int c = 0; c < 7; ++c) {
        // Column 3 is the middle one, so the columns run from -330 to 330. The day cells below use
        // the same formula, which keeps each weekday over its column.
        const float x = (float(c) - 3.0f) * CELL;
        UI::Label(UI::Node("Weekday_" + std::to_string(c), p, top.At({x, -180}).Size({CELL, 60})),
                  TextKey{"ui_daily_weekday_" + std::to_string(c)}, Style::Type::SMALL, Style::Palette::SECONDARY);
    }
    for (int cell = 0; cell < Pelloran::DailyCalendarPopup::CELLS; ++cell) {
        // Cells run row by row: cell 15 is row 2, column 1, so it sits at x = -220 and y = -250 -
        // 220 = -470.
        const int r = cell / 7, c = cell % 7;
        GameObject* node = UI::Node("Day_" + std::to_string(cell), p,
                                    top.At({(float(c) - 3.0f) * CELL, GRID_TOP - float(r) * CELL}).Size({CELL, CELL}));
        GameObject* markObject = UI::Node("Mark", node->transform(), Place::Anchor(Anchor::CENTER).Size({92, 92}));
        auto* mark = markObject->AddComponent<Image>();
        mark->shape = Image::Shape::Circle;
        mark->outline.width = 8;
        mark->raycastTarget = false;
        // The day number is a sibling of the mark, so hiding the mark leaves the number alone.
        markObject->SetActive(false);
        // Mark and text are added once per cell in the same order, so one index finds both; an
        // entry skipped in either list would shift the rest.
        popup->dayMarks.emplace_back(mark);
        // Added after the mark, so the number is drawn on top of the circle.
        popup->dayTexts.emplace_back(UI::Label(UI::Fill("Number", node->transform()), "", Style::Type::BODY));
    }
    // Room for six rows: -250 - 660 - 20 = -930, while the sixth row's cells end at -855.
    popup->streakText = UI::Label(UI::Node("Streak", p, top.At({0, GRID_TOP - 6 * CELL - 20}).Size({820, 70})), "",
                                  Style::Type::BODY, Style::Palette::INK);
    LabelledButton close = UI::Button("CalendarCloseButton", p, Place::Anchor(Anchor::BOTTOM).At({0, 110}).Size({440, 140}),
                                      TextKey{"ui_close"}, {.fill = Style::Palette::GO});
    UI::ClickSound(close.button);
    popup->closeButton = close.button;
    return popup;
}

}  // namespace Content
