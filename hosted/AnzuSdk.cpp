/*
 * Records calls to the in-game advertising SDK as text and keeps the current instance, with an
 * offline one as fallback. An AnzuAd announces itself from its own Start to whichever instance is
 * current then. The offline SDK answers later: ready after its start, and empty for each channel
 * added.
 */
#include "hosted/AnzuSdk.h"

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "hosted/DeferredAnswers.h"

namespace vb::hosted {

VB_COMPONENT(AnzuAd);
VB_COMPONENT(AnzuAnimatedTexture);
VB_COMPONENT(AnzuRuntime);

namespace {
AnzuSdk*& Current() {
    static AnzuSdk* current = nullptr;
    return current;
}
}  // namespace

AnzuSdk::AnzuSdk() : _life(std::make_shared<int>(0)) {}

AnzuSdk::~AnzuSdk() {
    if (Current() == this) Current() = nullptr;
}

AnzuSdk& AnzuSdk::Instance() {
    static OfflineAnzuSdk offline;
    return Current() ? *Current() : offline;
}

void AnzuSdk::SetInstance(AnzuSdk* sdk) { Current() = sdk; }

void AnzuSdk::SetLogLevel(int level) { Record("SetLogLevel " + std::to_string(level)); }

void AnzuSdk::SetGdprConsent(bool consent, const std::string* consentString) {
    Record(std::string("SetGdprConsent ") + (consent ? "true" : "false") + " " + (consentString ? *consentString : "null"));
}

// The settings are kept whole, but the log shows only whether the app key is set.
void AnzuSdk::SetAppSettings(const AppSettings& settings) {
    _settings = settings;
    Record(std::string("SetAppSettings key ") + (settings.appKey.empty() ? "empty" : "set") + " id " +
           settings.appIdentifier);
}

void AnzuSdk::Start() { Record("Start"); }

void AnzuAd::Start() { AnzuSdk::Instance().ChannelAdded(this); }

void AnzuSdk::ChannelAdded(AnzuAd*) { Record("ChannelAdded"); }

void OfflineAnzuSdk::Start() {
    AnzuSdk::Start();
    Later([this] { OnReady.Invoke(); });
}

void OfflineAnzuSdk::ChannelAdded(AnzuAd* ad) {
    AnzuSdk::ChannelAdded(ad);
    // The answer comes later, when the channel may be gone, so it holds a Ref and tests it instead
    // of keeping the bare pointer.
    Ref<AnzuAd> channel(ad);
    Later([channel] {
        if (channel) channel->OnChannelEmpty.Invoke();
    });
}

int AnzuSdk::CountCalls(const std::string& prefix) const {
    int n = 0;
    for (const std::string& c : _calls)
        if (c.rfind(prefix, 0) == 0) ++n;
    return n;
}

void AnzuSdk::Later(std::function<void()> answer, float delay) {
    DeferredAnswers::Post(std::move(answer), delay, std::weak_ptr<int>(_life));
}

}  // namespace vb::hosted
