/*
 * Gives popup fields a common base: a section sets uiSection first, then calls
 * CheckActivationField, then InitalizeField, and later UpdateField to refresh.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Brightloop {

class UISection;

// A field of a popup section.
class UIField : public vb::Component {
public:
    vb::Ref<UISection> uiSection;

    void Serialize(vb::FieldIO& io) override;
    virtual void CheckActivationField() {}
    virtual void InitalizeField() = 0;
    virtual void UpdateField() = 0;
    void InitFieldWithUISection(UISection* section);
};

}  // namespace Brightloop
