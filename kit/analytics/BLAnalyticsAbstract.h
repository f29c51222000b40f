/*
 * Connects the analytics manager's broadcast to one concrete back end. A broadcast event reaches
 * the public method of its kind, which hands the shared Send two versions of the work: one to keep
 * for later and one to run now. Before initialization the first goes into PoolEvents; afterwards
 * the second calls the back end's virtual hook and then raises the back end's own callback. A
 * successful OnInitialized replays the pool through the same public methods, and
 * ClearInitialization drops the pool and the subscriptions.
 */
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"
#include "kit/analytics/BLAnalyticsCallbacks.h"
#include "kit/analytics/BLAnalyticsManager.h"
#include "kit/core/BLModuleAbstract.h"
#include "kit/core/BLRemoteConfig.h"

namespace Brightloop {

// What every analytics back end shares: it listens to the manager from creation on, holds every event
// back in PoolEvents until it has started, then sends them in the order they came. A back end switched
// off remotely is cleared at its start, so it neither receives nor queues anything.
template <class TModule, class TCallbacks, class TSettings>
class BLAnalyticsAbstract : public BLModuleAbstract<TModule, TCallbacks, TSettings> {
public:
    using Fields = BLAnalytics::Fields;
    using AdAction = BLAnalytics::AdAction;
    using AdType = BLAnalytics::AdType;

    // An entry repeats the whole public call with copied arguments, so a replayed event gets the
    // same check, log line and callback as a direct one. It also captures this, so it must not be
    // run after the back end is destroyed.
    std::vector<std::function<void()>> PoolEvents;

    BLModule* Parent() const override { return BLAnalyticsManager::Instance(); }

    // The first lambda copies its arguments because it may run long after the caller's strings are
    // gone; the second can hold references because Send runs it before returning. With prog01 "w1"
    // and score 50, the log text ends in " ; w1 ; 50}".
    void SendProgressionEvent(LevelStatus status, const std::string& prog01, int score) {
        Send("Progression Event triggered : ", "{ " + Name(status) + " ; " + prog01 + " ; " + std::to_string(score) + "}",
             [=, this] { SendProgressionEvent(status, prog01, score); },
             [&] {
                 // The hook goes first: if it throws, listeners are not told of an event that was
                 // never passed on.
                 ProgressionEvent(status, prog01, score);
                 this->Callbacks().OnSendProgressionEvent01.Invoke(status, prog01, score);
             });
    }
    void SendProgressionEvent(LevelStatus status, const std::string& prog01, const std::string& prog02, int score) {
        Send("Progression Event triggered : ",
             "{ " + Name(status) + " ; " + prog01 + " ; " + prog02 + " ; " + std::to_string(score) + "}",
             [=, this] { SendProgressionEvent(status, prog01, prog02, score); },
             [&] {
                 ProgressionEvent(status, prog01, prog02, score);
                 this->Callbacks().OnSendProgressionEvent02.Invoke(status, prog01, prog02, score);
             });
    }
    void SendProgressionEvent(LevelStatus status, const std::string& prog01, const std::string& prog02,
                              const std::string& prog03, int score) {
        Send("Progression Event triggered : ",
             "{ " + Name(status) + " ; " + prog01 + " ; " + prog02 + " ; " + prog03 + " ; " + std::to_string(score) + "}",
             [=, this] { SendProgressionEvent(status, prog01, prog02, prog03, score); },
             [&] {
                 ProgressionEvent(status, prog01, prog02, prog03, score);
                 this->Callbacks().OnSendProgressionEvent03.Invoke(status, prog01, prog02, prog03, score);
             });
    }
    void SendDesignEventSimple(const std::string& eventId, float eventValue) {
        Send("Design Event triggered : ", "{ " + eventId + " | value = " + BLRemoteConfig::NumberText(eventValue) + "}",
             [=, this] { SendDesignEventSimple(eventId, eventValue); },
             [&] {
                 DesignEventSimple(eventId, eventValue);
                 this->Callbacks().OnSendDesignEventSimple.Invoke(eventId, eventValue);
             });
    }
    // The value goes into the log line only: the back ends take the fields.
    void SendDesignEventDictio(const std::string& eventId, const Fields& customFields, float eventValue) {
        // Built even when the event will be held, and built again on replay. For eventId "shop"
        // and one field item with value hat, it begins "{ shop ; item = hat | value = ".
        std::string d = "{ " + eventId;
        for (const auto& [k, v] : customFields) d += " ; " + k + " = " + v;
        d += " | value = " + BLRemoteConfig::NumberText(eventValue) + "}";
        Send("Design Event triggered : ", d, [=, this] { SendDesignEventDictio(eventId, customFields, eventValue); },
             [&] {
                 DesignEventDictio(eventId, customFields);
                 // Listeners on the back end's callbacks still get the value that the hook does
                 // not take.
                 this->Callbacks().OnSendDesignEventDictio.Invoke(eventId, customFields, eventValue);
             });
    }
    void SendAdEvent(AdAction adAction, AdType adType, const std::string& adSdkName, const std::string& adPlacement) {
        Send("Ad Event triggered : ",
             "{ " + std::string(vb::EnumToString(adAction)) + " ; " + std::string(vb::EnumToString(adType)) + " ; " +
                 adSdkName + " ; " + adPlacement + "}",
             [=, this] { SendAdEvent(adAction, adType, adSdkName, adPlacement); },
             [&] {
                 AdEvent(adAction, adType, adSdkName, adPlacement);
                 this->Callbacks().OnSendAdEvent.Invoke(adAction, adType, adSdkName, adPlacement);
             });
    }

    // Once started: every held event, in the order it came. A failed start keeps them.
    void SendAllPoolEvents(bool moduleInitialized) {
        if (!moduleInitialized) return;
        this->Log("Sending all pool events");
        // Taken into a local first, because the replayed calls go through Send again. If the back
        // end were not initialized, they would append to PoolEvents, which must not happen to a
        // vector being looped over.
        std::vector<std::function<void()>> pool = std::move(PoolEvents);
        // A moved-from vector is only guaranteed to be valid, so this makes it surely empty.
        PoolEvents.clear();
        for (auto& call : pool) call();
    }

    // Send does not raise this. Passing an event to the hook says nothing about its arrival, so
    // the report has to come from code that knows the outcome.
    void EventReceived(const std::string& eventName, bool eventReceived) {
        this->Callbacks().OnEventReceived.Invoke(eventName, eventReceived);
    }

protected:
    // Runs from InitializeModule. Events keep collecting in PoolEvents until IsInitialized turns
    // true, so a start that finishes later loses none of them.
    virtual void Init() = 0;
    // These hooks are reached through Send once IsInitialized is true, so an implementation need
    // not queue events itself.
    virtual void ProgressionEvent(LevelStatus status, const std::string& prog01, int score) = 0;
    virtual void ProgressionEvent(LevelStatus status, const std::string& prog01, const std::string& prog02, int score) = 0;
    virtual void ProgressionEvent(LevelStatus status, const std::string& prog01, const std::string& prog02,
                                  const std::string& prog03, int score) = 0;
    virtual void DesignEventSimple(const std::string& eventId, float eventValue) = 0;
    virtual void DesignEventDictio(const std::string& eventId, const Fields& customFields) = 0;
    virtual void AdEvent(AdAction adAction, AdType adType, const std::string& adSdkName,
                         const std::string& adPlacement) = 0;

    void InitializeCallbacks() override {
        BLAnalyticsManager* m = BLAnalyticsManager::Instance();
        BLAnalyticsCallbacks& c = m->Callbacks();
        // The back end starts when the manager raises Initialization. The ids are stored because
        // Unsubscribe needs them later.
        _subs.initialization = c.Initialization.Subscribe(this, [this] { this->Initialize(); });
        _subs.p1 = c.OnSendProgressionEvent01.Subscribe(
            this, [this](LevelStatus s, const std::string& a, int score) { SendProgressionEvent(s, a, score); });
        _subs.p2 = c.OnSendProgressionEvent02.Subscribe(
            this, [this](LevelStatus s, const std::string& a, const std::string& b, int score) {
                SendProgressionEvent(s, a, b, score);
            });
        _subs.p3 = c.OnSendProgressionEvent03.Subscribe(
            this, [this](LevelStatus s, const std::string& a, const std::string& b, const std::string& d, int score) {
                SendProgressionEvent(s, a, b, d, score);
            });
        _subs.simple = c.OnSendDesignEventSimple.Subscribe(
            this, [this](const std::string& id, float v) { SendDesignEventSimple(id, v); });
        _subs.dictio = c.OnSendDesignEventDictio.Subscribe(
            this, [this](const std::string& id, const Fields& f, float v) { SendDesignEventDictio(id, f, v); });
        _subs.ad = c.OnSendAdEvent.Subscribe(
            this, [this](AdAction a, AdType t, const std::string& sdk, const std::string& placement) {
                SendAdEvent(a, t, sdk, placement);
            });
        // Listens to the back end's own OnInitialized, not the manager's. The replayed calls test
        // IsInitialized again, so it must already be true when this is raised with ok, or they
        // would land back in the pool.
        _subs.flush = this->Callbacks().OnInitialized.Subscribe(this, [this](bool ok) { SendAllPoolEvents(ok); });
    }
    void InitializeModule() override { Init(); }
    void ClearInitialization() override {
        // Switched off: what was held is never sent.
        PoolEvents.clear();
        // This subscription is on the back end's own callbacks, so it is undone before the check
        // for a manager.
        this->Callbacks().OnInitialized.Unsubscribe(_subs.flush);
        // Without a manager there is no broadcast left to leave, so the ids are simply forgotten.
        if (!BLAnalyticsManager::HasInstance()) {
            _subs = {};
            return;
        }
        BLAnalyticsCallbacks& c = BLAnalyticsManager::Instance()->Callbacks();
        c.Initialization.Unsubscribe(_subs.initialization);
        UnsubscribeEvents();
        _subs = {};
    }
    // Takes the back end off the manager's six events (it keeps its start).
    void UnsubscribeEvents() {
        if (!BLAnalyticsManager::HasInstance()) return;
        BLAnalyticsCallbacks& c = BLAnalyticsManager::Instance()->Callbacks();
        c.OnSendProgressionEvent01.Unsubscribe(_subs.p1);
        c.OnSendProgressionEvent02.Unsubscribe(_subs.p2);
        c.OnSendProgressionEvent03.Unsubscribe(_subs.p3);
        c.OnSendDesignEventSimple.Unsubscribe(_subs.simple);
        c.OnSendDesignEventDictio.Unsubscribe(_subs.dictio);
        c.OnSendAdEvent.Unsubscribe(_subs.ad);
        // Back to the unset value, so that a later ClearInitialization, which calls this method
        // again, does not pass ids that were already given back.
        _subs.p1 = _subs.p2 = _subs.p3 = _subs.simple = _subs.dictio = _subs.ad = 0;
    }

private:
    static std::string Name(LevelStatus s) { return std::string(vb::EnumToString(s)); }

    // Exactly one of the two callables is used: now runs at once, or deferred is stored. A held
    // event is not logged until its replay, so the log shows when events were sent on, not when
    // they arrived.
    template <class Deferred, class Now>
    void Send(const char* logPrefix, const std::string& description, Deferred deferred, Now now) {
        if (this->IsInitialized()) {
            this->Log(logPrefix + description);
            now();
        } else {
            PoolEvents.emplace_back(std::move(deferred));
        }
    }

    // Zero stands for no subscription. The initialization and flush ids are kept apart from the
    // six that UnsubscribeEvents resets.
    struct Subscriptions {
        int initialization = 0, p1 = 0, p2 = 0, p3 = 0, simple = 0, dictio = 0, ad = 0, flush = 0;
    } _subs;
};

}  // namespace Brightloop
