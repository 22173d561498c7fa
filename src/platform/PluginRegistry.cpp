/*
 * Keeps plug-in classes by name and lets callers run their methods through counted handles. The
 * table fills itself with the desktop's classes on first access, so registrations add to those or
 * replace them.
 */
#include "platform/PluginRegistry.h"

#include "platform/DesktopPlugin.h"

namespace Platform {
namespace {

struct RegistryState {
    bool populated = false;
    std::map<std::string, std::shared_ptr<const PluginClass>> classes;
    int openHandles = 0;
};

RegistryState& State() {
    static RegistryState s;
    if (!s.populated) {
        s.populated = true;
        for (auto& cls : DesktopPlugin::Classes()) {
            // Copied first, because moving the class into the table would empty the name needed as
            // its key.
            auto name = cls.name;
            s.classes[name] = std::make_shared<const PluginClass>(std::move(cls));
        }
    }
    return s;
}

}  // namespace

// Sharing ownership keeps the class usable through this handle even after it is unregistered or
// replaced.
PluginClassHandle::PluginClassHandle(std::shared_ptr<const PluginClass> cls) : _class(std::move(cls)) {
    ++State().openHandles;
}

PluginClassHandle::~PluginClassHandle() { --State().openHandles; }

std::string PluginClassHandle::CallStatic(const std::string& method, const std::vector<std::string>& args) const {
    auto it = _class->methods.find(method);
    // An entry holding an empty function counts as missing, since calling it would throw a
    // different exception type.
    if (it == _class->methods.end() || !it->second)
        throw PluginError("the plug-in class " + _class->name + " has no method " + method);
    return it->second(args);
}

void PluginRegistry::Register(PluginClass cls) {
    auto name = cls.name;
    State().classes[name] = std::make_shared<const PluginClass>(std::move(cls));
}

void PluginRegistry::Unregister(const std::string& name) { State().classes.erase(name); }

void PluginRegistry::RestoreDefaults() {
    // The count of open handles is left alone, because handles given out earlier still lower it
    // when they go.
    auto& s = State();
    s.classes.clear();
    s.populated = false;
    State();
}

PluginClassHandle PluginRegistry::FindClass(const std::string& name) {
    auto& classes = State().classes;
    auto it = classes.find(name);
    if (it == classes.end()) throw PluginError("no plug-in class " + name);
    return PluginClassHandle(it->second);
}

int PluginRegistry::OpenHandles() { return State().openHandles; }

}  // namespace Platform
