/*
 * Spaces marks along a line and hands them one by one to a replaceable drawer function. Both draw
 * calls share SphereLineMarks for the positions and do nothing until SetDrawer has supplied a
 * function.
 */
#include "foundation/utils/DrawUtils.h"

#include <cmath>

#include "engine/core/Application.h"

namespace Pellow {

namespace {
// A function-local static is built on first use, so a drawer can be set even during static
// initialisation.
DrawUtils::Drawer& CurrentDrawer() {
    static DrawUtils::Drawer drawer;
    return drawer;
}
}  // namespace

std::vector<DrawUtils::Mark> DrawUtils::SphereLineMarks(vb::Vector3 start, vb::Vector3 end, vb::Color colourA,
                                                        vb::Color colourB) {
    std::vector<Mark> marks;
    // A length of 2.5 gives n = 3 and marks at t = 0, 1/3 and 2/3; a length of 0 gives n = 0, so
    // the division by n is never reached.
    int n = static_cast<int>(std::ceil(vb::Vector3::Distance(start, end)));
    for (int k = 0; k < n; ++k) {
        float t = static_cast<float>(k) / static_cast<float>(n);
        marks.push_back({start + (end - start) * t, colourA + (colourB - colourA) * t});
    }
    return marks;
}

void DrawUtils::SetDrawer(Drawer drawer) { CurrentDrawer() = std::move(drawer); }

void DrawUtils::DrawSphereLine(vb::Vector3 start, vb::Vector3 end, float radius, vb::Color colourA, vb::Color colourB) {
    if (!vb::Application::isDeveloper() || !CurrentDrawer()) return;
    for (const Mark& m : SphereLineMarks(start, end, colourA, colourB)) CurrentDrawer()(m, radius, false);
}

void DrawUtils::DrawSphereLineRuntime(vb::Vector3 start, vb::Vector3 end, float /*radius*/, vb::Color colourA,
                                      vb::Color colourB) {
    if (!CurrentDrawer()) return;
    for (const Mark& m : SphereLineMarks(start, end, colourA, colourB)) CurrentDrawer()(m, 0.3f, true);
}

}  // namespace Pellow
