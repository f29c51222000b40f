#pragma once
#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Pellow {

// A dotted line of marks from start towards end, for design aids. The end point itself is never
// marked; a line shorter than 1 gets one mark at the start, a line from a point to itself none.
class DrawUtils {
public:
    struct Mark {
        vb::Vector3 center;
        vb::Color color;
    };
    // One mark per whole unit of length (rounded up), coloured from colourA towards colourB.
    static std::vector<Mark> SphereLineMarks(vb::Vector3 start, vb::Vector3 end, vb::Color colourA, vb::Color colourB);

    // Where the marks go: a sphere of `size` radius (design aid) or a box of edge `size` (in play).
    using Drawer = std::function<void(const Mark& mark, float size, bool solidBox)>;
    static void SetDrawer(Drawer drawer);

    // Design aid: spheres of `radius`, drawn only with developer tools on.
    static void DrawSphereLine(vb::Vector3 start, vb::Vector3 end, float radius, vb::Color colourA, vb::Color colourB);
    // In play: solid boxes of edge 0.3 at the same marks; radius is not used.
    static void DrawSphereLineRuntime(vb::Vector3 start, vb::Vector3 end, float radius, vb::Color colourA,
                                      vb::Color colourB);
};

}  // namespace Pellow
