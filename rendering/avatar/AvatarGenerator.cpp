/*
 * Requests wait in a first-in, first-out queue; Update starts the oldest one as a routine whenever
 * none is running. The routine spans two frames: the first builds the character and aims the
 * camera while the stage is still hidden, the second shows the stage, draws, reads the pixels back
 * and calls the requester. The flag _isRendering guards the stage, camera and render texture that
 * all requests share. A missing profile, model or camera does not stop a request: its callback
 * still gets a texture.
 */
#include "rendering/avatar/AvatarGenerator.h"

#include <algorithm>
#include <vector>

#include "character/HumanoidOutfit.h"
#include "economy/EconomyService.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "foundation/config/CatalogCharacterConfig.h"
#include "foundation/services/Service.h"
#include "online/backend/PellowProfile.h"
#include "online/social/AvatarService.h"
#include "rendering/cameras/AvatarGeneratorCamera.h"

namespace Pellow {

VB_COMPONENT(AvatarGenerator);

using ServiceLocator::Service;

namespace {

// The model's head bone, searched without complaint: a model may have none.
vb::Transform* FindHead(vb::Transform* root) {
    // Serves as the queue of a breadth-first search, so the "Head" nearest the root wins. The loop
    // goes by index because push_back may move the storage and would invalidate iterators.
    std::vector<vb::Transform*> open{root};
    for (size_t i = 0; i < open.size(); ++i) {
        if (open[i]->gameObject()->name() == "Head") return open[i];
        for (int c = 0; c < open[i]->childCount(); ++c) open.push_back(open[i]->GetChild(c));
    }
    return nullptr;
}

}  // namespace

void AvatarGenerator::Awake() { MakeTarget(); }

void AvatarGenerator::Start() {
    // The camera's object stays off from here on; pictures come from the explicit Render call in
    // RenderRoutine.
    if (AvatarGeneratorCamera* camera = _avatarCamera.get()) camera->gameObject()->SetActive(false);
    if (vb::GameObject* holder = _holder.get()) holder->SetActive(false);
    if (auto* service = Service<AvatarService>::Get()) service->RegisterGenerator(this);
}

void AvatarGenerator::OnDestroy() {
    if (auto* service = Service<AvatarService>::Get()) service->UnregisterGenerator(this);
}

void AvatarGenerator::Serialize(vb::FieldIO& io) {
    io("_holder", _holder);
    io("_characterHolder", _characterHolder);
    io("_avatarCamera", _avatarCamera);
    io("_renderTextureWidth", _renderTextureWidth);
    io("_renderTextureHeight", _renderTextureHeight);
}

void AvatarGenerator::CheckData(std::vector<std::string>& problems) const {
    if (!_holder) problems.push_back("field '_holder': no stage set");
    if (!_characterHolder) problems.push_back("field '_characterHolder': no character holder set");
    if (!_avatarCamera) problems.push_back("field '_avatarCamera': no avatar camera set");
    // The same range MakeTarget clamps to, so a bad size is reported here but still gives a usable
    // texture there.
    if (_renderTextureWidth < 1 || _renderTextureHeight < 1 || _renderTextureWidth > 2048 || _renderTextureHeight > 2048)
        problems.push_back("fields '_renderTextureWidth', '_renderTextureHeight': the portrait is 1x1 to 2048x2048");
}

void AvatarGenerator::SetUp(vb::GameObject* holder, vb::Transform* characterHolder, AvatarGeneratorCamera* camera,
                            int width, int height) {
    _holder = holder;
    _characterHolder = characterHolder;
    _avatarCamera = camera;
    _renderTextureWidth = width;
    _renderTextureHeight = height;
    // Comes last because it reads the two sizes stored just above; the texture made in Awake is
    // replaced.
    MakeTarget();
}

void AvatarGenerator::MakeTarget() {
    // A width of 0 becomes 1 and one of 4096 becomes 2048.
    _renderTexture = std::make_shared<vb::RenderTexture>(std::clamp(_renderTextureWidth, 1, 2048),
                                                         std::clamp(_renderTextureHeight, 1, 2048), 24);
}

void AvatarGenerator::AddToRenderQueue(std::shared_ptr<PellowProfile> profile, OnRenderComplete onRenderComplete) {
    _renderQueue.push_back({std::move(profile), std::move(onRenderComplete)});
}

void AvatarGenerator::Update() {
    if (_isRendering || _renderQueue.empty()) return;
    // Moved out before pop_front, which destroys the front element.
    AvatarQueueItem item = std::move(_renderQueue.front());
    _renderQueue.pop_front();
    RenderAvatar(std::move(item));
}

void AvatarGenerator::RenderAvatar(AvatarQueueItem item) {
    // A request refused here is dropped and its callback is not called; callers that may overlap
    // go through AddToRenderQueue.
    if (_isRendering) {
        vb::Log::Info("Trying to render an avatar when one is already rendering!");
        return;
    }
    vb::StartRoutine(this, RenderRoutine(std::move(item)));
}

// The model is whatever comes first under the holder, which is why ClearHolder has to run before a
// new one is added.
vb::GameObject* AvatarGenerator::Model() const {
    vb::Transform* holder = _characterHolder.get();
    return holder && holder->childCount() > 0 ? holder->GetChild(0)->gameObject() : nullptr;
}

void AvatarGenerator::ClearHolder() {
    _currentOutfit = nullptr;
    vb::Transform* holder = _characterHolder.get();
    if (!holder) return;
    // At once: the next model takes the first place under the holder in the same frame.
    for (int i = holder->childCount() - 1; i >= 0; --i) vb::DestroyImmediate(holder->GetChild(i)->gameObject());
}

// The holder is emptied before any check, so an unknown item, one that is not a character or a
// failed prefab leaves an empty stage, not the previous player's model.
void AvatarGenerator::CreateCharacter(const std::string& itemId) {
    ClearHolder();
    auto* economy = Service<EconomyService>::Get();
    CatalogBaseConfig* config = economy ? economy->GetItemConfig(itemId) : nullptr;
    auto* character = dynamic_cast<CatalogCharacterConfig*>(config);
    if (!character || character->ItemType != CatalogItemType::Character || !_characterHolder) return;
    vb::GameObject* model = vb::SceneFile::InstantiatePrefab(character->Prefab, _characterHolder.get());
    if (!model) return;
    _currentOutfit = model->GetComponentInChildren<HumanoidOutfit>(true);
    model->transform()->SetLocalPosition(vb::Vector3::zero());
    PutOnCharacterLayer(model);
}

// A layer belongs to a single object, so the whole hierarchy is walked; the order of the visits
// does not matter.
void AvatarGenerator::PutOnCharacterLayer(vb::GameObject* model) {
    const int layer = vb::Layers::NameToLayer(cCharacterLayer);
    std::vector<vb::Transform*> open{model->transform()};
    while (!open.empty()) {
        vb::Transform* t = open.back();
        open.pop_back();
        t->gameObject()->SetLayer(layer);
        for (int i = 0; i < t->childCount(); ++i) open.push_back(t->GetChild(i));
    }
}

// The item is taken by value so that the profile and callback live in the routine across its wait.
vb::Routine AvatarGenerator::RenderRoutine(AvatarQueueItem item) {
    _isRendering = true;
    const std::string character = item.PellowProfile ? item.PellowProfile->EquipedCharacter() : std::string();
    if (character.empty())
        ClearHolder();
    else
        CreateCharacter(character);
    if (vb::GameObject* model = Model()) {
        // The outfit's own head transform is preferred, then the search by name. With a head at
        // height 1.7 the camera aims at 1.2; without one it aims at the world origin.
        vb::Transform* head = _currentOutfit ? _currentOutfit->GetHeadTransform() : nullptr;
        if (!head) head = FindHead(model->transform());
        vb::Vector3 target = head ? head->position() - vb::Vector3::up() * cHeadDrop : vb::Vector3::zero();
        if (AvatarGeneratorCamera* camera = _avatarCamera.get()) camera->SetTarget(target, cRadius, cPolar, cElevation);
    }
    co_await vb::WaitForNextFrame();

    // Read after the wait and from the texture itself, so the sizes are the clamped ones and a
    // SetUp made during the wait counts.
    const int width = _renderTexture->width(), height = _renderTexture->height();
    vb::GameObject* holder = _holder.get();
    if (holder) holder->SetActive(true);
    // A model builds some of its parts when first shown: they go on the camera's layer too.
    if (vb::GameObject* model = Model()) PutOnCharacterLayer(model);
    auto texture = std::make_shared<vb::Texture2D>(width, height);
    if (vb::Camera* camera = _avatarCamera ? _avatarCamera->Camera() : nullptr) {
        // Set for every picture, since SetUp can replace the texture between two requests.
        camera->SetTargetTexture(_renderTexture);
        camera->Render();
        std::vector<uint8_t> rgba;
        // SetPixels32 gets a bare pointer without a length, so the buffer must hold exactly four
        // bytes per pixel: 262144 for 256 by 256. After a failed read the picture is handed out
        // without these pixels.
        if (_renderTexture->ReadPixels(rgba) && rgba.size() == static_cast<size_t>(width) * height * 4)
            texture->SetPixels32(rgba.data());
    }
    texture->Apply();
    if (holder) holder->SetActive(false);
    // The flag is still set during the callback: a further request made there must be queued, as
    // RenderAvatar would refuse it. The model stays on the hidden stage until the next request
    // clears it.
    if (item.OnRenderComplete) item.OnRenderComplete(texture);
    _isRendering = false;
    vb::Log::Info("Rendered texture for " + (item.PellowProfile ? item.PellowProfile->DisplayName() : std::string()));
}

}  // namespace Pellow
