/*
 * Shows a process's state as an icon and a text, and takes the banner down by a countdown.
 * ChangeProcessStatus activates the object, fills it and may start the countdown; Update runs it
 * down and calls Disable, which clears it. A negative countdown means that none is running.
 */
#include "kit/ui/ProcessStatusUI.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "kit/ui/RMLayoutBuilder.h"

namespace Brightloop {

VB_COMPONENT(ProcessStatusUI);

void ProcessStatusUI::Serialize(vb::FieldIO& io) {
    io("description", description);
    io("Icon", Icon);
    io("completeSprite", completeSprite);
    io("failSprite", failSprite);
    io("inProcessSprite", inProcessSprite);
    io("inprocessMessage", inprocessMessage);
    io("completeMessage", completeMessage);
    io("failedMessage", failedMessage);
}

void ProcessStatusUI::ScheduleDisable(float seconds) {
    // Both calls stand, as scheduled calls do: the earlier one hides the banner.
    _hideIn = _hideIn < 0 ? seconds : std::min(_hideIn, seconds);
}

void ProcessStatusUI::ChangeProcessStatus(ProcessStatus status, const std::string& message, bool autoHide) {
    RMLayoutBuilder::RebuildLayout();
    gameObject()->SetActive(true);
    RMLayoutBuilder::RebuildLayout();
    // An empty message falls back to the state's own text; a missing icon or text field is
    // skipped.
    auto show = [&](const std::string& icon, const std::string& fallback) {
        if (Icon) Icon->SetIcon(icon);
        if (description) description->SetText(message.empty() ? fallback : message);
    };
    switch (status) {
        case ProcessStatus::Complete:
            show(completeSprite, completeMessage);
            ScheduleDisable(2.0f);
            break;
        case ProcessStatus::Failed:
            show(failSprite, failedMessage);
            ScheduleDisable(2.0f);
            break;
        // No countdown starts here, so work in progress stays visible unless autoHide is set.
        case ProcessStatus::InProcess: show(inProcessSprite, inprocessMessage); break;
    }
    // Repeated after the text is set, so the layout fits the new words.
    RMLayoutBuilder::RebuildLayout();
    // For Complete or Failed the 2 s already set wins, as min(2, 4) is 2; in process, with nothing
    // pending, the banner gets 4 s.
    if (autoHide) ScheduleDisable(4.0f);
}

void ProcessStatusUI::Update() {
    if (_hideIn < 0) return;
    _hideIn -= vb::Time::deltaTime();
    if (_hideIn <= 0) Disable();
}

void ProcessStatusUI::Disable() {
    // Back to the idle value, so the next showing does not inherit an old countdown.
    _hideIn = -1.0f;
    gameObject()->SetActive(false);
}

}  // namespace Brightloop
