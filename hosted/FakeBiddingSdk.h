#pragma once
#include <optional>
#include <string>

#include "hosted/BiddingSdk.h"

namespace vb::hosted {

// A scriptable bidding SDK for tests: starts after a delay or never; bids answer with `bidResponse`
// or fail with `bidError` on a later frame; requests are recorded as "RequestBid slot WxH[ video]".
class FakeBiddingSdk : public BiddingSdk {
public:
    ~FakeBiddingSdk() override;
    void Install();

    std::optional<float> initializeAfter = 0.0f;
    bool bidsFail = false;
    std::string bidResponse = "bid-response";
    std::string bidError = "no bid";

    void Initialize(const std::string& appId) override;
    bool IsInitialized() const override { return _initialized; }
    void RequestBid(const Request& request, std::function<void(const std::string&)> onSuccess,
                    std::function<void(const std::string&)> onFailure) override;

private:
    bool _initialized = false;
    bool _installed = false;
};

}  // namespace vb::hosted
