/*
 * Mirrors the QA tracker's flag onto a canvas group, once at start and again at each announcement.
 * Both paths go through Check, which reads the flag from the tracker itself, so the event's
 * argument is not used.
 */
#include "liveops/MP_QATracker_CanvasHandler.h"

#include <utility>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "liveops/MP_QATracker.h"

namespace Pellow {

VB_COMPONENT(MP_QATracker_CanvasHandler);

void MP_QATracker_CanvasHandler::Serialize(vb::FieldIO& io) { io("CGToFollowState", _group); }

void MP_QATracker_CanvasHandler::Start() {
    Check();
    if (MP_QATracker* tracker = MP_QATracker::instance())
        _subscription = tracker->OnQAConfirmed.Subscribe(this, [this](bool isQA) { OnQAConfirmed(isQA); });
}

void MP_QATracker_CanvasHandler::OnDestroy() {
    // Zero means that Start found no tracker to subscribe to, so there is nothing to undo.
    if (!_subscription) return;
    if (MP_QATracker* tracker = MP_QATracker::instance()) tracker->OnQAConfirmed.Unsubscribe(_subscription);
    _subscription = 0;
}

void MP_QATracker_CanvasHandler::Check() {
    MP_QATracker* tracker = MP_QATracker::instance();
    // Without a tracker or a group nothing is changed, so the group keeps the state it already
    // had.
    if (!tracker || !_group) return;
    const bool qa = tracker->is_QA();
    _group->SetAlpha(qa ? 1.0f : 0.0f);
    _group->SetInteractable(qa);
}

void MP_QATracker_CanvasHandler::OnQAConfirmed(bool) {
    MP_QATracker* tracker = MP_QATracker::instance();
    vb::Log::Info("QA CONFIRMED " + gameObject()->name() + " : " +
                  ((tracker && tracker->is_QA()) ? "True" : "False"));
    Check();
}

}  // namespace Pellow
