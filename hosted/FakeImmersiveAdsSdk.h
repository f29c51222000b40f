#pragma once
#include <memory>
#include <vector>

#include "hosted/ImmersiveAdsSdk.h"

namespace vb::hosted {

// A scriptable immersive network for tests: supported or not, a start that answers or stays silent,
// and each load answered loaded (an empty object as the advertisement), failed or not at all. Tests
// raise impressions and clicks on a loader. Calls are recorded.
class FakeImmersiveAdsSdk : public ImmersiveAdsSdk {
public:
    enum class LoadAnswer { Loaded, Failed, Silence };

    bool supported = true;
    bool initializeSilently = false;
    LoadAnswer loadAnswer = LoadAnswer::Loaded;
    bool showSucceeds = true;

    void Install() { SetInstance(this); }
    void Reset();
    const std::vector<std::shared_ptr<Loader>>& loaders() const { return _loaders; }

    bool IsSupported() const override { return supported; }
    void Initialize(std::function<void()> done) override;
    void Load(const std::shared_ptr<Loader>& loader) override;
    bool Show(Loader& loader) override;

private:
    std::vector<std::shared_ptr<Loader>> _loaders;
};

}  // namespace vb::hosted
