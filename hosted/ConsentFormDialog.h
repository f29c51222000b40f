#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class Button;
}

namespace vb::hosted {

// The consent form a consent-form service shows: a dialog over everything with Accept and Refuse.
// A press on either closes it and answers once; a window's player or a headless input script presses.
class ConsentFormDialog : public Component {
public:
    // Builds the dialog on its own canvas, kept across scene loads; `answered` gets whether the
    // player accepted.
    static ConsentFormDialog* Show(std::function<void(bool accepted)> answered);

    Ref<Button> acceptButton;
    Ref<Button> refuseButton;
    // What each button does; a second answer does nothing.
    void Answer(bool accepted);
    // Closes the dialog without an answer (the service went away).
    void Dismiss();

private:
    std::function<void(bool)> _answered;
};

}  // namespace vb::hosted
