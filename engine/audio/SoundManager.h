#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/MixerSnapshot.h"
#include "engine/audio/SoundGroup.h"
#include "engine/audio/SoundVoice.h"

namespace vb {

class Transform;

// The named sound groups the game plays (data/sounds/sounds.json: {"snapshots": [...], "groups": [...]}).
// Loaded on first use. Main thread only.
class SoundManager {
public:
    // Reads a sound bank, replacing every group and adding its snapshots to the mixer. False (with the
    // problem logged, naming file and field) when it cannot be read.
    static bool Load(const std::string& path);
    // Reads a sound bank as Load does, without loading it, and returns every problem, each naming the
    // file and field: what Load would log, a group without a name or clips, and a clip whose WAV file
    // under the bank's folder is missing or named outside it.
    static std::vector<std::string> Check(const std::string& path);
    // Adds or replaces a group (tests, tools).
    static void AddGroup(const SoundGroup& group);
    static const SoundGroup* FindGroup(const std::string& name);
    static std::vector<std::string> GroupNames();
    // Forgets every group (the next use loads the bank again).
    static void Clear();

    // Plays a variation of the group at volume x the group's volume, and the given pitch (a pitch of 0
    // or less: the group's own pitch range). Nothing when the group is unknown, has no playable clip,
    // or its voice limit is reached.
    static std::optional<SoundVoice> Play(const std::string& group, float volume = 1.0f, float pitch = 0.0f);
    // Plays as a 3D sound following the transform.
    static std::optional<SoundVoice> PlayAt(const std::string& group, Transform* at, float volume = 1.0f,
                                            float pitch = 0.0f);
    static bool IsPlaying(const std::string& group);
    static int PlayingCount(const std::string& group);
    // Stops every voice of the group at once.
    static void Stop(const std::string& group);
    // Fades every voice of the group to silence over the seconds, then stops them.
    static void FadeOut(const std::string& group, float seconds);
    static void StopAll();

    // Moves the mixer to a snapshot of the bank; false for an unknown name.
    static bool TransitionToSnapshot(const std::string& snapshot, float seconds);
};

}  // namespace vb
