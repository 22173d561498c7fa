#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"

namespace Mivaro {

// Keeps the music manager playing the piece for what is on screen: each frame it asks `choose`
// for a music name (a name under "BGM/", as ChangeBGM takes) and changes the piece when the
// answer changes. Without `choose` it plays the manager's default piece.
class SceneMusic : public Engine::Component {
public:
    std::function<std::string()> choose;

    // The name asked for last ("" before the first frame).
    const std::string& chosen() const { return _chosen; }

protected:
    void Start() override { Follow(); }
    void Update() override { Follow(); }

private:
    void Follow();
    std::string _chosen;
};

}  // namespace Mivaro
