#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Brightloop {

// The name of a component's own type, without its namespace (popup and field ids).
std::string TypeNameOf(const vb::Component& component);

// A piece of the kit's popup framework that can be shown and hidden.
class HideableObject : public vb::Component {
public:
    virtual void Show() = 0;
    virtual void Hide() = 0;

    // The name of the object's own type, without its namespace: the id of popups and fields.
    std::string TypeName() const;
};

}  // namespace Brightloop
