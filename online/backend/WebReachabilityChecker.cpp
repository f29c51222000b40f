/*
 * Polls a test address, driven by Update: it starts a check when the pause is over, StartCheck
 * sends the request, and Finish records the outcome and sets the time of the next one. A single
 * check counts at a time: _check numbers them and _inFlight tells whether the latest still awaits
 * its answer. Configure has to come before StartContinuous, since StartCheck reads the address and
 * time-out from the settings.
 */
#include "online/backend/WebReachabilityChecker.h"

#include "engine/core/Log.h"
#include "engine/web/WebClient.h"

namespace Pellow {

namespace {
std::chrono::steady_clock::duration Seconds(float s) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<float>(s));
}
}  // namespace

WebReachabilityChecker::WebReachabilityChecker() : _self(std::make_shared<WebReachabilityChecker*>(this)) {}

// Requests still out hold only a weak reference to this cell, so a late answer finds it expired or
// null and returns before touching the destroyed checker.
WebReachabilityChecker::~WebReachabilityChecker() { *_self = nullptr; }

void WebReachabilityChecker::StartContinuous(bool restart) {
    if (_running && !restart) return;
    _running = true;
    // On a restart the earlier request is not cancelled; the new check number makes its answer be
    // ignored.
    StartCheck();
}

void WebReachabilityChecker::StartCheck() {
    ++_check;
    _inFlight = true;
    _started = Clock::now();
    vb::WebRequest request;
    request.url = _settings.url;
    // The client's own time-out a little later than ours: ours decides, and the request still ends.
    request.timeoutSeconds = _settings.timeout + 1.0f;
    request.maxBodyBytes = 4096;
    std::weak_ptr<WebReachabilityChecker*> self = _self;
    const int check = _check;
    if (_settings.debugLogging) vb::Log::Info("[Reachability] checking " + vb::WebClient::Origin(_settings.url));
    vb::WebClient::Send(request, [self, check](const vb::WebResult& result) {
        auto alive = self.lock();
        if (!alive || !*alive) return;
        WebReachabilityChecker& checker = **alive;
        if (check != checker._check || !checker._inFlight) return;  // abandoned after a time-out
        if (!result.ok())
            checker.Finish(NetworkStatus::NotReachable);
        else
            checker.Finish(result.body == checker._settings.expectedBody ? NetworkStatus::Connected
                                                                          : NetworkStatus::WalledGarden);
    });
}

void WebReachabilityChecker::Finish(NetworkStatus status) {
    _inFlight = false;
    _status = status;
    // A walled garden did answer, so it gets the longer pause: with the default settings the next
    // check follows after 10 seconds, against 1 second when nothing was reached.
    const bool connected = status == NetworkStatus::Connected || status == NetworkStatus::WalledGarden;
    _next = Clock::now() + Seconds(connected ? _settings.checkInterval : _settings.checkIntervalNoConnection);
    OnCheckFinished.Invoke();
}

void WebReachabilityChecker::Update() {
    if (!_running) return;
    const auto now = Clock::now();
    if (_inFlight) {
        if (now - _started < Seconds(_settings.timeout)) return;
        // Too slow: the check counts as no connection, and starts again at once.
        _inFlight = false;
        _status = NetworkStatus::NotReachable;
        OnCheckTimedOut.Invoke();
        if (_running) StartCheck();
        return;
    }
    if (now >= _next) StartCheck();
}

}  // namespace Pellow
