/*
 * Builds the consent popup designs from their prefabs when the module wakes, and keeps only those
 * that loaded without errors and can be answered. RequestShow later picks one by the remote
 * "GdprDisplay" value and shows a copy of it. The copy's OnValidated brings the answer back
 * through UpdateConsent and then InitializationComplete. When no popup can be shown, consent is
 * refused and the module completes as failed.
 */
#include "kit/consent/BLCustomGDPRAbstract.h"

#include <thread>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Transform.h"
#include "kit/core/BLRemoteConfig.h"

namespace Brightloop {

void BLCustomGDPRAbstract::SerializeDesigns(vb::FieldIO& io) { io("gdprWindows", _gdprWindowPrefabs); }

void BLCustomGDPRAbstract::OnAwake() {
    BLGdprAbstract::OnAwake();
    vb::Component* host = Host();
    for (const std::string& name : _gdprWindowPrefabs) {
        // The prefab's own errors (its file and field) are logged as it is read; any of them
        // rejects the design rather than showing a popup built from guesses.
        int errors = 0;
        const std::thread::id self = std::this_thread::get_id();
        // Counts only errors logged on this thread, so that another thread failing meanwhile does
        // not reject a sound design.
        int listener = vb::Log::AddListener([&errors, self](const vb::LogEntry& e) {
            if (e.level == vb::LogLevel::Error && std::this_thread::get_id() == self) ++errors;
        });
        vb::GameObject* go = vb::SceneFile::InstantiatePrefab(name, host->transform());
        // The listener holds a reference to the local errors counter, so it must go before this
        // pass of the loop ends.
        vb::Log::RemoveListener(listener);
        BLGDPRDisplayAbstract* design = go ? go->GetComponentInChildren<BLGDPRDisplayAbstract>(true) : nullptr;
        std::string why;
        if (!design)
            why = "not a consent popup design";
        else if (errors > 0)
            why = "the design has errors";
        else if (!design->Answerable())
            why = "the design has no button that answers it";
        if (!why.empty()) {
            vb::Log::Error("data/prefabs/" + name + ".json: gdprWindows: " + why + "; it is left out");
            if (go) vb::DestroyImmediate(go);
            continue;
        }
        gdprWindows.emplace_back(design);
    }
}

BLGDPRDisplayAbstract* BLCustomGDPRAbstract::ChooseDesign(int display) {
    BLGDPRDisplayAbstract* first = nullptr;
    for (const auto& ref : gdprWindows) {
        BLGDPRDisplayAbstract* design = ref.get();
        if (!design || !design->Answerable()) continue;
        // With designs valued 1, 3 and 3, display 3 gives the second one, while display 7 matches
        // none and falls back to the first.
        if (design->RemoteConfigValue == display) return design;
        if (!first) first = design;
    }
    if (first)
        LogWarning("No consent design answers GdprDisplay " + std::to_string(display) + " : the first design is shown");
    return first;
}

void BLCustomGDPRAbstract::RequestShow() {
    BLGDPRDisplayAbstract* design = ChooseDesign(BLRemoteConfig::GetIntValue("GdprDisplay"));
    if (!design) {
        // Without a design nobody can be asked: no consent, and the flow goes on.
        LogWarning("No consent design to show : consent is refused");
        UpdateConsent(BLGDPRStatus::Refused());
        InitializationComplete(false);
        return;
    }
    // The kept design serves as a template: only the copy is shown and takes the answer.
    vb::GameObject* copy = vb::Instantiate(design->gameObject(), Host()->transform());
    BLGDPRDisplayAbstract* shown = copy ? copy->GetComponentInChildren<BLGDPRDisplayAbstract>(true) : nullptr;
    if (!shown) {
        UpdateConsent(BLGDPRStatus::Refused());
        InitializationComplete(false);
        return;
    }
    _currentGdpr = shown;
    vb::Log::Info(FormatLog({"Consent popup shown : " + copy->name()}));
    // Subscribed before ShowGDPR so that no answer is missed. The consent is applied before
    // completion, so whatever completion starts finds the new answer in place.
    shown->OnValidated.Subscribe(Host(), [this](const BLGDPRStatus& status) {
        UpdateConsent(status);
        InitializationComplete(true);
    });
    shown->ShowGDPR();
}

}  // namespace Brightloop
