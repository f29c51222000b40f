/*
 * Builds, caches and frees the GL objects that stand behind engine textures, meshes and render
 * textures, in maps keyed by instance ID. TextureOf, MeshOf and TargetOf are lookups made when
 * something is drawn: each creates what it doesn't find, and the first two send data or sampling
 * state again only when the engine object's version differs from the recorded one. MakeTarget and
 * FreeTarget do the GL work for CreateTarget, ReleaseTarget and Forget. These calls change the
 * current texture, vertex array or framebuffer bindings, so callers bind what they need after the
 * lookup, not before.
 */
#include "engine/render/GLBackendImpl.h"

#include <cstring>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

namespace vb {

using namespace gl;

namespace {

// Filter and wrap of the bound texture as the engine texture asks.
void SetSampling(const Texture& t) {
    // Two-way choices: a filter mode other than Point gives linear, and a wrap mode other than
    // Repeat clamps to the edge.
    GLint filter = t.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint wrap = t.wrapMode() == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace

// Makes a texture of one pixel and leaves it bound to the active unit. The minifying filter must
// be set, because GL's default one expects mipmaps and only level 0 is given; without it the
// texture would be incomplete.
GLuint GLBackend::Impl::SolidTexture(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    GLuint id;
    glGenTextures(1, &id);
    BindTextureCounted(id);
    uint8_t px[4] = {r, g, b, a};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return id;
}

// Fills t with new GL names without freeing those it held, so t must come in empty. On false the
// names made so far are still in t, and the caller frees them, as CreateTarget does.
bool GLBackend::Impl::MakeTarget(GLTarget& t, int w, int h, int depthBits, RenderTextureFormat format, bool depthReadable) {
    t.width = w;
    t.height = h;
    glGenFramebuffers(1, &t.fbo);
    BindFramebufferCounted(t.fbo);
    // A depth-format target has no colour image: its depth texture sits in t.color, where
    // TextureOf finds it like the others, and depthBits and depthReadable are not looked at. Draw
    // and read buffers are set to none because nothing is attached for colour.
    if (format == RenderTextureFormat::Depth) {
        glGenTextures(1, &t.color);
        BindTextureCounted(t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, w, h, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.color, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        t.depthTexture = true;
    } else {
        glGenTextures(1, &t.color);
        BindTextureCounted(t.color);
        if (format == RenderTextureFormat::RGB565)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB565, w, h, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, nullptr);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        // The same depthBits gives different storage on the two paths. 16 bits become 24 with a
        // stencil when readable, but plain 16 without a stencil as a renderbuffer; 32 bits become
        // a float depth without a stencil when readable, but 24 with a stencil as a renderbuffer.
        if (depthBits > 0 && depthReadable) {
            glGenTextures(1, &t.depthTex);
            BindTextureCounted(t.depthTex);
            // 24 bits: with a stencil in the same word, sampled as depth alone.
            if (depthBits <= 24)
                glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, w, h, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, nullptr);
            else
                glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, w, h, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, depthBits <= 24 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                   GL_TEXTURE_2D, t.depthTex, 0);
        } else if (depthBits > 0) {
            glGenRenderbuffers(1, &t.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
            // 24 and 32 bits: 24 of depth and a stencil in the same word.
            GLenum fmt = depthBits <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH24_STENCIL8;
            glRenderbufferStorage(GL_RENDERBUFFER, fmt, w, h);
            // A packed format goes to the combined attachment point, so that the stencil is
            // attached along with the depth.
            GLenum attach = fmt == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, attach, GL_RENDERBUFFER, t.depth);
        }
    }
    // The status is that of the bound framebuffer, so it is read before the unbinding. Framebuffer
    // 0 stays bound afterwards, on failure too.
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    BindFramebufferCounted(0);
    return ok;
}

// Skips names that are 0, so a half-built target can be passed in. The reset at the end drops the
// deleted names, which GL may hand out again for other objects.
void GLBackend::Impl::FreeTarget(GLTarget& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    if (t.depthTex) glDeleteTextures(1, &t.depthTex);
    t = GLTarget{};
}

// Finds the GL side of a render texture, calling Create() when there is no entry or the texture
// says it isn't created. The map is searched anew after that, as the old iterator may no longer
// hold; null means there is still no entry.
GLTarget* GLBackend::Impl::TargetOf(const RenderTexture& rt) {
    auto it = targets.find(rt.GetInstanceID());
    if (it == targets.end() || !rt.IsCreated()) {
        const_cast<RenderTexture&>(rt).Create();
        it = targets.find(rt.GetInstanceID());
        if (it == targets.end()) return nullptr;
    }
    return &it->second;
}

// Gives a texture name that can be bound for every input: white for null or an unknown kind, black
// for the target being drawn or one that can't be made. An update binds the texture to whatever
// unit is active, so callers select the unit first and bind the result themselves.
GLuint GLBackend::Impl::TextureOf(const Texture* t) {
    if (!t) return white;
    if (t == currentTarget) return black;  // never sample the image being drawn
    if (auto* rt = dynamic_cast<const RenderTexture*>(t)) {
        GLTarget* target = TargetOf(*rt);
        if (!target) return black;
        // Filter and wrap belong to the texture object, so they are set once per version. Depth
        // targets are left out and keep the nearest filter from MakeTarget.
        if (target->samplerVersion != rt->version() && !target->depthTexture) {
            BindTextureCounted(target->color);
            SetSampling(*rt);
            target->samplerVersion = rt->version();
        }
        return target->color;
    }
    auto* t2 = dynamic_cast<const Texture2D*>(t);
    if (!t2) return white;
    GLTexture& g = textures[t2->GetInstanceID()];
    if (!g.id) glGenTextures(1, &g.id);
    // Pixels and sampling share one version: a change to either uploads the whole image again.
    if (g.version != t2->version()) {
        BindTextureCounted(g.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2->width(), t2->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t2->pixels32().data());
        SetSampling(*t2);
        g.version = t2->version();
    }
    return g.id;
}

// Returns the mesh's buffers, refilled if its version has moved on. The vertex array is bound only
// when a refill happens, so a caller can't count on it being bound.
GLMesh* GLBackend::Impl::MeshOf(const Mesh& m) {
    GLMesh& g = meshes[m.GetInstanceID()];
    if (g.version == m.version()) return &g;
    // A spare from Forget already has its buffers and attribute layout; only its contents are
    // missing, and the upload below supplies them.
    if (!g.vao && !spareMeshes.empty()) {
        g = std::move(spareMeshes.back());
        spareMeshes.pop_back();
    } else if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        // Twelve floats, 48 bytes, per vertex: position at byte 0, normal at 12, UV at 24, colour
        // at 32. The filling loop below must keep to the same order.
        const GLsizei stride = 12 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    }
    size_t n = m.vertices().size();
    std::vector<float> data(n * 12);
    // An attribute array whose length differs from the vertex count is treated as absent, and a
    // default stands in for every vertex.
    bool hasN = m.normals().size() == n, hasUV = m.uv().size() == n, hasC = m.colors().size() == n;
    for (size_t i = 0; i < n; ++i) {
        float* d = &data[i * 12];
        const Vector3& p = m.vertices()[i];
        d[0] = p.x, d[1] = p.y, d[2] = p.z;
        Vector3 nn = hasN ? m.normals()[i] : Vector3::up();
        d[3] = nn.x, d[4] = nn.y, d[5] = nn.z;
        Vector2 uv = hasUV ? m.uv()[i] : Vector2();
        d[6] = uv.x, d[7] = uv.y;
        Color c = hasC ? m.colors()[i] : Color::white();
        d[8] = c.r, d[9] = c.g, d[10] = c.b, d[11] = c.a;
    }
    std::vector<uint32_t> indices;
    // Submeshes share one index buffer, each range giving start, count and mode. With submeshes of
    // 6 and 3 indices the ranges start at 0 and 6; for a settled mesh the depth copies follow at 9
    // and 15.
    g.ranges.clear();
    for (int s = 0; s < m.subMeshCount(); ++s) {
        const auto& idx = m.GetIndices(s);
        g.ranges.push_back({static_cast<int>(indices.size()), static_cast<int>(idx.size()),
                            m.GetTopology(s) == MeshTopology::Lines ? GLenum(GL_LINES) : GLenum(GL_TRIANGLES)});
        indices.insert(indices.end(), idx.begin(), idx.end());
    }
    // A settled mesh's indices again, each vertex standing for the first at its position: what
    // the shadow map's depth reads is the position alone, and the shared vertices are transformed
    // once. Laid out as the submeshes are, one after another.
    g.depthRanges.clear();
    if (m.settled()) {
        std::vector<uint32_t> first(n);
        std::unordered_map<uint64_t, std::vector<uint32_t>> at;
        at.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            const Vector3& p = m.vertices()[i];
            const float c[3] = {p.x + 0.0f, p.y + 0.0f, p.z + 0.0f};  // -0 and 0 alike
            uint32_t bits[3];
            std::memcpy(bits, c, sizeof bits);
            // The key only picks a bucket. Different positions can get the same key, so the
            // coordinates themselves are compared below.
            const uint64_t key = (uint64_t{bits[0]} * 0x9E3779B97F4A7C15ull) ^ (uint64_t{bits[1]} * 0xC2B2AE3D27D4EB4Full) ^ bits[2];
            std::vector<uint32_t>& same = at[key];
            first[i] = static_cast<uint32_t>(i);
            for (uint32_t j : same)
                if (m.vertices()[j].x == p.x && m.vertices()[j].y == p.y && m.vertices()[j].z == p.z) {
                    first[i] = j;
                    break;
                }
            // Only the first vertex at a position enters the bucket. If vertices 0 and 5 coincide,
            // first[5] is 0, and index 5 becomes 0 in the depth copy.
            if (first[i] == i) same.push_back(static_cast<uint32_t>(i));
        }
        for (size_t r = 0; r < g.ranges.size(); ++r) {
            const GLMesh::Range& range = g.ranges[r];
            g.depthRanges.push_back({static_cast<int>(indices.size()), range.count, range.mode});
            for (int k = 0; k < range.count; ++k) {
                const uint32_t v = indices[static_cast<size_t>(range.first + k)];
                // An index beyond the vertices has no entry in first and is copied unchanged.
                indices.push_back(v < n ? first[v] : v);
            }
        }
    }
    // The element buffer binding is part of the vertex array's state, so the array is bound first;
    // otherwise the index buffer would be attached to whichever array was current.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    BufferDataQueued(GL_ARRAY_BUFFER, data.size() * sizeof(float), data.data(), GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    BufferDataQueued(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint32_t), indices.data(), GL_DYNAMIC_DRAW);
    g.version = m.version();
    return &g;
}

// Frees an earlier target of the same ID before building, so a failed rebuild leaves no target at
// all: the entry is erased and false returned.
bool GLBackend::CreateTarget(const RenderTexture& rt) {
    Impl& s = *_impl;
    auto it = s.targets.find(rt.GetInstanceID());
    if (it != s.targets.end()) s.FreeTarget(it->second);
    GLTarget t;
    if (!s.MakeTarget(t, rt.width(), rt.height(), rt.depth(), rt.format(), rt.depthReadable())) {
        s.FreeTarget(t);
        Log::Error("Render texture '" + rt.name() + "' could not be created");
        s.targets.erase(rt.GetInstanceID());
        return false;
    }
    s.targets[rt.GetInstanceID()] = t;
    return true;
}

void GLBackend::ReleaseTarget(const RenderTexture& rt) {
    auto it = _impl->targets.find(rt.GetInstanceID());
    if (it == _impl->targets.end()) return;
    _impl->FreeTarget(it->second);
    _impl->targets.erase(it);
}

// Drops whatever is held under the ID, looking in all three maps; an unknown ID does nothing. Up
// to kSpareMeshes mesh buffers are kept for MeshOf to reuse instead of being deleted.
void GLBackend::Forget(int64_t id) {
    Impl& s = *_impl;
    if (auto it = s.meshes.find(id); it != s.meshes.end()) {
        GLMesh& g = it->second;
        if (s.spareMeshes.size() < Impl::kSpareMeshes) {
            // Kept without its contents; the layout stays recorded in its vertex array.
            glBindVertexArray(g.vao);
            // The vertex buffer needs its own binding, as a vertex array doesn't hold that one;
            // the index buffer came with the array. Size 0 releases the storage but keeps both
            // names valid.
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBufferData(GL_ARRAY_BUFFER, 0, nullptr, GL_DYNAMIC_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, 0, nullptr, GL_DYNAMIC_DRAW);
            glBindVertexArray(0);
            // Only the three names are carried over, so the old ranges don't reach the next mesh.
            s.spareMeshes.push_back({g.vao, g.vbo, g.ibo});
        } else {
            glDeleteVertexArrays(1, &g.vao);
            glDeleteBuffers(1, &g.vbo);
            glDeleteBuffers(1, &g.ibo);
        }
        s.meshes.erase(it);
    }
    if (auto it = s.textures.find(id); it != s.textures.end()) {
        glDeleteTextures(1, &it->second.id);
        s.textures.erase(it);
    }
    if (auto it = s.targets.find(id); it != s.targets.end()) {
        s.FreeTarget(it->second);
        s.targets.erase(it);
    }
}

}  // namespace vb
