/*
 * Guards the shipped configuration: the layer masks used by the figure's look-ahead and by the
 * launch path predictor must include portal screens and keep four ordinary layers. It reads the
 * real configuration assets, so an edit to their masks can make it fail without any code change.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Layers.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/PlayerConfig.h"
#include "foundation/config/TrajectoryPredictorConfig.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

class PortalScreenLayerMasksTest : public vb::test::EngineFixture {};

// The figure's look-ahead and the launch path predictor see portal screens (and still what they saw).
TEST_F(PortalScreenLayerMasksTest, TheShippedLookAheadAndPredictorMasksSeePortalScreens) {
    ConfigFinder* finder = ConfigFinder::Instance();
    ASSERT_NE(finder, nullptr);
    ASSERT_NE(finder->PlayerConfig(), nullptr);
    ASSERT_NE(finder->TrajectoryPredictorConfig(), nullptr);
    const int screen = vb::Layers::NameToLayer("PortalScreen");
    // Pins the layer to index 14, since 1 << 14 = 16384. The masks store bits and not names, so
    // moving the layer would silently change what they select.
    ASSERT_EQ(1 << screen, 16384);
    struct Case {
        const char* field;
        int32_t mask;
    };
    const Case cases[] = {
        {"PlayerConfig.PerceptionCheckLayers", finder->PlayerConfig()->PerceptionCheckLayers},
        {"PlayerConfig.TrajectoryCheckLayers", finder->PlayerConfig()->TrajectoryCheckLayers},
        {"TrajectoryPredictorConfig.CollidableLayers", finder->TrajectoryPredictorConfig()->CollidableLayers},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(vb::Layers::MaskContains(c.mask, screen)) << c.field;
        for (const char* kept : {"Default", "Water", "Sliceable", "Vessel"})
            EXPECT_TRUE(vb::Layers::MaskContains(c.mask, vb::Layers::NameToLayer(kept))) << c.field << " " << kept;
    }
}

}  // namespace
}  // namespace Pellow::test
