#pragma once
#include <functional>
#include <string>
#include <vector>

namespace vb::hosted {

// The header-bidding SDK: started with an app id, it answers bid requests for a slot (with a size,
// or none for a plain interstitial) with a response or an error, on a later frame. The program
// ships with the unreachable one: it never starts and every bid fails.
class BiddingSdk {
public:
    struct Request {
        std::string slotId;
        int width = 0, height = 0;  // 0 x 0: no size
        bool video = false;
    };

    virtual ~BiddingSdk();

    virtual void Initialize(const std::string& appId) = 0;
    virtual bool IsInitialized() const = 0;
    void SetUseGeoLocation(bool on) { Record(std::string("SetUseGeoLocation ") + (on ? "true" : "false")); }
    void SetTesting(bool on) { Record(std::string("SetTesting ") + (on ? "true" : "false")); }
    void SetLogging(bool on) { Record(std::string("SetLogging ") + (on ? "true" : "false")); }
    virtual void RequestBid(const Request& request, std::function<void(const std::string& response)> onSuccess,
                            std::function<void(const std::string& error)> onFailure) = 0;

    const std::vector<std::string>& calls() const { return _calls; }
    int CountCalls(const std::string& prefix) const;

    static BiddingSdk& Instance();
    static void SetInstance(BiddingSdk* sdk);

protected:
    void Record(std::string call) { _calls.push_back(std::move(call)); }

private:
    std::vector<std::string> _calls;
};

// Unreachable: never starts; every bid fails on the next frame.
class OfflineBiddingSdk : public BiddingSdk {
public:
    void Initialize(const std::string& appId) override;
    bool IsInitialized() const override { return false; }
    void RequestBid(const Request& request, std::function<void(const std::string&)> onSuccess,
                    std::function<void(const std::string&)> onFailure) override;
};

}  // namespace vb::hosted
