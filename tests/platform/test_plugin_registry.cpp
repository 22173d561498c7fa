/*
 * Calls plug-in classes by name through the registry and checks their results, side effects and
 * failures. Call looks up a handle, invokes a static method on it and lets it go, after which the
 * tests ask OpenHandles() whether it was released. The desktop class acts through `os`, whose
 * opened pages and clipboard show what it did. The registry is static, so classes added or removed
 * are put back with RestoreDefaults.
 */
#include "platform/DesktopPlugin.h"
#include "support/PlatformTestEnv.h"

using Platform::PluginError;
using Platform::PluginRegistry;

class PluginRegistryTest : public PlatformTest {
protected:
    // The handle is a local, so it is destroyed when the result is returned and also when
    // FindClass or CallStatic throws. The checks that OpenHandles() is 0 rest on this.
    std::string Call(const std::string& cls, const std::string& method, const std::vector<std::string>& args = {}) {
        auto handle = PluginRegistry::FindClass(cls);
        return handle.CallStatic(method, args);
    }
};

TEST_F(PluginRegistryTest, DesktopPlatformUtilMethods) {
    // GotoReview opens the store link of the settings and raises an error without one, so the link
    // has to be there first.
    Platform::OsBridge::SetLinks({{"url_store", "https://wordisland.example.com/store"}});
    const std::string cls = Platform::DesktopPlugin::PLATFORM_UTIL;
    EXPECT_EQ(cls, "com.telquin.plugin.PlatformUtil");

    EXPECT_EQ(Call(cls, "GetWritablePath"), data.string());
    EXPECT_EQ(Call(cls, "GotoReview"), "");
    EXPECT_EQ(os->opened, std::vector<std::string>{"https://wordisland.example.com/store"});
    Call(cls, "ShareText", {"I rebuilt the island!"});
    Call(cls, "ShareImage", {"Look at this", "/tmp/shot.png"});
    // ShareText puts its argument on the clipboard as it is; ShareImage joins its text and its
    // path with a line break into one entry.
    EXPECT_EQ(os->clipboard, (std::vector<std::string>{"I rebuilt the island!", "Look at this\n/tmp/shot.png"}));
    EXPECT_EQ(PluginRegistry::OpenHandles(), 0);
}

TEST_F(PluginRegistryTest, FailuresRaiseToTheCallerAndReleaseTheHandle) {
    const std::string cls = Platform::DesktopPlugin::PLATFORM_UTIL;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string cls, method;
        std::vector<std::string> args;
        // A part of the error text that must appear, which proves that the call failed for the
        // expected reason and not for another one.
        const char* mentions;
    };
    const Case cases[] = {
        {"missing class", [] {}, "com.telquin.plugin.Missing", "GotoReview", {}, "no plug-in class"},
        {"class taken away", [&] { PluginRegistry::Unregister(cls); }, cls, "GetWritablePath", {}, "no plug-in class"},
        {"missing method", [] {}, cls, "OpenCamera", {}, "no method OpenCamera"},
        {"method names are exact", [] {}, cls, "getWritablePath", {}, "no method"},
        {"too few arguments", [] {}, cls, "ShareImage", {"text"}, "2 argument"},
        {"arguments where none are taken", [] {}, cls, "GotoReview", {"x"}, "0 argument"},
        {"no store page in the settings", [] {}, cls, "GotoReview", {}, "store page"},
        {"no clipboard", [&] { os->clipboardWorks = false; }, cls, "ShareText", {"hi"}, "clipboard"},
        {"no data directory", [&] { fs::remove_all(data); WriteText(data, "a file"); }, cls, "GetWritablePath", {},
         "writable directory"},
    };
    for (const auto& c : cases) {
        // An earlier case may have removed the class, stopped the clipboard or put a file where
        // the directory belongs, so these are restored before `arrange` spoils one of them again.
        PluginRegistry::RestoreDefaults();
        os->clipboardWorks = true;
        // This removes a plain file or an empty directory but throws on a directory with content,
        // so a new case must not leave files inside `data`.
        fs::remove(data);
        fs::create_directories(data);
        c.arrange();
        try {
            Call(c.cls, c.method, c.args);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const PluginError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << c.name << ": " << e.what();
        }
        // By now the exception has left Call, so this covers the release on the error path.
        EXPECT_EQ(PluginRegistry::OpenHandles(), 0) << c.name;
    }
}

TEST_F(PluginRegistryTest, RegisteredClassesAreFoundByName) {
    int calls = 0;
    Platform::PluginClass cls{"com.example.Echo",
                              {{"Echo", [&](const std::vector<std::string>& a) {
                                    ++calls;
                                    return a.empty() ? std::string() : a[0];
                                }},
                               {"Fail", [](const std::vector<std::string>&) -> std::string {
                                    throw PluginError("broken inside");
                                }}}};
    PluginRegistry::Register(cls);
    EXPECT_EQ(Call("com.example.Echo", "Echo", {"hello"}), "hello");
    EXPECT_EQ(calls, 1);
    // An error thrown inside the method body reaches the caller as a PluginError, and the handle
    // is released here too.
    EXPECT_THROW(Call("com.example.Echo", "Fail"), PluginError);
    EXPECT_EQ(PluginRegistry::OpenHandles(), 0);
    // The desktop's own class is still there beside it, and a reset leaves only that one.
    EXPECT_NO_THROW(PluginRegistry::FindClass(Platform::DesktopPlugin::PLATFORM_UTIL));
    PluginRegistry::RestoreDefaults();
    EXPECT_THROW(PluginRegistry::FindClass("com.example.Echo"), PluginError);
}
