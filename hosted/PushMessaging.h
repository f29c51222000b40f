#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace vb::hosted {

// The hosted push-messaging service: the device's registration token, asked for or delivered by the
// service on its own, on the main thread on a later frame. The program ships with a desktop build's
// service, which has no push channel: no token ever comes and a request never completes.
class PushMessaging {
public:
    PushMessaging();
    virtual ~PushMessaging();
    PushMessaging(const PushMessaging&) = delete;
    PushMessaging& operator=(const PushMessaging&) = delete;

    // A token the service delivered on its own.
    Event<const std::string&> TokenReceived;

    // `done(true, token)` with the token, `done(false, error)` when the request faulted.
    using Done = std::function<void(bool ok, const std::string& tokenOrError)>;
    virtual void GetTokenAsync(Done done);

    int tokenRequests() const { return _requests; }

    static PushMessaging& Instance();
    // Nothing: back to the shipped service.
    static void SetInstance(PushMessaging* service);

protected:
    void Later(std::function<void()> answer, float delay = 0.0f);
    void CountRequest() { ++_requests; }

private:
    std::shared_ptr<int> _life;
    int _requests = 0;
};

// A push service for tests: delivers a token at a set time, answers requests with a token or a fault.
class FakePushMessaging : public PushMessaging {
public:
    // The service delivers `token` on its own after `delaySeconds`.
    void DeliverTokenAfter(std::string token, float delaySeconds);
    // Requests answer with this token after the delay.
    void ScriptToken(std::string token, float delaySeconds = 0.0f) {
        _token = std::move(token);
        _fault.clear();
        _delay = delaySeconds;
    }
    // Requests fault with this error.
    void ScriptFault(std::string error) { _fault = std::move(error); }

    void GetTokenAsync(Done done) override;

private:
    std::string _token = "fake-push-token-0000000000";
    std::string _fault;
    float _delay = 0.0f;
};

}  // namespace vb::hosted
