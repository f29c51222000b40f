#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class CanvasGroup;
class FieldIO;
}  // namespace vb

namespace Pellow {

// Shows a group of QA-only controls on the maker's test devices and hides it elsewhere; it follows the
// QA tracker's answer, and a handler that starts after the test applies it at once.
class MP_QATracker_CanvasHandler : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Start() override;
    void OnDestroy() override;

    // The tracker's state onto the group: seen and usable exactly on a QA device.
    void Check();
    void OnQAConfirmed(bool isQA);

    vb::CanvasGroup* CGToFollowState() const { return _group.get(); }
    void SetGroup(vb::CanvasGroup* group) { _group = group; }

private:
    vb::Ref<vb::CanvasGroup> _group;
    int _subscription = 0;
};

}  // namespace Pellow
