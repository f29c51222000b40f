/*
 * Turns playing clips into bone placements and root motion. A play request finds or adds a
 * playback on a layer and binds its tracks to indexes into `_bones`. Evaluate then advances the
 * layers, Sample blends them over the rest pose and writes the transforms, and root motion, event
 * listeners and end actions follow in that order. `_bones` grows as clips are bound, and the mask
 * flags and scratch buffers are sized to match it.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimationModule.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace vb {

VB_COMPONENT(Animator);

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::Serialize(FieldIO& io) {
    io("states", _states);
    io("layers", _layerSettings);
    io("defaultState", _defaultState);
    io("applyRootMotion", _applyRootMotion);
    io("speed", _speed);
    io("parameters", _floats);
}

// Builds the layers once. Later changes to the settings do not reach existing layers, except that
// Rewind takes the weights from them again.
void Animator::EnsureLayers() {
    if (!_layers.empty()) return;
    if (_layerSettings.empty()) _layerSettings = {{"Base", 1, {}}, {"Override", 1, {}}};
    for (size_t i = 0; i < _layerSettings.size(); ++i) {
        auto& s = _layerSettings[i];
        auto layer = std::make_unique<AnimationLayer>(static_cast<int>(i), s.name);
        layer->SetWeight(s.weight);
        layer->SetMask(s.mask);
        _layers.push_back(std::move(layer));
    }
}

void Animator::Awake() {
    EnsureLayers();
    if (!_defaultState.empty()) Play(_defaultState);
}

void Animator::OnEnable() {
    Engine::Module<AnimationModule>().Register(this);
    _registered = true;
}

void Animator::OnDisable() {
    // OnDestroy comes through here too; the flag keeps an animator that is already disabled from
    // unregistering twice.
    if (_registered) Engine::Module<AnimationModule>().Unregister(this);
    _registered = false;
}

void Animator::OnDestroy() { OnDisable(); }

// Replaces a state of the same name. A playback already made from the old one keeps its clip, loop
// and speed, since StatePlayback reads those only on creation; the speed parameter is looked up
// again on every update.
void Animator::AddState(AnimatorState state) {
    for (auto& s : _states)
        if (s.name == state.name) {
            s = std::move(state);
            return;
        }
    _states.push_back(std::move(state));
}

// The pointer leads into `_states`, so a later AddState can invalidate it.
const AnimatorState* Animator::FindState(const std::string& name) const {
    for (auto& s : _states)
        if (s.name == name) return &s;
    return nullptr;
}

AnimationLayer* Animator::layer(int index) const {
    // Queries may come before Awake, so the layers are made on demand even from a const method.
    const_cast<Animator*>(this)->EnsureLayers();
    if (index < 0 || index >= static_cast<int>(_layers.size())) return nullptr;
    return _layers[index].get();
}

float Animator::GetLayerWeight(int index) const {
    auto* l = layer(index);
    return l ? l->weight() : 0.0f;
}

void Animator::SetLayerWeight(int index, float weight) {
    if (auto* l = layer(index)) l->SetWeight(weight);
}

void Animator::SetLayerMask(int index, std::vector<std::string> bones) {
    if (auto* l = layer(index)) l->SetMask(std::move(bones));
}

// Reuses the layer's playback of this state, with its present time and speed, before looking at
// the definition; only the first use loads the clip and binds its bones. It starts no fade: Play
// and the cross-fades do that with the playback they get back.
ClipPlayback* Animator::StatePlayback(const std::string& state, int layerIndex) {
    AnimationLayer* l = layer(layerIndex);
    if (!l) {
        Log::Error("Animator '" + name() + "': no layer " + std::to_string(layerIndex));
        return nullptr;
    }
    if (ClipPlayback* p = l->FindState(state)) return p;
    const AnimatorState* def = FindState(state);
    if (!def) {
        Log::Error("Animator '" + name() + "': no state named '" + state + "'");
        return nullptr;
    }
    auto clip = AnimationClip::Load(def->clip);
    if (!clip) {
        Log::Error("Animator '" + name() + "': state '" + state + "' has no clip '" + def->clip + "'");
        return nullptr;
    }
    bool loop = def->wrapMode == StateWrapMode::FromClip ? clip->isLooping() : def->wrapMode == StateWrapMode::Loop;
    ClipPlayback& p = l->Add(clip, state, loop);
    p.SetSpeed(def->speed);
    Bind(p);
    return &p;
}

bool Animator::Play(const std::string& state, int layerIndex, float normalizedTime) {
    ClipPlayback* p = StatePlayback(state, layerIndex);
    if (!p) return false;
    AnimationLayer* l = layer(layerIndex);
    // Has to be read before l->Play changes the target weights. A state that is fading out is not
    // the current one, so without a given time it starts over.
    bool wasShown = p == l->current() && p->isPlaying();
    if (normalizedTime >= 0)
        p->SetNormalizedTime(normalizedTime);
    else if (!wasShown)
        p->SetTime(0);
    l->Play(*p);
    return true;
}

bool Animator::CrossFadeInFixedTime(const std::string& state, float seconds, int layerIndex) {
    ClipPlayback* p = StatePlayback(state, layerIndex);
    if (!p) return false;
    // Unlike Play, this goes by isPlaying alone: a state still playing while it fades out carries
    // on from its time.
    if (!p->isPlaying()) p->SetTime(0);
    layer(layerIndex)->CrossFade(*p, seconds, FadeMode::FixedDuration);
    return true;
}

bool Animator::CrossFade(const std::string& state, float normalizedDuration, int layerIndex) {
    ClipPlayback* p = StatePlayback(state, layerIndex);
    if (!p) return false;
    // A share of 0.25 and a length of 2 give a fade of 0.5 seconds. The call looks the state up
    // again and gets the playback found or made above.
    return CrossFadeInFixedTime(state, normalizedDuration * p->length(), layerIndex);
}

ClipPlayback* Animator::PlayClip(const std::shared_ptr<AnimationClip>& clip, float fadeTime, int layerIndex, FadeMode mode,
                                 std::function<float(float)> curve) {
    AnimationLayer* l = layer(layerIndex);
    if (!clip || !l) {
        Log::Error("Animator '" + name() + "': " + (clip ? "no layer " + std::to_string(layerIndex) : "no clip to play"));
        return nullptr;
    }
    // Matches only an unnamed playback, so a state using the same clip keeps its own time.
    ClipPlayback* p = l->Find(clip.get());
    if (!p) {
        p = &l->Add(clip, "", clip->isLooping());
        Bind(*p);
    }
    if (!p->isPlaying()) p->SetTime(0);
    // Drops the end action of an earlier request; a caller who wants one must set it on the
    // returned playback after this call.
    p->ClearEndAction();
    // Goes by target weights, not present ones: a clip halfway through its fade-in counts as alone
    // when every other playback is heading for 0.
    bool alreadyAlone = p->targetWeight() == 1.0f;
    for (auto& other : l->playbacks())
        if (other.get() != p && other->targetWeight() > 0) alreadyAlone = false;
    // Asking again for what is already fading in keeps that fade (and its curve) going.
    if (fadeTime <= 0)
        l->Play(*p);
    else if (!alreadyAlone)
        l->CrossFade(*p, fadeTime, mode, std::move(curve));
    // A clip on an upper layer of weight 0 would not show, so the layer is faded in along with it.
    // A layer that has a weight, or is on its way to one, keeps it.
    if (layerIndex > 0 && l->weight() == 0 && l->targetWeight() == 0) l->FadeWeight(1, fadeTime);
    return p;
}

ClipPlayback* Animator::current(int layerIndex) const {
    auto* l = layer(layerIndex);
    return l ? l->current() : nullptr;
}

std::string Animator::currentStateName(int layerIndex) const {
    auto* p = current(layerIndex);
    if (!p) return "";
    // Playbacks made by PlayClip have no state name, so the clip's name stands in.
    return p->stateName().empty() ? p->clip()->name() : p->stateName();
}

bool Animator::IsPlaying(const std::string& state, int layerIndex) const {
    auto* l = layer(layerIndex);
    auto* p = l ? l->FindState(state) : nullptr;
    return p && p->isPlaying();
}

float Animator::GetWeight(const std::string& state, int layerIndex) const {
    auto* l = layer(layerIndex);
    auto* p = l ? l->FindState(state) : nullptr;
    return p ? p->weight() : 0.0f;
}

float Animator::GetFloat(const std::string& n) const {
    auto it = _floats.find(n);
    return it == _floats.end() ? 0.0f : it->second;
}

bool Animator::GetBool(const std::string& n) const {
    auto it = _bools.find(n);
    return it != _bools.end() && it->second;
}

int Animator::AddEventListener(const std::string& eventName, std::function<void(const AnimationEvent&)> listener) {
    // Ids count up and are not handed out again, so an old id cannot remove a newer listener.
    _listeners.push_back({_nextListener, eventName, std::move(listener)});
    return _nextListener++;
}

void Animator::RemoveEventListener(int id) {
    std::erase_if(_listeners, [id](const Listener& l) { return l.id == id; });
}

Transform* Animator::FindBone(const std::string& n) const {
    Transform* root = transform();
    // A slash marks a path, which is resolved from this object; a plain name is compared with the
    // objects visited below, so a path can tell apart bones that share a name.
    if (n.find('/') != std::string::npos) return root->Find(n);
    Transform* found = nullptr;
    gameObject()->Visit([&](GameObject* go) {
        if (go->name() == n) found = go->transform();
        return found == nullptr;
    });
    return found;
}

// Bone indexes are handed out afresh, so every playback has to be bound again or its trackBones
// would point at the wrong entries. The mask flags go too: with an equal bone count and mask
// version, UpdateMasks would take the old ones for current.
void Animator::Rebind() {
    _bones.clear();
    _boneByName.clear();
    _layerAffects.clear();
    _layerMaskVersions.clear();
    for (auto& l : _layers)
        for (auto& p : l->playbacks()) Bind(*p);
}

// Records every object visited, not only keyed bones, so that bones bound later and Rewind can
// draw on it. Bones already bound take over the new placement as well.
void Animator::CaptureRestPose() {
    _restPose.clear();
    gameObject()->Visit([this](GameObject* go) {
        Transform* t = go->transform();
        _restPose[t] = {t->localPosition(), t->localRotation()};
        return true;
    });
    _restPoseCaptured = true;
    for (Bone& b : _bones)
        if (Transform* t = b.transform.get()) {
            b.restPosition = t->localPosition();
            b.restRotation = t->localRotation();
        }
}

// Destroys the playbacks, so pointers obtained earlier from PlayClip or current must not be used
// afterwards.
void Animator::Rewind() {
    EnsureLayers();
    for (size_t i = 0; i < _layers.size(); ++i) {
        _layers[i]->Clear();
        _layers[i]->SetWeight(i < _layerSettings.size() ? _layerSettings[i].weight : 1.0f);
    }
    // Has to happen before `_bones` is cleared, since the rest placements and the record of what
    // clips wrote are stored there.
    for (Bone& b : _bones)
        if (Transform* t = b.transform.get()) {
            if (b.writesPosition) t->SetLocalPosition(b.restPosition);
            if (b.writesRotation) t->SetLocalRotation(b.restRotation);
        }
    // Bones no clip keys may have been moved by others (a ragdoll's mapping, IK): the whole skeleton
    // goes back to its rest pose, not only what the clips wrote.
    if (_restPoseCaptured)
        gameObject()->Visit([this](GameObject* go) {
            // An object added since the capture has no entry and stays where it is.
            Transform* t = go->transform();
            if (auto rest = _restPose.find(t); rest != _restPose.end())
                t->SetLocalPositionAndRotation(rest->second.position, rest->second.rotation);
            return true;
        });
    // Bones are bound again in the order clips now ask for them, as on a skeleton nothing has played on.
    _bones.clear();
    _boneByName.clear();
    _layerAffects.clear();
    _layerMaskVersions.clear();
    _maskedBoneCount = 0;
    _deltaPosition = Vector3::zero();
    _deltaRotation = Quaternion::identity();
}

// Returns the index of a bone, adding it on first request. A missing name is stored as -1, so it
// warns once and is not searched for again until Rebind or Rewind clears the map.
int Animator::BoneIndex(const std::string& n) {
    if (auto it = _boneByName.find(n); it != _boneByName.end()) return it->second;
    // The rest pose is the skeleton as it stood before any clip ran: a bone first keyed by a later
    // clip must not take whatever pose it happens to be in then (a ragdoll's landing, say) as its rest.
    if (!_restPoseCaptured) CaptureRestPose();
    Transform* t = FindBone(n);
    int index = -1;
    if (!t) {
        Log::Warning("Animator '" + name() + "': no bone named '" + n + "'");
    } else {
        index = static_cast<int>(_bones.size());
        // A transform that joined the skeleton after the capture has no recorded rest, so its
        // present placement serves as one.
        auto rest = _restPose.find(t);
        if (rest != _restPose.end())
            _bones.push_back({n, t, rest->second.position, rest->second.rotation});
        else
            _bones.push_back({n, t, t->localPosition(), t->localRotation()});
    }
    _boneByName[n] = index;
    return index;
}

// Resolves names once, so that Sample works with indexes alone. The write flags only accumulate: a
// bone keyed by one clip goes on being written after that clip has faded out, which is what brings
// it back to rest.
void Animator::Bind(ClipPlayback& p) {
    const auto& tracks = p.clip()->tracks();
    p.trackBones.assign(tracks.size(), -1);
    for (size_t k = 0; k < tracks.size(); ++k) {
        int b = BoneIndex(tracks[k].bone);
        p.trackBones[k] = b;
        if (b < 0) continue;
        _bones[b].writesPosition |= tracks[k].hasPosition();
        _bones[b].writesRotation |= tracks[k].hasRotation();
    }
}

void Animator::UpdateMasks() {
    _layerAffects.resize(_layers.size());
    // Real mask versions start at 0 and count up, so -1 forces a first build.
    _layerMaskVersions.resize(_layers.size(), -1);
    for (size_t li = 0; li < _layers.size(); ++li) {
        AnimationLayer& l = *_layers[li];
        auto& affects = _layerAffects[li];
        // Flags are rebuilt when the mask was replaced or bones were added since the last update.
        if (_layerMaskVersions[li] == l.maskVersion() && affects.size() == _bones.size()) continue;
        _layerMaskVersions[li] = l.maskVersion();
        affects.assign(_bones.size(), l.mask().empty() ? 1 : 0);
        if (l.mask().empty()) continue;
        std::vector<Transform*> roots;
        // Names that match no bone are dropped. If none match, the layer moves nothing, whereas an
        // empty mask moves everything.
        for (auto& m : l.mask())
            if (Transform* t = FindBone(m)) roots.push_back(t);
        for (size_t b = 0; b < _bones.size(); ++b) {
            Transform* t = _bones[b].transform.get();
            if (!t) continue;
            for (Transform* r : roots)
                if (t == r || t->IsChildOf(r)) affects[b] = 1;
        }
    }
}

// Blends in two stages: the playbacks of a layer are averaged by weight, then each layer is laid
// over the result of those before it, starting from the rest pose. Every playback must have been
// bound first, because its trackBones are indexed by track.
void Animator::Sample() {
    size_t n = _bones.size();
    if (n == 0) return;
    UpdateMasks();
    _pose.resize(n);
    _poseRot.resize(n);
    _layerPos.resize(n);
    _layerRot.resize(n);
    _layerW.resize(n);
    _samplePos.resize(n);
    _sampleRot.resize(n);
    for (size_t b = 0; b < n; ++b) {
        _pose[b] = _bones[b].restPosition;
        _poseRot[b] = _bones[b].restRotation;
    }
    for (size_t li = 0; li < _layers.size(); ++li) {
        AnimationLayer& l = *_layers[li];
        float lw = l.weight();
        if (lw <= 0) continue;
        const auto& affects = _layerAffects[li];
        // A weight of 0 marks a bone's entries in `_layerPos` and `_layerRot` as leftovers, which
        // the first playback to reach the bone overwrites.
        std::fill(_layerW.begin(), _layerW.end(), 0.0f);
        for (auto& p : l.playbacks()) {
            float w = p->weight();
            if (w <= 0) continue;
            // A bone the clip has no key for takes its rest pose, so that fading a clip out of a
            // layer returns its bones to where the other clips (or the rest pose) hold them.
            for (size_t b = 0; b < n; ++b) {
                _samplePos[b] = _bones[b].restPosition;
                _sampleRot[b] = _bones[b].restRotation;
            }
            const auto& tracks = p->clip()->tracks();
            float t = p->time();
            for (size_t k = 0; k < tracks.size(); ++k) {
                int b = p->trackBones[k];
                if (b < 0) continue;
                if (tracks[k].hasPosition()) _samplePos[b] = tracks[k].SamplePosition(t);
                if (tracks[k].hasRotation()) _sampleRot[b] = tracks[k].SampleRotation(t);
            }
            for (size_t b = 0; b < n; ++b) {
                if (!affects[b]) continue;
                // A running weighted average: positions are summed here and divided by the total
                // afterwards, while rotations are blended in one by one. With weights 0.5 and then
                // 0.25, the second rotation enters at 0.25 / 0.75, a third.
                float total = _layerW[b] + w;
                if (_layerW[b] <= 0) {
                    _layerPos[b] = _samplePos[b] * w;
                    _layerRot[b] = _sampleRot[b];
                } else {
                    _layerPos[b] += _samplePos[b] * w;
                    _layerRot[b] = Quaternion::Slerp(_layerRot[b], _sampleRot[b], w / total);
                }
                _layerW[b] = total;
            }
        }
        for (size_t b = 0; b < n; ++b) {
            float W = _layerW[b];
            if (!affects[b] || W <= 0) continue;
            // Weights that sum to less than 1 let what lies below show through: on a layer of
            // weight 1, a lone playback at 0.4 moves the bone 40% of the way. A sum above 1 counts
            // as 1.
            float influence = lw * std::min(1.0f, W);
            _pose[b] = Vector3::LerpUnclamped(_pose[b], _layerPos[b] / W, influence);
            _poseRot[b] = Quaternion::Slerp(_poseRot[b], _layerRot[b], influence);
        }
    }
    for (size_t b = 0; b < n; ++b) {
        Bone& bone = _bones[b];
        Transform* t = bone.transform.get();
        if (!t) continue;
        // Only channels that some clip has keyed are written, so a bone keyed for rotation alone
        // keeps the position others gave it.
        if (bone.writesPosition && bone.writesRotation)
            t->SetLocalPositionAndRotation(_pose[b], _poseRot[b]);
        else if (bone.writesPosition)
            t->SetLocalPosition(_pose[b]);
        else if (bone.writesRotation)
            t->SetLocalRotation(_poseRot[b]);
    }
}

void Animator::Evaluate(float dt) {
    EnsureLayers();
    float sdt = dt * _speed;
    std::vector<const AnimationEvent*> events;
    std::vector<std::function<void()>> due;
    Vector3 rootDelta;
    Quaternion rootTurn;
    float rootWeight = 0;
    for (auto& l : _layers) {
        // Fades move before the clips, so the root motion below is weighted with the same values
        // Sample will use.
        l->Advance(sdt);
        for (auto& p : l->playbacks()) {
            if (!p->isPlaying()) continue;
            // The state's parameter scales clip time only, not the fades already moved above. A
            // parameter that was never set reads as 0 and advances the clip by nothing.
            float factor = 1.0f;
            if (!p->stateName().empty())
                if (const AnimatorState* def = FindState(p->stateName()); def && !def->speedParameter.empty())
                    factor = GetFloat(def->speedParameter);
            Vector3 d;
            Quaternion q;
            p->Advance(sdt * factor, events, due, d, q);
            // Only the base layer contributes, each clip by its weight; a turn is scaled by
            // blending from no rotation towards the full one.
            if (l->index() == 0 && p->clip()->hasRootMotion() && p->weight() > 0) {
                rootDelta += d * p->weight();
                rootTurn = rootTurn * Quaternion::Slerp(Quaternion::identity(), q, p->weight());
                rootWeight += p->weight();
            }
        }
    }
    Sample();
    // Moves of 2 and 4, both at weight 1, add up to 6 and are brought back to 3. A sum below 1 is
    // left alone, so a single clip at 0.5 moves the object half as far.
    if (rootWeight > 1) rootDelta /= rootWeight;
    // The clips' moves are relative to the object, so its rotation, as it is before this update's
    // turn, carries them into world space.
    _deltaPosition = transform()->rotation() * rootDelta;
    _deltaRotation = rootTurn.normalized();
    if (_applyRootMotion) {
        if (_rootMotionHandler)
            _rootMotionHandler(*this);
        else
            ApplyBuiltinRootMotion();
    }
    // Listeners and end actions may play other clips: they run once the pose is written.
    for (const AnimationEvent* e : events) {
        AnimationEvent copy = *e;
        // Iterates over a copy because a listener may add or remove listeners. One removed during
        // this loop is still called for the current event, and one added waits for the next.
        auto listeners = _listeners;
        for (auto& l : listeners)
            if (l.name == copy.name) l.call(copy);
    }
    for (auto& action : due) action();
}

void Animator::ApplyBuiltinRootMotion() {
    Transform* t = transform();
    if (_deltaPosition.sqrMagnitude() > 0) t->SetPosition(t->position() + _deltaPosition);
    // Multiplying on the right applies the turn about the object's own axes; normalising keeps
    // rounding errors from building up over many frames.
    if (_deltaRotation != Quaternion::identity()) t->SetRotation((t->rotation() * _deltaRotation).normalized());
}

}  // namespace vb
