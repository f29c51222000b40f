/*
 * Requests one immersive advertisement for a placement and puts it in the scene when it arrives.
 * Awake leads to Load, at once or through the module's OnInitialized; Load fills a request, lets
 * the subclass adjust it and subscribes to the loader, whose OnLoaded then leads to placing,
 * scaling and showing. The outcomes are relayed to the BLGoogleImmersiveAds module, and load
 * results carry this object's instance id.
 */
#include "kit/ingameads/BLGoogleImmersiveAdPlacementAbstract.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "kit/core/tools/CurrentPlatform.h"
#include "kit/ingameads/BLGoogleImmersiveAdSizer.h"
#include "kit/ingameads/BLGoogleImmersiveAds.h"

namespace Brightloop {

void BLGoogleImmersiveAdPlacementAbstract::Serialize(vb::FieldIO& io) {
    io("androidAdUnitId", androidAdUnitId);
    io("iOSAdUnitId", iOSAdUnitId);
    io("amazonAdUnitId", amazonAdUnitId);
    // A scene file describes the material (shader, colour, image); none is written when there is none.
    vb::MaterialDescription material;
    if (io.reading()) {
        // Cleared so that a shader name after the read can only come from the scene data; if it
        // stays empty, the current Material is kept.
        material.shader.clear();
        io("Material", material);
        if (!material.shader.empty()) Material = material.Build();
    } else if (Material) {
        if (Material->shader()) material.shader = Material->shader()->name();
        material.color = Material->color();
        if (auto t = Material->mainTexture()) material.texture = t->name();
        material.cull = Material->cullMode();
        io("Material", material);
    }
    io("clickFriendlyObjects", clickFriendlyObjects);
    io("KeepAcrossScenes", KeepAcrossScenes);
    io("ClickEnabled", ClickEnabled);
    io("DisableAdBadge", DisableAdBadge);
}

void BLGoogleImmersiveAdPlacementAbstract::Awake() {
    BLGoogleImmersiveAds* module = BLGoogleImmersiveAds::Instance();
    if (module->GetInitializationStatus() == InitializationStatus::COMPLETED) {
        Load();
        return;
    }
    module->Callbacks().OnInitialized.Subscribe(this, [this](bool) { Load(); });
}

void BLGoogleImmersiveAdPlacementAbstract::OnDestroy() {
    if (_loader) vb::hosted::ImmersiveAdsSdk::Instance().Destroy(*_loader);
    _loader.reset();
}

vb::GameObject* BLGoogleImmersiveAdPlacementAbstract::InGameAd() const { return _loader ? _loader->ad() : nullptr; }

void BLGoogleImmersiveAdPlacementAbstract::Load() {
    // The flag is never reset here, so a repeated OnInitialized builds no second loader and a
    // failed request is not repeated.
    if (_loadRequested) return;
    _loadRequested = true;
    _sizer = gameObject()->GetComponent<BLGoogleImmersiveAdSizer>();
    _adAspectRatio.emplace(_sizer ? _sizer->AdAspectRatio : BLGoogleAdAspectRatio::Type::Ratio_6x5);
    vb::hosted::ImmersiveAdsSdk::AdRequest request;
    // iOS is tested first, then Fire OS; every other platform gets the Android unit.
    request.adUnitId = CurrentPlatform::Is(Platform::IOS) ? iOSAdUnitId
                       : CurrentPlatform::IsFireOS()      ? amazonAdUnitId
                                                          : androidAdUnitId;
    request.kind = AdKind::Display3D;
    request.widthRatio = _adAspectRatio->widthRatio;
    request.heightRatio = _adAspectRatio->heightRatio;
    for (const auto& ref : clickFriendlyObjects)
        if (vb::GameObject* go = ref.get()) request.clickFriendly.push_back(go->name());
    // Runs after the kind, ratio and click-friendly names are set, so a subclass can replace them,
    // but before the two switches below, which overwrite whatever it gives them.
    AddCustomBuilderSettings(request);
    request.clicksDisabled = !ClickEnabled;
    request.badgeDisabled = DisableAdBadge;
    vb::hosted::ImmersiveAdsSdk& sdk = vb::hosted::ImmersiveAdsSdk::Instance();
    _loader = sdk.Build(request);
    int64_t id = gameObject()->GetInstanceID();
    vb::Ref<vb::Component> self(this);
    // Subscribed before sdk.Load, so a result raised during that call is not missed.
    _loader->OnLoaded.Subscribe(this, [this](vb::GameObject* ad) { OnLoaded(ad); });
    // Captures the id by value, so reporting a failure does not read this component.
    _loader->OnLoadFailed.Subscribe(this, [id](const std::string&) { BLGoogleImmersiveAds::Instance()->AdRequestFailed(id); });
    _loader->OnImpression.Subscribe(this, [] { BLGoogleImmersiveAds::Instance()->AdImpressionValidated(); });
    _loader->OnClicked.Subscribe(this, [] { BLGoogleImmersiveAds::Instance()->AdClicked(); });
    sdk.Load(_loader);
}

void BLGoogleImmersiveAdPlacementAbstract::OnLoaded(vb::GameObject* ad) {
    BLGoogleImmersiveAds* module = BLGoogleImmersiveAds::Instance();
    module->AdLoaded(gameObject()->GetInstanceID());
    if (!ad) return;
    // Parented beside a scene object, the advertisement lives with that scene; at the root it may outlive it.
    if (KeepAcrossScenes && !transform()->parent()) vb::DontDestroyOnLoad(ad);
    SetCustomTransform(ad);
    // Only x is used, for all three axes, because a sizer on this object flattens y and z to 0: a
    // placement scale of (2, 0, 0) gives the advertisement (2, 2, 2). It follows
    // SetCustomTransform, which may change the parent.
    float s = transform()->localScale().x;
    ad->transform()->SetLocalScale(vb::Vector3(s, s, s));
    vb::hosted::ImmersiveAdsSdk& sdk = vb::hosted::ImmersiveAdsSdk::Instance();
    if (Material) sdk.SetMaterial(*_loader, Material);
    // A display is reported only when Show accepts the advertisement.
    if (sdk.Show(*_loader)) module->AdDisplayed();
}

}  // namespace Brightloop
