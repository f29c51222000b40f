/*
 * Pairs a list of ratio types with the integer parts of each ratio. The constructor fills the
 * parts from the type, and the two conversions read only those parts, so changing the type
 * afterwards does not change their results.
 */
#pragma once
#include "engine/core/EnumNames.h"

namespace Brightloop {

// The aspect ratios an immersive display advertisement can be requested in.
class BLGoogleAdAspectRatio {
public:
    // The values are written out because the constructor uses them as table indices. A new type
    // needs the next number, a table row, a wider range check in the constructor and an entry in
    // the name list below.
    enum class Type {
        Ratio_6x5 = 0,
        Ratio_1x2 = 1,
        Ratio_1x1 = 2,
        Ratio_32x5 = 3,
        Ratio_16x5 = 4,
        Ratio_364x45 = 5,
        Ratio_4x5 = 6,
        Ratio_97x25 = 7,
        Ratio_19x10 = 8,
        Ratio_39x5 = 9
    };

    Type type = Type::Ratio_6x5;
    // While these are 0, as for a type outside the table, both conversions return 0.
    int widthRatio = 0;
    int heightRatio = 0;

    // A type outside the table leaves both ratios 0.
    explicit BLGoogleAdAspectRatio(Type t);
    float GetWidthFromHeight(float height) const;
    float GetHeightFromWidth(float width) const;
};

VB_ENUM_NAMES(BLGoogleAdAspectRatio::Type, {BLGoogleAdAspectRatio::Type::Ratio_6x5, "Ratio_6x5"},
              {BLGoogleAdAspectRatio::Type::Ratio_1x2, "Ratio_1x2"}, {BLGoogleAdAspectRatio::Type::Ratio_1x1, "Ratio_1x1"},
              {BLGoogleAdAspectRatio::Type::Ratio_32x5, "Ratio_32x5"}, {BLGoogleAdAspectRatio::Type::Ratio_16x5, "Ratio_16x5"},
              {BLGoogleAdAspectRatio::Type::Ratio_364x45, "Ratio_364x45"},
              {BLGoogleAdAspectRatio::Type::Ratio_4x5, "Ratio_4x5"}, {BLGoogleAdAspectRatio::Type::Ratio_97x25, "Ratio_97x25"},
              {BLGoogleAdAspectRatio::Type::Ratio_19x10, "Ratio_19x10"}, {BLGoogleAdAspectRatio::Type::Ratio_39x5, "Ratio_39x5"})

}  // namespace Brightloop
