/*
 * Declares a loading-screen component together with the two enums that pick how it runs and how it
 * ends. The public fields are its configuration, while the private timers, the closed flag and the
 * listener fields carry the state of one run from one engine callback to the next. Other code can
 * read whether the screen has closed and its total time through const getters, but cannot set
 * either of them.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"

namespace vb {
class Image;
}

namespace Brightloop {

enum class LoadedAction { LoadNextScene = 0, ClosePanel = 1 };
VB_ENUM_NAMES(LoadedAction, {LoadedAction::LoadNextScene, "LoadNextScene"}, {LoadedAction::ClosePanel, "ClosePanel"})
enum class ProgressMode { LoadWithInit = 0, LoadWithTime = 1 };
VB_ENUM_NAMES(ProgressMode, {ProgressMode::LoadWithInit, "LoadWithInit"}, {ProgressMode::LoadWithTime, "LoadWithTime"})

// A loading screen that waits for the kit (or at most MaxLoadingTime), then loads the next scene or
// closes; it closes exactly once.
class BLLoadingScreen : public vb::Component {
public:
    vb::Ref<vb::Image> ProgressBar;
    LoadedAction ActionWhenLoaded = LoadedAction::LoadNextScene;
    float MaxLoadingTime = 10.0f;
    ProgressMode Mode = ProgressMode::LoadWithInit;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool closed() const { return _closed; }
    float totalTime() const { return _totalTime; }

private:
    void Close();
    void RemoveListeners();

    bool _useCheckInit = true;
    bool _closed = false;
    float _initCounter = 0.0f;
    float _timer = 0.0f;
    float _totalTime = 0.0f;
    int _kitListener = 0, _appOpenLoaded = 0, _appOpenClosed = 0, _appOpenFailed = 0;
};

}  // namespace Brightloop
