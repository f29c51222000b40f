/*
 * Forwards popup requests from a screen to whoever subscribed to its events; with no subscriber
 * the request is dropped and the screen simply carries on.
 */
#include "kit/core/qa/BLQAScreenAbstract.h"

namespace Brightloop {

void BLQAScreenAbstract::SetLoadingPopup(bool visible, const std::string& message) {
    if (RequestUpdateLoadingPopup.HasSubscribers()) RequestUpdateLoadingPopup.Invoke(visible, message);
}

void BLQAScreenAbstract::ShowErrorPopup(const std::string& message, const std::string& buttonLabel,
                                        const std::function<void()>& action) {
    if (RequestShowErrorPopup.HasSubscribers()) RequestShowErrorPopup.Invoke(message, buttonLabel, action);
}

}  // namespace Brightloop
