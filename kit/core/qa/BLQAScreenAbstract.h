#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Brightloop {

// A screen of the QA console; it asks the console for the loading and error popups.
class BLQAScreenAbstract : public vb::Component {
public:
    vb::Event<bool, const std::string&> RequestUpdateLoadingPopup;
    vb::Event<const std::string&, const std::string&, const std::function<void()>&> RequestShowErrorPopup;

    void SetLoadingPopup(bool visible, const std::string& message);
    void ShowErrorPopup(const std::string& message, const std::string& buttonLabel,
                        const std::function<void()>& action = {});
};

}  // namespace Brightloop
