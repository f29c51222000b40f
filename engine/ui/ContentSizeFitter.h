#pragma once
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/ui/LayoutInterfaces.h"

namespace vb {

// Sizes its own rectangle to its content's minimum or preferred size (a text's, or a layout group's
// on the same object).
class ContentSizeFitter : public Component, public ILayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    void Serialize(FieldIO& io) override;
    FitMode horizontalFit() const { return _horizontal; }
    void SetHorizontalFit(FitMode m) { _horizontal = m; }
    FitMode verticalFit() const { return _vertical; }
    void SetVerticalFit(FitMode m) { _vertical = m; }

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

private:
    void Fit(int axis);
    FitMode _horizontal = FitMode::Unconstrained;
    FitMode _vertical = FitMode::Unconstrained;
};

VB_ENUM_NAMES(ContentSizeFitter::FitMode, {ContentSizeFitter::FitMode::Unconstrained, "Unconstrained"},
              {ContentSizeFitter::FitMode::MinSize, "MinSize"},
              {ContentSizeFitter::FitMode::PreferredSize, "PreferredSize"})

}  // namespace vb
