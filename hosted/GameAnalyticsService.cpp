/*
 * Records analytics events in memory and hands out the service instance the game talks to. The
 * New...Event methods each turn their arguments into one GAEvent and pass it to Keep, which marks
 * whether it would be sent and adds it to a bounded queue. CountDesign and FindDesign read that
 * queue, so events already pushed out or cleared no longer count. The fake checks a design id
 * against its refusals first, then takes the same recording path.
 */
#include "hosted/GameAnalyticsService.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/TypeRegistry.h"

namespace vb::hosted {

VB_COMPONENT(GameAnalyticsServiceObject);

namespace {
// Null means no override. As a function-local static it is ready even when first used during
// static initialisation.
GameAnalyticsService*& Current() {
    static GameAnalyticsService* current = nullptr;
    return current;
}
}  // namespace

const char* GAProgressionStatusName(GAProgressionStatus status) {
    switch (status) {
        case GAProgressionStatus::Start: return "Start";
        case GAProgressionStatus::Complete: return "Complete";
        case GAProgressionStatus::Fail: return "Fail";
    }
    // Reached just by a value outside the enumerators.
    return "Start";
}

const char* GAAdActionName(GAAdAction action) {
    static const char* names[] = {"Clicked", "FailedShow", "Loaded", "Request", "RewardReceived", "Show"};
    // Indexed by the enumerator's value, so this order must match GAAdAction: FailedShow is 1 and
    // picks the second name.
    return names[static_cast<int>(action)];
}

const char* GAAdTypeName(GAAdType type) {
    static const char* names[] = {"Banner", "Interstitial", "OfferWall", "Playable", "RewardedVideo", "Video"};
    return names[static_cast<int>(type)];
}

int GameAnalyticsServiceSettings::PlatformIndex(const std::string& platform) const {
    // With duplicate platform names the first one wins.
    for (size_t i = 0; i < platforms.size(); ++i)
        if (platforms[i].platform == platform) return static_cast<int>(i);
    return -1;
}

GameAnalyticsService::~GameAnalyticsService() {
    // Clears the pointer just when it is this object, so destroying a replaced service leaves its
    // successor installed.
    if (Current() == this) Current() = nullptr;
}

GameAnalyticsService& GameAnalyticsService::Instance() {
    static GameAnalyticsService shipped;
    return Current() ? *Current() : shipped;
}

void GameAnalyticsService::SetInstance(GameAnalyticsService* service) { Current() = service; }

void GameAnalyticsService::Initialize() {
    ++_initializeCalls;
    _initialized = true;
}

void GameAnalyticsService::Keep(GAEvent event) {
    // Fixed at the time of the call: an event kept before Initialize stays unsubmitted afterwards.
    event.submitted = _initialized && _submission;
    // Dropping the oldest first holds the limit: with 1000 kept, the next event pushes out the
    // first.
    if (_events.size() >= kKeptEvents) _events.pop_front();
    _events.push_back(std::move(event));
}

void GameAnalyticsService::NewProgressionEvent(GAProgressionStatus status, const std::vector<std::string>& parts,
                                               std::optional<int> score) {
    GAEvent e;
    e.kind = GAEvent::Kind::Progression;
    e.status = GAProgressionStatusName(status);
    e.parts = parts;
    // The parts "World1" and "Level3" give "World1:Level3"; no parts leave the name empty.
    for (size_t i = 0; i < parts.size(); ++i) e.name += (i ? ":" : "") + parts[i];
    if (score) e.value = *score;
    Keep(std::move(e));
}

void GameAnalyticsService::NewDesignEvent(const std::string& eventId, std::optional<float> value) {
    GAEvent e;
    // The kind is left at its default, Design.
    e.name = eventId;
    if (value) e.value = *value;
    Keep(std::move(e));
}

void GameAnalyticsService::NewDesignEvent(const std::string& eventId,
                                          const std::vector<std::pair<std::string, std::string>>& fields) {
    GAEvent e;
    e.name = eventId;
    e.fields = fields;
    Keep(std::move(e));
}

void GameAnalyticsService::NewAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName,
                                      const std::string& placement) {
    GAEvent e;
    e.kind = GAEvent::Kind::Ad;
    e.name = sdkName;
    e.parts = {GAAdActionName(action), GAAdTypeName(type), placement};
    Keep(std::move(e));
}

void GameAnalyticsService::NewErrorEvent(GAErrorSeverity severity, const std::string& message) {
    GAEvent e;
    e.kind = GAEvent::Kind::Error;
    e.name = message;
    // Stored as the number's text, so Warning becomes "3".
    e.status = std::to_string(static_cast<int>(severity));
    Keep(std::move(e));
}

int GameAnalyticsService::CountDesign(const std::string& eventId) const {
    return static_cast<int>(std::count_if(_events.begin(), _events.end(), [&](const GAEvent& e) {
        return e.kind == GAEvent::Kind::Design && e.name == eventId;
    }));
}

// The pointer refers into the queue and holds until that event is pushed out or the events are
// cleared.
const GAEvent* GameAnalyticsService::FindDesign(const std::string& eventId) const {
    for (const GAEvent& e : _events)
        if (e.kind == GAEvent::Kind::Design && e.name == eventId) return &e;
    return nullptr;
}

void FakeGameAnalyticsService::Check(const std::string& eventId) const {
    // Matches the whole id and throws before anything is kept, so a refused event leaves no
    // record.
    if (std::find(_refused.begin(), _refused.end(), eventId) != _refused.end())
        throw std::runtime_error("design event refused: " + eventId);
}

void FakeGameAnalyticsService::NewDesignEvent(const std::string& eventId, std::optional<float> value) {
    Check(eventId);
    GameAnalyticsService::NewDesignEvent(eventId, value);
}

void FakeGameAnalyticsService::NewDesignEvent(const std::string& eventId,
                                              const std::vector<std::pair<std::string, std::string>>& fields) {
    Check(eventId);
    GameAnalyticsService::NewDesignEvent(eventId, fields);
}

}  // namespace vb::hosted
