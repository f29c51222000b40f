/*
 * Keeps the push service in use and gives the two ways a token request can go: the base only
 * counts it, the fake also answers after a delay. Instance prefers the service given to
 * SetInstance.
 */
#include "hosted/PushMessaging.h"

#include "hosted/DeferredAnswers.h"

namespace vb::hosted {
namespace {

PushMessaging*& Current() {
    static PushMessaging* current = nullptr;
    return current;
}

}  // namespace

PushMessaging::PushMessaging() : _life(std::make_shared<int>(0)) {}

PushMessaging::~PushMessaging() {
    // Clears the slot only if it holds this object, so a replacement set earlier stays in use.
    if (Current() == this) Current() = nullptr;
}

PushMessaging& PushMessaging::Instance() {
    static PushMessaging shipped;
    return Current() ? *Current() : shipped;
}

void PushMessaging::SetInstance(PushMessaging* service) { Current() = service; }

void PushMessaging::Later(std::function<void()> answer, float delay) {
    DeferredAnswers::Post(std::move(answer), delay, std::weak_ptr<int>(_life));
}

void PushMessaging::GetTokenAsync(Done) {
    // No push channel on a desktop: the request stays open.
    CountRequest();
}

void FakePushMessaging::DeliverTokenAfter(std::string token, float delaySeconds) {
    Later([this, token = std::move(token)] { TokenReceived.Invoke(token); }, delaySeconds);
}

void FakePushMessaging::GetTokenAsync(Done done) {
    CountRequest();
    // Token and fault are copied now, so scripting a new answer does not change a pending request.
    Later([done = std::move(done), token = _token, fault = _fault] {
        if (!done) return;
        if (fault.empty())
            done(true, token);
        else
            done(false, fault);
    }, _delay);
}

}  // namespace vb::hosted
