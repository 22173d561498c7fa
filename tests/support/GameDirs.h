#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/UserData.h"
#include "platform/OsBridge.h"
#include "support/TempDir.h"

namespace Support {

// The directories a game test runs in: a fresh writable directory (`data/`, where the save file
// goes) and an asset root, either a scratch one (`assets/`, filled by the test) or the shipped
// assets. Both are set while this lives and the player record is read afresh; at the end the
// record is read again and the previous directories come back.
class GameDirs {
public:
    enum class Assets { Scratch, Shipped };

    explicit GameDirs(const std::string& prefix = "wi", Assets assets = Assets::Scratch)
        : _dir(prefix),
          _previousData(Platform::OsBridge::WritablePath()),
          _assetRoot(assets == Assets::Shipped ? ShippedAssets() : _dir / "assets") {
        std::filesystem::create_directories(data());
        std::filesystem::create_directories(_dir / "assets");
        Platform::OsBridge::SetWritablePath(data());
        Mivaro::UserData::Reload();
    }
    ~GameDirs() {
        Mivaro::UserData::Reload();
        Platform::OsBridge::SetWritablePath(_previousData);
    }
    GameDirs(const GameDirs&) = delete;
    GameDirs& operator=(const GameDirs&) = delete;

    const std::filesystem::path& root() const { return _dir.path(); }
    std::filesystem::path data() const { return _dir / "data"; }
    std::filesystem::path assets() const { return _dir / "assets"; }
    std::filesystem::path SaveFile() const { return data() / Mivaro::UserData::FILE_NAME; }
    // Writes a file under the scratch asset root and returns its full path.
    std::filesystem::path WriteAsset(const std::filesystem::path& relative, std::string_view bytes) const {
        return _dir.Write(std::filesystem::path("assets") / relative, bytes);
    }
    std::filesystem::path WriteAsset(const std::filesystem::path& relative, const std::vector<uint8_t>& bytes) const {
        return _dir.Write(std::filesystem::path("assets") / relative, bytes);
    }

private:
    TempDir _dir;
    std::filesystem::path _previousData;
    ScopedAssetRoot _assetRoot;
};

// The player's place on the island: area, task and stage (level) index.
inline void SetPosition(int area, int task, int stage) {
    auto& s = Mivaro::UserData::Instance().stage;
    s.current_area_id = area;
    s.current_task = task;
    s.current_stage_index = stage;
}
// The player's coins set to `coins`, as spending and earning would leave them.
inline void SetCoins(int coins) {
    auto& currency = Mivaro::UserData::Instance().currency;
    currency.ConsumeVirtualCurrency(currency.virtual_currency);
    currency.AddVirtualCurrency(coins);
}

}  // namespace Support
