/*
 * Gathers resource paths in one place, as constants for prefabs and functions for paths that
 * depend on a language or a music name.
 */
#pragma once
#include <string>
#include <string_view>

namespace Mivaro {

// Resource paths of master data, music and templates.
class ResourcePath {
public:
    static constexpr const char* PREFAB_ROOT_CANVAS = "Prefab/RootCanvas";
    static constexpr const char* PREFAB_MESSAGE_BOX_OK = "Prefab/MessageBoxOk";
    static constexpr const char* PREFAB_MESSAGE_BOX_OK_CANCEL = "Prefab/MessageBoxOkCancel";
    static constexpr const char* PREFAB_SCENE_TRANSITION = "Prefab/SceneTransition";
    static constexpr const char* PREFAB_WEBVIEW = "Prefab/WebView";
    static constexpr const char* PREFAB_BLOCKER = "Prefab/Blocker";
    static constexpr const char* PREFAB_GLOBAL_UI = "Prefab/GlobalUI";

    // An unsupported prefix still gives a usable path: "en" becomes "Master/string_ja".
    static std::string StringMaster(std::string_view languagePrefix);
    // The name is appended unchanged, without checking that such a resource exists.
    static std::string BgmPath(std::string_view bgmName);
};

}  // namespace Mivaro
