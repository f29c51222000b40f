/*
 * Compares the device's advertising id with a remotely supplied JSON list and latches a match in
 * _isQA, which nothing here resets. Listeners hear the result before the messaging step starts,
 * and both happen even when the list is empty or unreadable.
 */
#include "liveops/MP_QATracker.h"

#include "engine/core/FieldIO.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "kit/core/tools/CurrentPlatform.h"
#include "liveops/MurrowFCM.h"

namespace Pellow {

VB_COMPONENT(MP_QATracker);

void MP_QATracker::Awake() { _instance = this; }

void MP_QATracker::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

std::string MP_QATracker::GetAndroidAdvertiserId() {
    if (!_idForTests.empty()) return _idForTests;
    std::string id;
    bool limited = true;
    Brightloop::CurrentPlatform::GetAdvertisingId(id, limited);
    return id;
}

void MP_QATracker::Parse_QA_IDS(const std::string& qa_ids) {
    // Stays an empty array when the text is empty or refused, so the loop visits nothing and the
    // steps after it still run.
    vb::Json list = vb::Json::array();
    vb::Json parsed;
    std::string why;
    if (qa_ids.empty()) {
        vb::Log::Info("MP_CheckQAIDS : the list is empty");
    } else if (!vb::JsonFile::Parse(qa_ids, parsed, why) || !parsed.is_array()) {
        vb::Log::Warning("MP_CheckQAIDS : \"qa_ids\" is not a JSON array; no device is a QA device");
    } else {
        list = std::move(parsed);
    }
    const std::string id = GetAndroidAdvertiserId();
    vb::Log::Info("MP_DEVICEID : " + id);
    for (const vb::Json& element : list) {
        vb::Log::Info("MP_CheckQAIDS : " + element.dump());
        // get_ref throws on a value of another type, so numbers, nulls and objects are skipped
        // first.
        if (!element.is_string()) continue;
        const std::string& entry = element.get_ref<const std::string&>();
        if (!id.empty() && !entry.empty() && entry == id) _isQA = true;
    }
    if (OnQAConfirmed.HasSubscribers()) OnQAConfirmed.Invoke(_isQA);
    if (auto* fcm = MurrowFCM::Instance()) fcm->InitializeFCM();
}

}  // namespace Pellow
