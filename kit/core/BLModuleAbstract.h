#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "kit/core/BLModuleBase.h"
#include "kit/core/BLSingleton.h"

namespace Brightloop {

// A kit module: a scene singleton of TModule with callbacks TCallbacks and the settings asset
// TSettings. The engine's Awake runs the creation hook, Start the first-frame hook, and destruction
// clears the module's events. A family of modules that shares more than the life cycle (the remote
// configuration's clients) gives its own base, derived from BLModuleBase, as TBase.
template <class TModule, class TCallbacks, class TSettings, class TBase = BLModuleBase>
class BLModuleAbstract : public BLSingleton<TModule>, public TBase {
public:
    TCallbacks& Callbacks() { return _callbacks; }
    TSettings* Settings() const { return TSettings::settings(); }

    BLModuleSettings* SettingsBase() const override { return Settings(); }
    BLModuleCallbacks& BaseCallbacks() override { return _callbacks; }
    vb::Component* Host() override { return this; }

    void Awake() override {
        // A scene loaded again (a restart) brings a second copy of a kit tree that already survives
        // scene loads: the copy goes before it registers anything, so the kit keeps one tree.
        if (!this->transform()->parent()) {
            for (TModule* other : vb::GameObject::FindObjectsOfType<TModule>())
                if (other != this && other->gameObject()->scene() == vb::SceneManager::dontDestroyOnLoadScene()) {
                    vb::DestroyImmediate(this->gameObject());
                    return;
                }
        }
        this->CreationHook();
    }
    void Start() override { this->FirstFrameHook(); }
    void OnDestroy() override { this->Clear(); }

private:
    TCallbacks _callbacks;
};

}  // namespace Brightloop
