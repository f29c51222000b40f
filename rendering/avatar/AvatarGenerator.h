#pragma once
#include <deque>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "online/social/IAvatarGenerator.h"
#include "rendering/avatar/AvatarQueueItem.h"

namespace vb {
class GameObject;
class RenderTexture;
class Transform;
}  // namespace vb

namespace Pellow {

class AvatarGeneratorCamera;
class HumanoidOutfit;

// Renders players' portraits one at a time: the player's equipped character is put on a lit stage
// (shown only while a picture is taken), the avatar camera frames its head and draws once into its
// render texture, and the pixels are read back into a new picture for the request. Registers itself
// with the avatar service when it starts.
class AvatarGenerator : public vb::Component, public IAvatarGenerator {
public:
    static constexpr float cRadius = 17.5f;
    static constexpr float cPolar = 70.0f;
    static constexpr float cElevation = 0.0f;
    static constexpr float cHeadDrop = 0.5f;
    static constexpr const char* cCharacterLayer = "Character";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;

    void AddToRenderQueue(std::shared_ptr<PellowProfile> profile, OnRenderComplete onRenderComplete) override;
    void RenderAvatar(AvatarQueueItem item);
    bool IsRendering() const { return _isRendering; }
    size_t QueuedRenders() const { return _renderQueue.size(); }

    // The set-up (normally from the scene).
    void SetUp(vb::GameObject* holder, vb::Transform* characterHolder, AvatarGeneratorCamera* camera, int width, int height);
    AvatarGeneratorCamera* Camera() const { return _avatarCamera.get(); }
    vb::GameObject* Holder() const { return _holder.get(); }
    vb::Transform* CharacterHolder() const { return _characterHolder.get(); }
    const std::shared_ptr<vb::RenderTexture>& RenderTarget() const { return _renderTexture; }

private:
    vb::Routine RenderRoutine(AvatarQueueItem item);
    void ClearHolder();
    void CreateCharacter(const std::string& itemId);
    static void PutOnCharacterLayer(vb::GameObject* model);
    vb::GameObject* Model() const;
    void MakeTarget();

    vb::Ref<vb::GameObject> _holder;
    vb::Ref<vb::Transform> _characterHolder;
    vb::Ref<AvatarGeneratorCamera> _avatarCamera;
    int _renderTextureWidth = 256;
    int _renderTextureHeight = 256;
    std::shared_ptr<vb::RenderTexture> _renderTexture;
    bool _isRendering = false;
    std::deque<AvatarQueueItem> _renderQueue;
    vb::Ref<HumanoidOutfit> _currentOutfit;
};

}  // namespace Pellow
