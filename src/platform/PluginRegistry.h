#pragma once
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform {

// Raised when a plug-in class or method is missing, or a plug-in method fails.
class PluginError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A plug-in class: static methods by name, taking string arguments and answering a string
// ("" for methods without a result). A method reports failure by throwing.
struct PluginClass {
    using Method = std::function<std::string(const std::vector<std::string>& args)>;
    std::string name;
    std::map<std::string, Method> methods;
};

// A handle to a plug-in class, released when it goes out of scope (also when a call throws).
class PluginClassHandle {
public:
    explicit PluginClassHandle(std::shared_ptr<const PluginClass> cls);
    ~PluginClassHandle();
    PluginClassHandle(const PluginClassHandle&) = delete;
    PluginClassHandle& operator=(const PluginClassHandle&) = delete;

    // Calls a static method; PluginError when it is missing or fails.
    std::string CallStatic(const std::string& method, const std::vector<std::string>& args = {}) const;

private:
    std::shared_ptr<const PluginClass> _class;
};

// The plug-in classes by fully qualified name, as the phone's class loader would find them.
// Starts with the desktop's own plug-ins. Main thread only.
class PluginRegistry {
public:
    static void Register(PluginClass cls);
    static void Unregister(const std::string& name);
    // Back to the desktop's plug-ins only.
    static void RestoreDefaults();
    // A handle to the class; PluginError when there is none of that name.
    static PluginClassHandle FindClass(const std::string& name);
    // Handles not yet released.
    static int OpenHandles();
};

}  // namespace Platform
