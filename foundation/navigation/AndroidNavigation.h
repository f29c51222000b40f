#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class Button;
}

namespace Pellow {

// The back key (Escape) has one meaning on every screen: it presses the close button of the top-most
// open panel, as a tap would, and leaves the game when no panel is open. Panels take part by tagging
// their close button: "close_over_ui" for popups that lie over other interface, "close" for ordinary
// screens. Works in every build.
class AndroidNavigation : public vb::Component {
public:
    static constexpr const char* cOverUiTag = "close_over_ui";
    static constexpr const char* cCloseTag = "close";

    // The last one made (the game has one, in the main scene).
    static AndroidNavigation* instance() { return _instance.get(); }

    void Awake() override;
    void Update() override;

    // What one back-key press does; false when nothing was open and the game was asked to quit.
    bool Back();
    // The button a press would take now: the first active "close_over_ui" object's button, else the
    // first active "close" object's; an object with the tag but no button counts as not found.
    static vb::Button* FindCloseButton();

private:
    static inline vb::Ref<AndroidNavigation> _instance;
    vb::Ref<vb::Button> _actionToStart;  // the chosen close button, empty between presses
};

}  // namespace Pellow
