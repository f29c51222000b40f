/*
 * Keeps one replaceable current SDK behind Instance(), which falls back to a static offline one
 * while none is set, and gives tests a fake that records its start and posts the answer for later.
 */
#include "hosted/AdQualitySdk.h"

#include "hosted/DeferredAnswers.h"

namespace vb::hosted {

namespace {
AdQualitySdk*& Current() {
    static AdQualitySdk* current = nullptr;
    return current;
}
}  // namespace

AdQualitySdk::~AdQualitySdk() {
    if (Current() == this) Current() = nullptr;
}

AdQualitySdk& AdQualitySdk::Instance() {
    static OfflineAdQualitySdk offline;
    return Current() ? *Current() : offline;
}

void AdQualitySdk::SetInstance(AdQualitySdk* sdk) { Current() = sdk; }

FakeAdQualitySdk::~FakeAdQualitySdk() {
    if (_installed && &AdQualitySdk::Instance() == this) AdQualitySdk::SetInstance(nullptr);
}

void FakeAdQualitySdk::Install() {
    AdQualitySdk::SetInstance(this);
    _installed = true;
}

void FakeAdQualitySdk::Initialize(int mediation, const AdQualityConfig& given) {
    ++starts;
    mediationSdk = mediation;
    config = given;
    if (!answerStart) return;
    // Copied now, so a test that changes initializeError before the answer arrives does not alter
    // this answer.
    std::optional<std::string> error = initializeError;
    DeferredAnswers::Post([this, error] { OnInitializationComplete.Invoke(error); });
}

}  // namespace vb::hosted
