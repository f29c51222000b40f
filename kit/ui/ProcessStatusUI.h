#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kit/ui/ProcessStatus.h"

namespace vb {
class Text;
}  // namespace vb

namespace Brightloop {

// A banner that tells how a process goes: in process, complete or failed (the last two hide
// themselves after 2 s). Its pictures are icon names of the interface's icon font.
class ProcessStatusUI : public vb::Component {
public:
    vb::Ref<vb::Text> description;
    vb::Ref<vb::Text> Icon;
    std::string completeSprite = "check", failSprite = "close", inProcessSprite = "reset";
    std::string inprocessMessage = "Working...", completeMessage = "Done", failedMessage = "Failed";

    void Serialize(vb::FieldIO& io) override;
    void Update() override;

    void ChangeProcessStatus(ProcessStatus status, const std::string& message, bool autoHide);
    void Disable();
    // Seconds of game time until the banner hides itself; negative when nothing is due.
    float hideIn() const { return _hideIn; }

private:
    void ScheduleDisable(float seconds);
    float _hideIn = -1.0f;
};

}  // namespace Brightloop
