/*
 * Keeps the global list of static batches and fills it from the renderers not yet looked at.
 * Update() first refreshes the batches it has and drops the empty ones, then sorts new renderers'
 * material slots into groups that one draw can share, and last turns groups of two or more into
 * batches. The checked flag on each renderer keeps later frames from sorting it again, and Clear()
 * resets it together with the list. SameLookButColour() decides which materials may share a group.
 */
#include "engine/render/StaticBatching.h"

#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/Shader.h"
#include "engine/render/StaticBatch.h"

namespace vb {

namespace {

struct State {
    std::vector<std::unique_ptr<StaticBatch>> batches;
    bool enabled = true;
};
State& S() {
    // Allocated on first use and never deleted, so no batch is destroyed by static destructors at
    // exit.
    static State* s = new State;
    return *s;
}

// Materials a merged draw can stand in for: opaque, not marking the stencil, not cutting, of the
// kinds whose colour is a plain factor.
bool Mergeable(const Material& m) {
    const Shader* shader = m.shader();
    if (!shader || shader->transparent() || m.renderQueue() >= 2500 || m.marksStencil()) return false;
    const ShaderKind kind = shader->kind();
    if (kind != ShaderKind::Lit && kind != ShaderKind::UnlitColor && kind != ShaderKind::UnlitTexture) return false;
    // A material without "sliceNormal" and one where it is all zero both count as uncut; one
    // component other than zero is enough to refuse.
    auto slice = m.vectors().find("sliceNormal");
    if (slice != m.vectors().end() && (slice->second.x != 0 || slice->second.y != 0 || slice->second.z != 0)) return false;
    return true;
}

struct Candidate {
    // A plain pointer, held only while one Update() runs.
    MeshRenderer* renderer;
    int slot;
};

}  // namespace

bool StaticBatching::SameLookButColour(const Material& a, const Material& b) {
    if (a.shader() != b.shader() || a.renderQueue() != b.renderQueue() || a.marksStencil() != b.marksStencil() ||
        a.floats() != b.floats() || a.textures() != b.textures())
        return false;
    const auto& va = a.vectors();
    const auto& vb = b.vectors();
    // Walks both property lists in step, stepping over "_Color" on either side, so a material that
    // sets a colour still matches one that has none. It relies on both lists being in the same key
    // order.
    auto ia = va.begin(), ib = vb.begin();
    for (;;) {
        while (ia != va.end() && ia->first == "_Color") ++ia;
        while (ib != vb.end() && ib->first == "_Color") ++ib;
        // Equal only if both lists run out together; a property left over on one side makes the
        // looks differ.
        if (ia == va.end() || ib == vb.end()) return ia == va.end() && ib == vb.end();
        if (ia->first != ib->first || !(ia->second == ib->second)) return false;
        ++ia;
        ++ib;
    }
}

void StaticBatching::Update() {
    State& s = S();
    if (!s.enabled) return;
    for (size_t i = 0; i < s.batches.size();) {
        if (s.batches[i]->Refresh()) {
            ++i;
        } else {
            // The next batch slides into place i, so i stays where it is.
            s.batches.erase(s.batches.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    // Renderers marked static that no batch has looked at yet, grouped by what one draw can share.
    struct Group {
        Transform* anchor;  // nothing: the world
        // The first member's material, borrowed from its renderer; later slots are compared
        // against it.
        const Material* look;
        int layer;
        bool cast, receive;
        int cell[3];
        std::vector<Candidate> members;
    };
    std::vector<Group> groups;
    for (RenderComponent* rc : RenderComponent::all()) {
        if (!(rc->isStatic() || rc->mergedWithParent()) || rc->staticBatch() || rc->staticBatchChecked()) continue;
        // Set before the tests below, so a renderer they refuse is not tested again each frame. It
        // stays out until the flag is reset, as Clear() does.
        rc->SetStaticBatchChecked(true);
        auto* r = dynamic_cast<MeshRenderer*>(rc);
        if (!r || r->HasPropertyBlock()) continue;
        auto* filter = r->GetComponent<MeshFilter>();
        const Mesh* mesh = filter ? filter->mesh().get() : nullptr;
        if (!mesh || mesh->vertexCount() == 0) continue;
        const Bounds box = r->worldBounds();
        // Cells across the ground only: scenery stands a few metres tall. Parts merged with their
        // parent follow it, wherever it is.
        Transform* anchor = rc->isStatic() ? nullptr : r->transform()->parent();
        // Marked to merge with a parent but has none, so there is no space to merge it in.
        if (!rc->isStatic() && !anchor) continue;
        // floor, not a plain cast, keeps cells the same width on both sides of zero: x = -5 gives
        // cell -1 and x = 5 gives cell 0, where a cast would put both in 0. Anchored parts share
        // cell 0, so only their anchor and look part them.
        const int cell[3] = {anchor ? 0 : static_cast<int>(std::floor(box.center().x / kCellSize)), 0,
                             anchor ? 0 : static_cast<int>(std::floor(box.center().z / kCellSize))};
        const int layer = r->gameObject()->layer();
        // Only slots that have both a submesh and a material can be drawn, so the shorter count
        // wins.
        const int n = std::min(mesh->subMeshCount(), static_cast<int>(r->materials().size()));
        for (int slot = 0; slot < n; ++slot) {
            const Material* m = r->materials()[slot].get();
            if (!m || !Mergeable(*m) || mesh->GetTopology(slot) != MeshTopology::Triangles) continue;
            Group* into = nullptr;
            for (Group& g : groups)
                if (g.anchor == anchor && g.layer == layer && g.cast == r->castShadows() && g.receive == r->receiveShadows() &&
                    g.cell[0] == cell[0] && g.cell[1] == cell[1] && g.cell[2] == cell[2] && SameLookButColour(*g.look, *m)) {
                    into = &g;
                    break;
                }
            if (!into) {
                groups.push_back({anchor, m, layer, r->castShadows(), r->receiveShadows(), {cell[0], cell[1], cell[2]}, {}});
                // This pointer is good only until the next push_back on groups, which may move
                // them; it is used at once below.
                into = &groups.back();
            }
            into->members.push_back({r, slot});
        }
    }
    for (Group& g : groups) {
        // A renderer drawn partly by a batch and partly on its own would be drawn twice: only
        // renderers whose every slot is taken go in, and a group of one gains nothing.
        std::vector<Candidate> taken;
        for (const Candidate& c : g.members) {
            // Counts the renderer's slots that hold a material against its entries in all groups.
            // With three materials of which one is transparent, slots is 3 and mergedSlots 2, so
            // the renderer stays out of every batch. Empty slots count on neither side.
            int slots = 0, mergedSlots = 0;
            for (const Group& h : groups)
                for (const Candidate& d : h.members)
                    if (d.renderer == c.renderer) ++mergedSlots;
            // The filter and mesh were checked before the renderer became a candidate, so neither
            // is null here.
            const Mesh* mesh = c.renderer->GetComponent<MeshFilter>()->mesh().get();
            for (int slot = 0; slot < std::min(mesh->subMeshCount(), static_cast<int>(c.renderer->materials().size())); ++slot)
                if (c.renderer->materials()[slot]) ++slots;
            if (mergedSlots == slots) taken.push_back(c);
        }
        if (taken.size() < 2) continue;
        // Cloned because the white set next would otherwise recolour the material that the
        // renderer itself uses.
        std::shared_ptr<Material> look = taken.front().renderer->materials()[taken.front().slot]->Clone();
        look->SetColor(Color::white());
        auto batch = std::make_unique<StaticBatch>(std::move(look), g.layer, g.cast, g.receive, g.anchor);
        for (const Candidate& c : taken) batch->Add(*c.renderer, c.slot);
        // A new batch missed the refresh pass at the top of this call, so it gets its own before
        // it is listed.
        batch->Refresh();
        s.batches.push_back(std::move(batch));
    }
}

const std::vector<std::unique_ptr<StaticBatch>>& StaticBatching::batches() { return S().batches; }

void StaticBatching::SetEnabled(bool on) {
    State& s = S();
    if (s.enabled == on) return;
    s.enabled = on;
    // Run on both changes: going off it empties the list, and going on the reset flags let the
    // next Update() look at every renderer again.
    Clear();
}

bool StaticBatching::enabled() { return S().enabled; }

void StaticBatching::Clear() {
    S().batches.clear();
    for (RenderComponent* rc : RenderComponent::all()) rc->SetStaticBatchChecked(false);
}

}  // namespace vb
