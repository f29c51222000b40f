#pragma once
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Pellow {

// Marks the maker's test devices: the remote value "qa_ids" is a JSON array of advertising ids, and a
// device whose own id is listed (exactly, letter case included) is a QA device for the rest of the run.
// An empty or unread id never matches and empty entries are skipped, so a device without an id is never
// taken for a test device. A text that is empty or not a JSON array counts as an empty list (logged), so
// the remote run still saves and completes.
class MP_QATracker : public vb::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    static MP_QATracker* instance() { return _instance; }

    bool is_QA() const { return _isQA; }
    // Listeners get is_QA after each test.
    vb::Event<bool> OnQAConfirmed;

    // Tests the device against the list, tells the listeners, then starts the push-token step.
    void Parse_QA_IDS(const std::string& qa_ids);
    // The device's advertising id; empty when the platform has none.
    static std::string GetAndroidAdvertiserId();
    // Tests: the id this device reports (empty: the platform's, which a desktop does not have).
    static void SetAdvertiserIdForTests(std::string id) { _idForTests = std::move(id); }

private:
    bool _isQA = false;
    static inline MP_QATracker* _instance = nullptr;
    static inline std::string _idForTests;
};

}  // namespace Pellow
