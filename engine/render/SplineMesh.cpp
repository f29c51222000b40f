/*
 * Turns a sampled path into one mesh by sweeping a cross-section along it or setting copies of a
 * mesh on it. Points become frames first, and both kinds of channel then look frames up by
 * percent. Build walks the channels in order and lets each append to shared vertex and UV lists
 * while filling a triangle list of its own, whose indices count over the whole shared list. Swept
 * surfaces get their normals at the end from the finished mesh, while placed copies bring theirs
 * along.
 */
#include "engine/render/SplineMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/render/Mesh.h"

namespace vb {

namespace {
// Very short vectors give the fallback instead of a division by almost zero, so coinciding points
// or parallel axes still yield a usable direction.
Vector3 Normalized(const Vector3& v, const Vector3& fallback) {
    float m = v.magnitude();
    return m > 1e-6f ? v / m : fallback;
}
}  // namespace

// Percent follows the point index, not the distance: three points spaced 1 and 9 units apart get
// percents 0, 0.5 and 1 but distances 0, 1 and 10. Fewer than two points give no frames.
std::vector<SplineSample> SplineMesh::FramesFromPoints(const std::vector<Vector3>& points, const Vector3& worldUp) {
    std::vector<SplineSample> out;
    const size_t n = points.size();
    if (n < 2) return out;
    out.resize(n);
    Vector3 lastRight = Vector3::right();
    float distance = 0;
    for (size_t i = 0; i < n; ++i) {
        // The direction at an inner point runs from its previous to its next neighbour, which
        // smooths corners; the clamped indices make the two ends use their single segment.
        Vector3 ahead = points[std::min(i + 1, n - 1)] - points[i == 0 ? 0 : i - 1];
        SplineSample& s = out[i];
        s.position = points[i];
        s.forward = Normalized(ahead, i > 0 ? out[i - 1].forward : Vector3::forward());
        // The operand order matters: up x forward gives right, and forward x right gives up again.
        // Swapping either would mirror the frame and turn the swept faces over.
        s.right = Normalized(Vector3::Cross(worldUp, s.forward), lastRight);
        s.up = Normalized(Vector3::Cross(s.forward, s.right), worldUp);
        lastRight = s.right;
        if (i > 0) distance += Vector3::Distance(points[i], points[i - 1]);
        s.distance = distance;
        s.percent = static_cast<float>(i) / static_cast<float>(n - 1);
    }
    return out;
}

// Expects samples in ascending percent, since the scan stops at the first one not below the
// requested percent. Percents outside the samples give the first or last frame, and an empty list
// gives a default frame.
SplineSample SplineMesh::FrameAt(const std::vector<SplineSample>& samples, float percent) {
    if (samples.empty()) return {};
    percent = std::clamp(percent, 0.0f, 1.0f);
    if (percent <= samples.front().percent) return samples.front();
    for (size_t i = 1; i < samples.size(); ++i) {
        const SplineSample& a = samples[i - 1];
        const SplineSample& b = samples[i];
        if (percent > b.percent) continue;
        float span = b.percent - a.percent;
        // Between samples at 0.25 and 0.5, a percent of 0.3 gives t = 0.05 / 0.25 = 0.2.
        float t = span > 0 ? (percent - a.percent) / span : 0;
        SplineSample s;
        s.position = Vector3::LerpUnclamped(a.position, b.position, t);
        // Each axis is blended and brought back to unit length on its own, so between differing
        // frames the three need not be exactly perpendicular.
        s.forward = Normalized(Vector3::LerpUnclamped(a.forward, b.forward, t), a.forward);
        s.right = Normalized(Vector3::LerpUnclamped(a.right, b.right, t), a.right);
        s.up = Normalized(Vector3::LerpUnclamped(a.up, b.up, t), a.up);
        s.percent = percent;
        s.distance = a.distance + (b.distance - a.distance) * t;
        return s;
    }
    return samples.back();
}

// Removes every channel of that name. Channels after it move down, and so do their submesh indices
// in the next Build.
void SplineMesh::RemoveChannel(const std::string& name) {
    std::erase_if(_channels, [&](const Channel& c) { return c.name == name; });
}

// Returns the first channel of that name, or null. The pointer goes into the channel list, so
// adding or removing channels can invalidate it.
const SplineMesh::Channel* SplineMesh::GetChannel(const std::string& name) const {
    for (const Channel& c : _channels)
        if (c.name == name) return &c;
    return nullptr;
}

void SplineMesh::Extrude(const Channel& c, const std::vector<SplineSample>& samples, std::vector<Vector3>& vertices,
                         std::vector<Vector2>& uvs, std::vector<int>& triangles) const {
    const int width = static_cast<int>(c.profile.size());
    if (width < 2) return;
    // Reversed clip ends are put in order, so a stretch from 0.8 to 0.2 sweeps the same surface as
    // one from 0.2 to 0.8.
    float from = std::clamp(std::min(c.clipFrom, c.clipTo), 0.0f, 1.0f);
    float to = std::clamp(std::max(c.clipFrom, c.clipTo), 0.0f, 1.0f);
    // The frames of the stretch: its two ends and every sample between them.
    std::vector<SplineSample> rings{FrameAt(samples, from)};
    // Strict comparisons keep a sample lying exactly on a clip end from doubling the ring already
    // made there.
    for (const SplineSample& s : samples)
        if (s.percent > from && s.percent < to) rings.push_back(s);
    rings.push_back(FrameAt(samples, to));
    if (to <= from) return;
    const float length = std::max(rings.back().distance - rings.front().distance, 1e-6f);
    const Quaternion tilt = Quaternion::Euler(c.rotationOffset);
    // Texture coordinates run evenly with distance: `count` repeats over the stretch.
    const int repeats = std::max(c.count, 1);
    const float profileLength = [&] {
        float l = 0;
        for (int k = 1; k < width; ++k) l += (c.profile[k] - c.profile[k - 1]).magnitude();
        return std::max(l, 1e-6f);
    }();
    // The second side gets its own copies of all vertices, so the opposite-facing triangles share
    // none with the first side.
    for (int side = 0; side < (c.doubleSided ? 2 : 1); ++side) {
        const int base = static_cast<int>(vertices.size());
        for (const SplineSample& r : rings) {
            // On a 10 unit stretch with 2 repeats and a uvScale.y of 1, a ring 5 units in gets v =
            // 1 and the last ring gets v = 2.
            float v = (r.distance - rings.front().distance) / length * repeats * c.uvScale.y;
            float across = 0;
            for (int k = 0; k < width; ++k) {
                if (k > 0) across += (c.profile[k] - c.profile[k - 1]).magnitude();
                // The profile lies flat in the frame's sideways-up plane; only a tilt gives it a
                // z, which then moves points along the path.
                Vector3 local = tilt * Vector3(c.profile[k].x * c.scale.x, c.profile[k].y * c.scale.y, 0);
                vertices.push_back(r.position + r.right * (local.x + c.offset.x) + r.up * (local.y + c.offset.y) +
                                   r.forward * (local.z * c.scale.z));
                uvs.emplace_back(across / profileLength * c.uvScale.x, v);
            }
        }
        for (size_t i = 0; i + 1 < rings.size(); ++i)
            for (int k = 0; k + 1 < width; ++k) {
                // Vertices lie ring by ring, so the next ring is `width` further on: with width 3,
                // i = 1 and k = 0, the corners are base + 3, 4, 6 and 7.
                int a = base + static_cast<int>(i) * width + k;
                int b = a + 1;
                int d = a + width;
                int e = d + 1;
                // For a flat left-to-right profile the first winding faces the frame's up; the
                // other swaps two corners to face down.
                if (side == 0) {
                    triangles.insert(triangles.end(), {a, d, b, b, d, e});
                } else {
                    triangles.insert(triangles.end(), {a, b, d, b, e, d});
                }
            }
    }
}

void SplineMesh::Place(const Channel& c, const std::vector<SplineSample>& samples, std::vector<Vector3>& vertices,
                       std::vector<Vector3>& normals, std::vector<Vector2>& uvs, std::vector<int>& triangles) const {
    if (!c.mesh || c.count < 1) return;
    const auto& srcV = c.mesh->vertices();
    const auto& srcN = c.mesh->normals();
    const auto& srcUV = c.mesh->uv();
    const std::vector<int> srcT = c.mesh->triangles();
    const Quaternion tilt = Quaternion::Euler(c.rotationOffset);
    for (int k = 0; k < c.count; ++k) {
        // Copies include both ends: 0.2 to 0.8 with 4 copies gives 0.2, 0.4, 0.6 and 0.8. A single
        // copy takes clipFrom, which also avoids dividing by zero. Reversed ends are kept, so the
        // copies then run backwards.
        float percent = c.count == 1 ? c.clipFrom
                                     : c.clipFrom + (c.clipTo - c.clipFrom) * static_cast<float>(k) / (c.count - 1);
        SplineSample f = FrameAt(samples, percent);
        Quaternion frame = Quaternion::LookRotation(f.forward, f.up);
        Vector3 origin = f.position + f.right * c.offset.x + f.up * c.offset.y;
        const int base = static_cast<int>(vertices.size());
        for (size_t i = 0; i < srcV.size(); ++i) {
            // Scale comes first, then the tilt, then the turn into the frame. The offset is
            // already in the origin, so neither scale nor tilt affects it.
            vertices.push_back(origin + frame * (tilt * Vector3::Scale(srcV[i], c.scale)));
            Vector3 n = i < srcN.size() ? frame * (tilt * srcN[i]) : f.up;
            normals.push_back(c.overrideNormal ? f.up : n);
            uvs.push_back(i < srcUV.size() ? srcUV[i] : Vector2(0, 0));
        }
        for (int t : srcT) triangles.push_back(base + t);
    }
}

std::shared_ptr<Mesh> SplineMesh::Build(const std::vector<SplineSample>& samples) const {
    if (samples.size() < 2) return nullptr;
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uvs;
    std::vector<std::vector<int>> submeshes;
    std::vector<bool> placed;
    for (const Channel& c : _channels) {
        std::vector<int> triangles;
        if (c.kind == Channel::Kind::Extrude) {
            Extrude(c, samples, vertices, uvs, triangles);
            // Keeps the normals as long as the vertices, so that a placed channel coming next
            // appends its own at the right indices.
            normals.resize(vertices.size());  // filled below from the faces
        } else {
            Place(c, samples, vertices, normals, uvs, triangles);
        }
        submeshes.push_back(std::move(triangles));
        placed.push_back(c.kind == Channel::Kind::Place);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetUVs(uvs);
    // Without channels the mesh still has one, empty, submesh.
    mesh->SetSubMeshCount(std::max<int>(1, static_cast<int>(submeshes.size())));
    for (size_t i = 0; i < submeshes.size(); ++i) mesh->SetTriangles(submeshes[i], static_cast<int>(i));
    // Face normals for the swept surfaces; placed copies keep their own.
    std::vector<Vector3> placedNormals = normals;
    // This recalculates the placed vertices too, hence the copy taken before it and the loop that
    // puts theirs back through the triangle indices.
    mesh->RecalculateNormals();
    std::vector<Vector3> all = mesh->normals();
    for (size_t s = 0; s < submeshes.size(); ++s) {
        if (!placed[s]) continue;
        for (int idx : submeshes[s]) all[idx] = placedNormals[idx];
    }
    mesh->SetNormals(std::move(all));
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace vb
