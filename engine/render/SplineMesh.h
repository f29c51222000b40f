#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace vb {

class FieldIO;
class Mesh;

// One sampled frame of a path: where it is, the way it runs, and its sideways and upward directions.
struct SplineSample {
    Vector3 position;
    Vector3 forward = Vector3::forward();
    Vector3 right = Vector3::right();
    Vector3 up = Vector3::up();
    float percent = 0;  // 0..1 along the path
    float distance = 0; // world units from the path's start
};

// Builds meshes along a sampled path in named channels. An extruded channel sweeps a cross-section
// (x sideways, y up) along a stretch of the path; a placed channel sets copies of a mesh at evenly
// spaced points of a stretch (a stretch from a to a places at that single point). Each channel becomes
// one submesh of the built mesh, in channel order.
class SplineMesh {
public:
    struct Channel {
        enum class Kind { Extrude, Place };
        std::string name;
        Kind kind = Kind::Extrude;
        std::vector<Vector2> profile;     // Extrude: the cross-section, left to right
        std::shared_ptr<Mesh> mesh;       // Place: the mesh to copy
        float clipFrom = 0, clipTo = 1;   // the stretch of the path, as percents
        int count = 1;                    // Extrude: texture repeats along the stretch; Place: copies
        Vector3 scale = Vector3::one();
        Vector3 rotationOffset;           // Euler degrees applied to each placed copy (or the profile)
        Vector2 offset;                   // sideways and upward shift from the path
        Vector2 uvScale = Vector2(1, 1);
        bool doubleSided = false;         // Extrude: also the back faces (thin chutes seen from below)
        bool overrideNormal = false;      // Place: every normal is the frame's up
    };

    // Frames for a path given by points at evenly spaced percents (at least two): forwards from the
    // point differences, sideways from `worldUp` (kept from the previous frame where the path runs
    // along it).
    static std::vector<SplineSample> FramesFromPoints(const std::vector<Vector3>& points,
                                                      const Vector3& worldUp = Vector3::up());
    // The frame at a percent, interpolated between the samples around it.
    static SplineSample FrameAt(const std::vector<SplineSample>& samples, float percent);

    void AddChannel(Channel channel) { _channels.push_back(std::move(channel)); }
    void RemoveChannel(const std::string& name);
    void RemoveAllChannels() { _channels.clear(); }
    const std::vector<Channel>& channels() const { return _channels; }
    const Channel* GetChannel(const std::string& name) const;

    // A new mesh with one submesh per channel (empty channels give empty submeshes); nothing without
    // at least two samples.
    std::shared_ptr<Mesh> Build(const std::vector<SplineSample>& samples) const;

private:
    void Extrude(const Channel& c, const std::vector<SplineSample>& samples, std::vector<Vector3>& vertices,
                 std::vector<Vector2>& uvs, std::vector<int>& triangles) const;
    void Place(const Channel& c, const std::vector<SplineSample>& samples, std::vector<Vector3>& vertices,
               std::vector<Vector3>& normals, std::vector<Vector2>& uvs, std::vector<int>& triangles) const;

    std::vector<Channel> _channels;
};

}  // namespace vb
