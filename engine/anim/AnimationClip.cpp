/*
 * Loads keyframed animation clips from JSON, checks them and shares them between callers. Load
 * builds the path, answers from a cache or reads the file, and hands the document to FromJson,
 * which runs Serialize, validates the tracks and works out the length. Serialize describes the
 * fields for both reading and writing. Events are kept in time order, both when read and when
 * added.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <map>

#include "engine/core/AssetDatabase.h"
#include "engine/core/DataPath.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"

namespace vb {

namespace {
std::map<std::string, std::shared_ptr<AnimationClip>>& Cache() {
    static std::map<std::string, std::shared_ptr<AnimationClip>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::Load(const std::string& name) {
    std::string error;
    std::string path = DataPath::Join(AssetDatabase::dataRoot(), "anim", name, ".json", &error);
    if (path.empty()) {
        Log::Error("Animation clip " + error);
        return nullptr;
    }
    auto& cache = Cache();
    // All callers of one path get the same clip object, so a change made through one pointer is
    // seen by the others. Failed loads are not cached, and the next call tries the file again.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    Json doc;
    if (!SceneFile::ReadJson(path, doc, error)) {
        Log::Error(error);
        return nullptr;
    }
    auto clip = FromJson(doc, name, path, &error);
    if (!clip) {
        Log::Error(error);
        return nullptr;
    }
    cache[path] = clip;
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& j, const std::string& name, const std::string& context,
                                                       std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::shared_ptr<AnimationClip>();
    };
    if (!j.is_object()) return fail(context + ": expected a JSON object");
    auto clip = std::make_shared<AnimationClip>(name);
    FieldIO io = FieldIO::Reader(j, context);
    clip->Serialize(io);
    if (!io.ok()) return fail(io.errors().front());
    for (size_t i = 0; i < clip->_tracks.size(); ++i) {
        std::string why = clip->_tracks[i].Validate();
        if (!why.empty()) return fail(context + ": field 'bones[" + std::to_string(i) + "]': " + why);
    }
    // Root motion belongs to no bone, so this fixed name replaces whatever was read.
    clip->_rootMotion.bone = "(root)";
    if (std::string why = clip->_rootMotion.Validate(); !why.empty()) return fail(context + ": field 'rootMotion': " + why);
    for (auto& unknown : io.UnknownFields()) Log::Warning(context + ": unknown field '" + unknown + "' ignored");
    clip->RecalculateLength();
    return clip;
}

// Clips still held elsewhere live on through their shared pointers; only the next Load reads the
// file again.
void AnimationClip::ClearCache() { Cache().clear(); }

BoneTrack& AnimationClip::Track(const std::string& bone) {
    for (auto& t : _tracks)
        if (t.bone == bone) return t;
    // Adding a track can move the others in memory, so do not keep a reference from an earlier
    // call across this one.
    _tracks.push_back(BoneTrack{bone});
    return _tracks.back();
}

const BoneTrack* AnimationClip::FindTrack(const std::string& bone) const {
    for (auto& t : _tracks)
        if (t.bone == bone) return &t;
    return nullptr;
}

void AnimationClip::AddEvent(float time, std::string name) {
    AnimationEvent e{time, std::move(name)};
    // Finds the first later event, so an event added at an equal time goes after those already
    // there. This needs the list to be sorted.
    auto it = std::upper_bound(_events.begin(), _events.end(), time,
                               [](float t, const AnimationEvent& ev) { return t < ev.time; });
    _events.insert(it, std::move(e));
}

void AnimationClip::RecalculateLength() {
    // A negative length means none was set. Otherwise the latest end wins: tracks ending at 0.8
    // and an event at 1.2 give 1.2. The result then counts as set, and later calls leave it.
    if (_length >= 0) return;
    float end = _rootMotion.endTime();
    for (auto& t : _tracks) end = std::max(end, t.endTime());
    for (auto& e : _events) end = std::max(end, e.time);
    _length = end;
}

void AnimationClip::Serialize(FieldIO& io) {
    io("name", _name);
    io("length", _length);
    io("wrapMode", _wrapMode);
    io("bones", _tracks);
    // Reading always looks for root motion; writing leaves it out when the track has no keys to
    // give.
    if (io.reading() || hasRootMotion()) io("rootMotion", _rootMotion);
    io("events", _events);
    // The stable sort keeps events with equal times in file order, and AddEvent relies on the
    // sorted list.
    if (io.reading())
        std::stable_sort(_events.begin(), _events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

}  // namespace vb
