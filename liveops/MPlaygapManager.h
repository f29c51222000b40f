#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Pellow {

// A holder of the maker's framework for an offline advertisement network the game does not use.
class MPlaygapManager : public vb::Component {
public:
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

    static inline MPlaygapManager* Instance = nullptr;
    static inline vb::Event<> OnShowISCompleted;
    static inline vb::Event<> OnOnlineRewarded;
    std::function<void(bool)> latestRewardCallback;
};

}  // namespace Pellow
