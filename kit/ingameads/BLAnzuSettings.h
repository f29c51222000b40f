/*
 * Holds the SDK options that BLAnzu copies into the SDK's app settings before starting it, and
 * picks the key and identifier for the running platform.
 */
#pragma once
#include <string>

#include "kit/core/BLModuleSettings.h"
#include "kit/core/tools/CurrentPlatform.h"

namespace Brightloop {

// The settings asset of the texture-streaming in-game network. The app keys are set for a release
// build (empty in the repository) and never logged.
class BLAnzuSettings : public BLModuleSettingsAbstract<BLAnzuSettings> {
public:
    static constexpr const char* NAME = "BLAnzuSettings";
    static constexpr const char* PATH = "Brightloop/BLAnzuSettings";

    std::string androidAppKey, androidAppIdentifier, iOSAppKey, iOSAppIdentifier;
    bool useAnzuGeneratedTextures = true;
    // BLAnzu passes this on as disableTrackingPrompt, so by default the SDK is told not to show
    // its own tracking prompt.
    bool disableIDFAPopupOnSDKInit = true;
    // BLAnzu falls back to the same level when there is no settings asset.
    int logLevel = 4;  // no logging
    bool useSimpleRunLoop = false;
    bool directGpuTextureUpdates = true;
    bool raycastTriggerIgnore = true;
    bool useEngineImageLoader = false;
    bool useEngineTextureUploader = false;

    // Every platform other than iOS gets the Android values, so an editor or desktop run uses
    // those too. BLAnzu trims the result, so stray blanks around a pasted key do no harm.
    std::string AppKey() const { return CurrentPlatform::Is(Platform::IOS) ? iOSAppKey : androidAppKey; }
    std::string AppIdentifier() const {
        return CurrentPlatform::Is(Platform::IOS) ? iOSAppIdentifier : androidAppIdentifier;
    }

    // The base class's fields are handled first. A new option needs a line here as well as its
    // declaration, or it keeps its default whatever the asset says.
    void Serialize(vb::FieldIO& io) override {
        BLModuleSettings::Serialize(io);
        io("androidAppKey", androidAppKey);
        io("androidAppIdentifier", androidAppIdentifier);
        io("iOSAppKey", iOSAppKey);
        io("iOSAppIdentifier", iOSAppIdentifier);
        io("useAnzuGeneratedTextures", useAnzuGeneratedTextures);
        io("disableIDFAPopupOnSDKInit", disableIDFAPopupOnSDKInit);
        io("logLevel", logLevel);
        io("useSimpleRunLoop", useSimpleRunLoop);
        io("directGpuTextureUpdates", directGpuTextureUpdates);
        io("raycastTriggerIgnore", raycastTriggerIgnore);
        io("useEngineImageLoader", useEngineImageLoader);
        io("useEngineTextureUploader", useEngineTextureUploader);
    }
};

}  // namespace Brightloop
