/*
 * Resolves a group name to a randomly varied mixer voice and remembers its id under that name, so
 * that later calls can count, stop or fade the group. Groups, voice ids and the random stream sit
 * in one shared state, and the bank is read on the first call that needs it. Id lists are pruned
 * when they are read, not when a voice ends, so they may hold ended voices in between.
 */
#include "engine/audio/SoundManager.h"

#include <filesystem>
#include <map>
#include <set>

#include "engine/audio/AudioModule.h"
#include "engine/core/Application.h"
#include "engine/core/DataPath.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RandomGenerator.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Transform.h"

namespace vb {

namespace {

struct SoundBank {
    std::vector<MixerSnapshot> snapshots;
    std::vector<SoundGroup> groups;
    void Serialize(FieldIO& io) {
        io("snapshots", snapshots);
        io("groups", groups);
    }
};

struct State {
    bool loaded = false;
    std::map<std::string, SoundGroup> groups;
    std::vector<MixerSnapshot> snapshots;
    std::map<std::string, std::vector<uint32_t>> voices;
    // Own stream: sound variety must not shift the game's seeded randomness.
    RandomGenerator random{12345};
};
State& S() {
    static State s;
    return s;
}

AudioModule& A() { return Engine::Module<AudioModule>(); }

void EnsureLoaded() {
    // Load marks the state loaded even when it fails, so a broken bank is reported once and not
    // reread on every play.
    if (!S().loaded) SoundManager::Load(Application::dataPath() + "/sounds/sounds.json");
}

std::vector<uint32_t>& LiveVoices(const std::string& group) {
    // An unknown name gets an empty entry. The reference stays valid while other groups are added,
    // because a map does not move its elements, but not after the entry is erased.
    auto& list = S().voices[group];
    std::erase_if(list, [](uint32_t id) { return !A().mixer().IsPlaying(id); });
    return list;
}

std::optional<SoundVoice> Start(const std::string& name, Transform* at, float volume, float pitch) {
    EnsureLoaded();
    auto it = S().groups.find(name);
    if (it == S().groups.end()) return std::nullopt;
    const SoundGroup& g = it->second;
    auto& live = LiveVoices(name);
    // Ended voices are already pruned here. With a limit of 2 and two voices still sounding, a
    // third request is refused; a voice that is fading out counts until it stops.
    if (g.voiceLimit > 0 && static_cast<int>(live.size()) >= g.voiceLimit) return std::nullopt;
    if (g.clips.empty()) return std::nullopt;
    const std::string& clipName = g.clips[static_cast<size_t>(S().random.Range(0, static_cast<int>(g.clips.size())))];
    auto clip = AudioClip::Find(clipName);
    if (!clip) return std::nullopt;
    AudioMixer::VoiceSettings s;
    s.clip = clip;
    // A volume of 0.5 with a range of 0.8 to 1.0 gives 0.4 to 0.5.
    s.volume = volume * S().random.Range(g.volumeMin, g.volumeMax);
    // A given pitch skips the range draw, so it also changes which random values later plays
    // receive.
    s.pitch = pitch > 0 ? pitch : S().random.Range(g.pitchMin, g.pitchMax);
    s.loop = g.loop;
    s.bus = g.bus;
    AudioMixer::VoiceId id = A().mixer().Play(s);
    if (!id) return std::nullopt;
    if (at) A().SetSpatial(id, at, {}, 1.0f, g.minDistance, g.maxDistance);
    live.push_back(id);
    return SoundVoice(id, name);
}

}  // namespace

std::vector<std::string> SoundManager::Check(const std::string& path) {
    Json doc;
    std::string error;
    if (!SceneFile::ReadJson(path, doc, error)) return {error};
    if (!doc.is_object()) return {path + ": expected an object {\"snapshots\": [...], \"groups\": [...]}"};
    SoundBank bank;
    FieldIO io = FieldIO::Reader(doc, path);
    bank.Serialize(io);
    std::vector<std::string> problems = io.errors();
    std::string folder = std::filesystem::path(path).parent_path().string();
    std::set<std::string> names;
    for (size_t i = 0; i < bank.groups.size(); ++i) {
        const SoundGroup& g = bank.groups[i];
        // Each message closes the quote opened here, for example: field 'groups[2].name': a group
        // has no name.
        std::string field = path + ": field 'groups[" + std::to_string(i) + "]";
        if (g.name.empty()) problems.push_back(field + ".name': a group has no name");
        else if (!names.insert(g.name).second) problems.push_back(field + ".name': a second group named \"" + g.name + "\"");
        if (g.clips.empty()) problems.push_back(field + ".clips': the group \"" + g.name + "\" has no clips");
        for (size_t k = 0; k < g.clips.size(); ++k) {
            std::string clipField = field + ".clips[" + std::to_string(k) + "]': ";
            std::string wav = DataPath::Join(folder, "", g.clips[k], ".wav", &error);
            // Passing an error code keeps a file system failure from throwing; the file then
            // counts as missing.
            std::error_code ec;
            if (wav.empty())
                problems.push_back(clipField + "sound " + error);
            else if (!std::filesystem::is_regular_file(wav, ec))
                problems.push_back(clipField + "no sound file " + wav);
        }
    }
    return problems;
}

bool SoundManager::Load(const std::string& path) {
    State& s = S();
    s.loaded = true;
    Json doc;
    std::string error;
    if (!SceneFile::ReadJson(path, doc, error)) {
        Log::Error("[SoundManager] " + error);
        return false;
    }
    if (!doc.is_object()) {
        Log::Error("[SoundManager] " + path + ": expected an object {\"snapshots\": [...], \"groups\": [...]}");
        return false;
    }
    SoundBank bank;
    FieldIO io = FieldIO::Reader(doc, path);
    bank.Serialize(io);
    for (const std::string& e : io.errors()) Log::Error("[SoundManager] " + e);
    if (!io.ok()) return false;
    // The old groups are cleared only after the bank was read without errors, so a bad bank leaves
    // the current ones in use.
    s.groups.clear();
    for (SoundGroup& g : bank.groups) {
        if (g.name.empty()) {
            Log::Error("[SoundManager] " + path + ": a group has no name");
            continue;
        }
        // When two groups share a name, the later one wins; Check reports this, Load does not.
        s.groups[g.name] = g;
    }
    s.snapshots = bank.snapshots;
    for (const MixerSnapshot& snap : s.snapshots) A().mixer().AddSnapshot(snap);
    return true;
}

void SoundManager::AddGroup(const SoundGroup& group) {
    // Counts as loaded, since a later first-use load would clear the group just added.
    S().loaded = true;
    S().groups[group.name] = group;
}

const SoundGroup* SoundManager::FindGroup(const std::string& name) {
    EnsureLoaded();
    auto it = S().groups.find(name);
    // Points into the shared table, so it is valid only until Load or Clear empties it.
    return it == S().groups.end() ? nullptr : &it->second;
}

std::vector<std::string> SoundManager::GroupNames() {
    EnsureLoaded();
    std::vector<std::string> out;
    for (auto& [name, g] : S().groups) out.push_back(name);
    return out;
}

void SoundManager::Clear() {
    // Runs before the voice lists are emptied, since it finds the voices through them.
    StopAll();
    S().groups.clear();
    S().voices.clear();
    S().loaded = false;
}

std::optional<SoundVoice> SoundManager::Play(const std::string& group, float volume, float pitch) {
    return Start(group, nullptr, volume, pitch);
}

std::optional<SoundVoice> SoundManager::PlayAt(const std::string& group, Transform* at, float volume, float pitch) {
    return Start(group, at, volume, pitch);
}

bool SoundManager::IsPlaying(const std::string& group) { return PlayingCount(group) > 0; }
int SoundManager::PlayingCount(const std::string& group) { return static_cast<int>(LiveVoices(group).size()); }

void SoundManager::Stop(const std::string& group) {
    for (uint32_t id : LiveVoices(group)) A().mixer().Stop(id);
    // Erased after the loop, which walks this same list.
    S().voices.erase(group);
}

void SoundManager::FadeOut(const std::string& group, float seconds) {
    // The ids stay listed, so Stop can still cut a fade short.
    for (uint32_t id : LiveVoices(group)) A().mixer().FadeOut(id, seconds);
}

void SoundManager::StopAll() {
    for (auto& [group, ids] : S().voices)
        for (uint32_t id : ids) A().mixer().Stop(id);
    S().voices.clear();
}

bool SoundManager::TransitionToSnapshot(const std::string& snapshot, float seconds) {
    // Loading hands the bank's snapshots to the mixer; without it a first call would not find
    // them.
    EnsureLoaded();
    return A().mixer().TransitionTo(snapshot, seconds);
}

}  // namespace vb
