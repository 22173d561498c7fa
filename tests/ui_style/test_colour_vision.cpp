// The palette under the common colour-vision deficiencies (protanopia, deuteranopia, tritanopia,
// simulated at full severity): the task colours stay apart from the fills they are told from in
// play and from the tasks beside them in the list. Where colour alone cannot tell two states
// apart (a wrong word's red against a red task), the state has a shape or text of its own
// (tested where it is drawn).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ui_style/ColourVision.h"
#include "ui_style/Contrast.h"
#include "ui_style/Style.h"

using Engine::Color;
using Style::ColourVision;

namespace {

constexpr ColourVision VISIONS[] = {ColourVision::Typical, ColourVision::Protanopia, ColourVision::Deuteranopia,
                                    ColourVision::Tritanopia};
const char* VisionName(ColourVision v) {
    switch (v) {
        case ColourVision::Typical: return "typical";
        case ColourVision::Protanopia: return "protanopia";
        case ColourVision::Deuteranopia: return "deuteranopia";
        case ColourVision::Tritanopia: return "tritanopia";
    }
    return "";
}

// How far apart two colours look to someone with `v`.
float Apart(ColourVision v, Color a, Color b) { return Style::ColourDifference(Style::SeenWith(v, a), Style::SeenWith(v, b)); }

// At a glance, two fills of a state are told apart; two neighbouring rows, a little less (each
// row has its name and state icon too).
constexpr float STATE_APART = 20;
constexpr float NEIGHBOURS_APART = 10;

// Each area's task colours in the order the task list shows them.
std::map<int, std::vector<Color>> TaskColoursByArea() {
    std::map<int, std::vector<Color>> out;
    const std::filesystem::path stages = std::filesystem::path(WI_SOURCE_DIR) / "assets" / "Stage";
    for (const auto& area : std::filesystem::directory_iterator(stages)) {
        const int a = std::stoi(area.path().filename().string().substr(5));  // area_N
        std::map<int, Color> tasks;
        for (const auto& task : std::filesystem::directory_iterator(area.path())) {
            const std::string name = task.path().stem().string();  // task_N
            std::ifstream in(task.path());
            const nlohmann::json doc = nlohmann::json::parse(in);
            const auto& c = doc.at("color");
            tasks[std::stoi(name.substr(5))] = Color(c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>(), 1);
        }
        for (const auto& [i, c] : tasks) out[a].push_back(c);
    }
    return out;
}

std::string HexOf(Color c) {
    char s[8];
    std::snprintf(s, sizeof s, "#%02X%02X%02X", int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f));
    return s;
}

TEST(ColourVisionTest, TheSimulationKeepsGreysAndConfusesWhatEachDeficiencyConfuses) {
    for (ColourVision v : VISIONS)
        for (float g : {0.0f, 0.25f, 0.5f, 1.0f}) {
            const Color seen = Style::SeenWith(v, {g, g, g, 1});
            EXPECT_NEAR(seen.r, g, 0.01f) << VisionName(v);
            EXPECT_NEAR(seen.g, g, 0.01f) << VisionName(v);
            EXPECT_NEAR(seen.b, g, 0.01f) << VisionName(v);
        }
    // A red and a green of the same lightness: far apart to typical vision, close to the two
    // red-green deficiencies, still apart to tritanopia.
    const Color red = Style::Rgb(0xC0392B), green = Style::Rgb(0x27AE60);
    const Color blue = Style::Rgb(0x2980B9), teal = Style::Rgb(0x16A085);
    EXPECT_GT(Apart(ColourVision::Typical, red, green), 60);
    EXPECT_LT(Apart(ColourVision::Deuteranopia, red, green), Apart(ColourVision::Typical, red, green) / 2);
    EXPECT_LT(Apart(ColourVision::Protanopia, red, green), Apart(ColourVision::Typical, red, green) / 2);
    EXPECT_GT(Apart(ColourVision::Tritanopia, red, green), 40);
    // Blue against teal: closer to tritanopia than to typical vision.
    EXPECT_LT(Apart(ColourVision::Tritanopia, blue, teal), Apart(ColourVision::Typical, blue, teal));
}

TEST(ColourVisionTest, EveryTaskFillStandsApartFromWhatItIsToldFromInPlay) {
    // Found cells and selected letters against empty cells and the white bubbles and disc.
    const Color empty = Style::Over(Style::Palette::CELL_EMPTY, Style::Palette::SEA);
    const Color white = Style::Palette::WHITE;
    int checked = 0;
    for (const auto& [area, colours] : TaskColoursByArea())
        for (const Color& task : colours) {
            const Color fill = Style::LetterFill(task);
            for (ColourVision v : VISIONS) {
                EXPECT_GE(Apart(v, fill, empty), STATE_APART) << HexOf(task) << " of area " << area << ", " << VisionName(v);
                EXPECT_GE(Apart(v, fill, white), STATE_APART) << HexOf(task) << " of area " << area << ", " << VisionName(v);
                ++checked;
            }
        }
    EXPECT_GT(checked, 0);
}

TEST(ColourVisionTest, NeighbouringTasksInTheListStayApart) {
    for (const auto& [area, colours] : TaskColoursByArea())
        for (size_t i = 0; i + 1 < colours.size(); ++i)
            for (ColourVision v : VISIONS)
                EXPECT_GE(Apart(v, colours[i], colours[i + 1]), NEIGHBOURS_APART)
                    << "area " << area << ": task " << i << " " << HexOf(colours[i]) << " and " << HexOf(colours[i + 1])
                    << ", " << VisionName(v);
}

TEST(ColourVisionTest, TheOtherStateColoursStandApartFromWhatIsBehindThem) {
    struct Case {
        const char* what;
        Color state, behind;
    };
    const Case cases[] = {
        {"the focus ring on a panel", Style::Palette::FOCUS, Style::Palette::WHITE},
        {"a switch on against off", Style::Palette::GO, Style::Rgb(0xBDC3C7)},
        {"a solved day on the calendar", Style::Palette::DAILY, Style::Palette::WHITE},
        {"the wrong-word pill over the sea", Style::Palette::WRONG, Style::Palette::SEA},
        {"a coin on a panel", Style::Palette::GOLD, Style::Palette::WHITE},
    };
    for (const Case& c : cases)
        for (ColourVision v : VISIONS) EXPECT_GE(Apart(v, c.state, c.behind), STATE_APART) << c.what << ", " << VisionName(v);
}

}  // namespace
