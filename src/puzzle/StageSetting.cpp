/*
 * Turns a stage asset's JSON text into a CategoryInfo with its colour, coin award and level file
 * paths. Load fetches the text and passes it to Parse, which checks the three fields independently
 * and gathers the broken rules, so one run names them together; Load then logs them with the
 * asset's path.
 */
#include "puzzle/StageSetting.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "puzzle/LevelJson.h"
#include "engine/JsonReader.h"

namespace Pelloran {

std::optional<StageSetting> StageSetting::Parse(const std::string& text, std::vector<std::string>* problems) {
    std::vector<std::string> out;
    // The way out for a refused asset: findings are appended, so entries the caller already has in
    // problems stay.
    auto finish = [&]() -> std::optional<StageSetting> {
        if (problems) problems->insert(problems->end(), out.begin(), out.end());
        return std::nullopt;
    };
    std::string error;
    nlohmann::json doc = Engine::ParseJson(text, Engine::ASSET_JSON_LIMITS, &error);
    if (doc.is_discarded()) { out.push_back(error == "not valid JSON" ? "malformed JSON" : error); return finish(); }
    if (!doc.is_object()) { out.push_back("the stage asset is not a JSON object"); return finish(); }

    auto info = std::make_shared<CategoryInfo>();
    auto color = doc.find("color");
    if (color == doc.end() || !color->is_array() || color->size() != 4) {
        out.push_back("\"color\" is not an array of four numbers");
    } else {
        float c[4];
        for (size_t i = 0; i < 4; ++i) {
            const auto& v = (*color)[i];
            // A non-number becomes -1, which fails the same range test as a number outside 0..1.
            double d = v.is_number() ? v.get<double>() : -1.0;
            if (!std::isfinite(d) || d < 0.0 || d > 1.0) {
                out.push_back("\"color\" component " + std::to_string(i) + " is not a number in 0..1");
                // 1.0 only lets the loop go on to the next component; the entry in out already
                // refuses the asset.
                d = 1.0;
            }
            c[i] = float(d);
        }
        info->color = Engine::Color(c[0], c[1], c[2], c[3]);
    }

    auto coins = doc.find("coinsAwarded");
    // The upper bound is tested on the 64-bit value in its stored signedness: 3000000000 is held
    // as unsigned and exceeds INT32_MAX (2147483647), so it is refused. 5.0 is refused too, being
    // a float.
    if (coins == doc.end() || !coins->is_number_integer() || LevelJson::ToInt(*coins) < 0 ||
        (coins->is_number_unsigned() ? coins->get<uint64_t>() > uint64_t(INT32_MAX) : coins->get<int64_t>() > INT32_MAX))
        out.push_back("\"coinsAwarded\" is not a whole number of at least 0");
    else
        info->coinsAwarded = LevelJson::ToInt(*coins);

    auto files = doc.find("levelFiles");
    if (files == doc.end() || !files->is_array()) {
        out.push_back("\"levelFiles\" is not an array");
    } else {
        if (files->empty()) out.push_back("\"levelFiles\" is empty");
        for (const auto& f : *files) {
            if (!f.is_string() || !Engine::Resources::IsSafePath(f.get<std::string>())) {
                out.push_back("level file " + f.dump() + " is not a resource path inside the asset root");
                continue;
            }
            info->levelFiles.push_back(f.get<std::string>());
        }
    }
    // One broken rule refuses the whole asset, so a returned StageSetting never has a partly
    // filled task.
    if (!out.empty()) return finish();
    return StageSetting{std::move(info)};
}

std::optional<StageSetting> StageSetting::Load(const std::string& resourcePath) {
    auto text = Engine::Resources::LoadText(resourcePath);
    if (!text) return std::nullopt;
    std::vector<std::string> problems;
    auto stage = Parse(*text, &problems);
    for (const auto& p : problems) Engine::Log::Error("stage asset " + resourcePath + " refused: " + p);
    return stage;
}

}  // namespace Pelloran
