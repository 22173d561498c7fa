#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/SoundId.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SceneSingleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace Quarnell {

enum class SoundType { SoundEffect = 0, Music = 1 };

// One sound the scene can play by id.
struct SoundInfo {
    std::string id;
    // Resource path of the clip ("Sound/word-correct"), loaded on first use when audioClip is empty.
    std::string clipPath;
    Engine::AudioClipPtr audioClip;
    SoundType type = SoundType::SoundEffect;
    bool playAndLoopOnStart = false;
    float clipVolume = 1;  // 0 to 1

    // Optional rising variants (a letter run on the wheel): a play less than variantWindow
    // seconds after the previous play of this id takes the next variant; a longer pause starts
    // again from the clip itself.
    std::vector<std::string> variantClipPaths;
    float variantWindow = 0;
};

struct PlayingSound {
    SoundInfo soundInfo;
    Engine::Ref<Engine::AudioSource> audioSource;  // on its own child object
};

// Plays the scene's sounds by id, each on a fresh child object, under the player's music and
// sound-effect switches.
class SoundManager : public Engine::Component {
public:
    // The scene's manager, or nullptr when the loaded scenes have none.
    static SoundManager* Instance();

    std::vector<SoundInfo> soundInfos;
    std::vector<PlayingSound> playingAudioSources;
    std::vector<PlayingSound> loopingAudioSources;

    bool IsMusicOn() const;
    bool IsSoundEffectsOn() const;

    void Play(Mivaro::SoundId id) { Play(Mivaro::SoundIdString(id), false, 0); }
    void Play(const std::string& id) { Play(id, false, 0); }
    // An id with no sound info is refused with a log line naming it.
    void Play(const std::string& id, bool loop, float playDelay);
    // Stops and removes every playing or looping sound with this id (or of this type).
    void Stop(const std::string& id);
    void Stop(SoundType type);
    // Writes the switch into the player's record and saves it; on starts the type's start-up
    // sounds, off stops every sound of the type. Setting the current value does nothing.
    void SetSoundTypeOnOff(SoundType type, bool isOn);

    // Holds and continues every music sound where it stands (while an ad covers the screen).
    void PauseMusic();
    void ResumeMusic();
    // Music sounds sounding now (not paused).
    int PlayingMusicCount() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    const SoundInfo* Find(const std::string& id) const;
    Engine::AudioClipPtr ClipFor(const SoundInfo& info);
    Engine::AudioClipPtr LoadClip(const std::string& path);
    template <class Match>
    void StopWhere(Match match);

    std::map<std::string, Engine::AudioClipPtr> _clips;  // by path; nullptr: missing (logged once)
    struct VariantStep {
        double lastPlay = -1e9;
        size_t step = 0;
    };
    std::map<std::string, VariantStep> _variantSteps;
    bool _musicPaused = false;
    using Singleton = Engine::SceneSingleton<SoundManager>;
};

}  // namespace Quarnell
