/*
 * Turns mesh draw commands into OpenGL calls, both for a camera's pass and for the sun's shadow
 * map. A draw picks a program by shader kind and feature bits, compiles it if needed, then uploads
 * pass values once per program and pass, and material values when they change. The order matters:
 * the program and guard band are set before the uniforms, and pass values go in before material
 * ones. The shadow pass leaves behind a depth image and a flag saying whether anything casts, and
 * later lit draws use that flag to choose their shadow variant. Instance data and run lists go
 * through buffers shared by both paths.
 */
#include "engine/render/GLBackendImpl.h"

#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"

namespace vb {

using namespace gl;

namespace {

// The face a shadow map leaves out of a closed solid under a placement that keeps its winding.
constexpr GLenum kShadowCulledFace = GL_BACK;

// Takes the sign of the determinant of the upper 3x3 part. A scale of (-1, 1, 1) gives -1, so the
// winding turns around; (-1, -1, 1) gives +1 and keeps it. A flattened placement gives 0 and
// counts as not mirrored.
bool Mirrored(const Matrix4x4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
               m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0)) <
           0;
}

}  // namespace

// The kind sits above bit 8 of the key and the features below it, so two variants stay apart only
// while the features are less than 256. Returned pointers stay good as more programs are added,
// because an unordered_map doesn't move its elements when it grows.
MeshProgram* GLBackend::Impl::ProgramFor(ShaderKind kind, uint32_t features, std::string* failure) {
    const uint32_t key = static_cast<uint32_t>(kind) << 8 | features;
    auto found = programs.find(key);
    if (found != programs.end()) return found->second.id ? &found->second : nullptr;
    // The entry is made before compiling, so a failure leaves it with id 0 and later lookups
    // return nothing without compiling or logging again.
    MeshProgram& p = programs[key];
    std::string error;
    const std::string def = ProgramDefines(KindDefine(kind), features);
    GLuint id = Link(header + def + kMeshVertex, header + def + kMeshFragment, error);
    if (!id) {
        Log::Error(std::string("Shader ") + KindDefine(kind) + " (features " + std::to_string(features) +
                   ") did not compile: " + error);
        // The text is handed over only by the call that tried to compile; later calls for the same
        // failed key return nothing and leave `failure` untouched.
        if (failure) *failure = error;
        return nullptr;
    }
    p.id = id;
    // A uniform the program doesn't use gets location -1, which the glUniform calls silently
    // ignore. That lets one set of loaders serve all kinds, and lets the code test for a group of
    // uniforms with a location >= 0.
    auto loc = [id](const char* n) { return glGetUniformLocation(id, n); };
    p.model = loc("uModel");
    p.normalMatrix = loc("uNormalMatrix");
    p.view = loc("uView");
    p.proj = loc("uProj");
    p.st = loc("_MainTex_ST");
    p.color = loc("_Color");
    p.mainTex = loc("_MainTex");
    p.sliceCentre = loc("sliceCentre");
    p.sliceNormal = loc("sliceNormal");
    p.displayMask = loc("displayMask");
    p.fogColor = loc("uFogColor");
    p.fogParams = loc("uFogParams");
    p.ambient = loc("uAmbient");
    p.lightDir = loc("uLightDir");
    p.lightColor = loc("uLightColor");
    p.viewport = loc("uViewport");
    p.shadowMatrix = loc("uShadowMatrix");
    p.shadowNormalOffset = loc("uShadowNormalOffset");
    p.shadowMap = loc("uShadowMap");
    p.shadowStrength = loc("uShadowStrength");
    p.shadowDistance = loc("uShadowDistance");
    p.shadowTexel = loc("uShadowTexel");
    p.albedo = loc("_Albedo");
    p.renderingMode = loc("_RenderingMode");
    p.shineTexture = loc("_ShineTexture");
    p.shineST = loc("_ShineTexture_ST");
    p.hologramColor = loc("_HologramColor");
    p.shineIntensity = loc("_ShineIntensity");
    p.time = loc("uTime");
    return &p;
}

// Writes to the program in use, so `p` must already be bound, and the guard band must be on
// because the projection is divided by its viewport size.
void GLBackend::Impl::LoadFrameUniforms(MeshProgram& p) {
    const RenderPass& r = pass;
    glUniformMatrix4fv(p.view, 1, GL_FALSE, r.view.data());
    Matrix4x4 projection = r.projection;  // narrowed to the guard band's viewport (UseGuardBand)
    for (int axis = 0; axis < 2; ++axis) {
        // With a pass 800 pixels wide and a guard viewport of 1600 the factor is 0.5: x in clip
        // space is halved, then stretched over twice the width, and lands on the same pixel.
        const float narrowed = static_cast<float>(std::max(r.viewport[2 + axis], 1)) / static_cast<float>(guardViewport[2 + axis]);
        // Only the rows that make clip x and y are scaled. Depth and w keep their values, so depth
        // tests agree with what is drawn without the guard band.
        for (int c = 0; c < 4; ++c) projection(axis, c) *= narrowed;
    }
    glUniformMatrix4fv(p.proj, 1, GL_FALSE, projection.data());
    glUniform4f(p.fogColor, r.fogColor.r, r.fogColor.g, r.fogColor.b, r.fogColor.a);
    glUniform3f(p.fogParams, r.fogDensity, r.fogStart, r.fogEnd);
    glUniform3f(p.ambient, r.ambient.r, r.ambient.g, r.ambient.b);
    Vector3 l = r.lightDirection.normalized();
    glUniform3f(p.lightDir, l.x, l.y, l.z);
    glUniform3f(p.lightColor, r.lightColor.r, r.lightColor.g, r.lightColor.b);
    // This is the pass's own viewport, not the widened one the mesh is drawn through.
    glUniform4f(p.viewport, float(r.viewport[0]), float(r.viewport[1]), float(r.viewport[2]), float(r.viewport[3]));
    // The samplers have fixed units: 0 for the main texture, 1 for the shadow map, 2 for the shine
    // texture. Draw and DrawShadowMap bind to these same numbers.
    glUniform1i(p.mainTex, 0);
    if (p.time >= 0) {
        glUniform1f(p.time, Time::time());
        glUniform1i(p.shineTexture, 2);
    }
    if (p.shadowMatrix >= 0) {
        // Bias from clip space to the map's 0..1 texture and depth range happens in the shader.
        glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, r.shadowMatrix.data());
        // Remembers the offset the program now holds, so that Draw uploads a new one only when a
        // command's inset changes it.
        p.shadowOffset = r.shadows ? r.shadowNormalOffset : 0.0f;
        glUniform1f(p.shadowNormalOffset, p.shadowOffset);
        glUniform1i(p.shadowMap, 1);
        glUniform1f(p.shadowStrength, r.shadowStrength);
        // Kept at 0.001 or more so the shader is not handed a zero or negative distance.
        glUniform1f(p.shadowDistance, std::max(r.shadowDistance, 1e-3f));
        // The size of one texel in texture coordinates, taken from the map that really exists:
        // 1/2048 for a map 2048 wide, 1 for the one-texel fallback.
        float texel = 1.0f / static_cast<float>(std::max(shadowMap.width, 1));
        glUniform2f(p.shadowTexel, texel, texel);
    }
    // Marks the program as up to date for this pass. Clearing the material makes the next check in
    // Draw load it again, even if the same material was used last.
    p.passStamp = passStamp;
    p.lastMaterial = nullptr;
}

// Like LoadFrameUniforms, needs `p` to be the program in use.
void GLBackend::Impl::LoadMaterial(MeshProgram& p, const Material& m) {
    // A value set on the material wins, then a global of the same name, then the fallback. A
    // material without _Color therefore follows a global _Color, and is white when there is none.
    auto vec = [&](const char* name, const Vector4& fallback) {
        auto it = m.vectors().find(name);
        if (it != m.vectors().end()) return it->second;
        Vector4 g;
        return Shader::TryGetGlobalVector(name, g) ? g : fallback;
    };
    Vector4 c = vec("_Color", {1, 1, 1, 1});
    glUniform4f(p.color, c.x, c.y, c.z, c.w);
    Vector4 st = vec("_MainTex_ST", {1, 1, 0, 0});
    glUniform4f(p.st, st.x, st.y, st.z, st.w);
    Vector4 sc = vec("sliceCentre", {0, 0, 0, 0}), sn = vec("sliceNormal", {0, 0, 0, 0});
    glUniform4f(p.sliceCentre, sc.x, sc.y, sc.z, sc.w);
    glUniform4f(p.sliceNormal, sn.x, sn.y, sn.z, sn.w);
    auto f = m.floats().find("displayMask");
    glUniform1f(p.displayMask, f != m.floats().end() ? f->second : Shader::GetGlobalFloat("displayMask", 1.0f));
    // The albedo's location stands for the whole group below; programs without it skip these
    // lookups.
    if (p.albedo >= 0) {
        // A textured surface keeps its colour as the albedo.
        Vector4 a = vec("_Albedo", c);
        glUniform4f(p.albedo, a.x, a.y, a.z, a.w);
        Vector4 sst = vec("_ShineTexture_ST", {0, 0, 0, 0}), h = vec("_HologramColor", {0, 0, 0, 0});
        glUniform4f(p.shineST, sst.x, sst.y, sst.z, sst.w);
        glUniform4f(p.hologramColor, h.x, h.y, h.z, h.w);
        auto number = [&](const char* name) {
            auto it = m.floats().find(name);
            return it != m.floats().end() ? it->second : Shader::GetGlobalFloat(name, 0.0f);
        };
        glUniform1f(p.renderingMode, number("_RenderingMode"));
        glUniform1f(p.shineIntensity, number("_ShineIntensity"));
    }
    // These three values are what Draw compares before reloading. A change to the globals makes
    // every program reload on its next draw, because any of the values above may have come from
    // one.
    p.lastMaterial = &m;
    p.lastMaterialVersion = m.version();
    p.lastGlobals = Shader::globalsVersion();
}

// The command's mesh, material and shader must not be null; they are used without a check.
// Out-of-range submeshes, empty ranges and programs that failed to compile draw nothing.
void GLBackend::Draw(const DrawCommand& cmd) {
    Impl& s = *_impl;
    const Material& mat = *cmd.material;
    ShaderKind kind = mat.shader()->kind();
    if (Shader::IsImageEffect(kind)) return;  // an image-effect shader draws no meshes
    GLMesh* mesh = s.MeshOf(*cmd.mesh);
    if (cmd.submesh < 0 || cmd.submesh >= static_cast<int>(mesh->ranges.size())) return;
    const auto& range = mesh->ranges[cmd.submesh];
    if (range.count == 0) return;
    auto tex = mat.textures().find("_MainTex");
    const Texture* mainTexture = tex == mat.textures().end() ? nullptr : tex->second.get();
    const bool instanced = cmd.instanced();
    uint32_t features = (mainTexture ? kTextured : 0u) | (CutsSomething(mat) ? kSliced : 0u) | (cmd.tinted ? kTinted : 0u) |
                        (instanced ? kInstanced : 0u);
    // Stores 1 for hard or 2 for soft shadows in the shadow bits. With no casters the bits stay 0,
    // so the cheaper variant without a map lookup is used.
    if (kind == ShaderKind::Lit && s.pass.shadows && s.shadowMapHasCasters && cmd.receiveShadows)
        features |= (s.pass.softShadows ? 2u : 1u) << kShadowShift;
    // The clamp keeps the mode within two bits, so an odd value can't spill into neighbouring bits
    // of the program key.
    if (s.pass.fog) features |= static_cast<uint32_t>(std::clamp(s.pass.fogMode, 0, 3)) << kFogShift;
    MeshProgram* program = s.ProgramFor(kind, features);
    if (!program) return;
    MeshProgram& p = *program;
    // Either sign is enough: an opaque shader whose material has queue 3000 is blended too.
    const bool transparent = mat.shader()->transparent() || mat.renderQueue() >= 2500;
    if (transparent) s.DrawPendingSky();  // blended over what is behind it, the sky included
    // Comes after the pending sky, which draws without the guard band, and before the frame
    // uniforms, which read the guard viewport's size.
    s.UseGuardBand(true);
    if (s.pass.stencilMasked)
        s.SetStencilUse(mat.marksStencil() || s.pass.marksOnly ? Impl::StencilUse::Mark
                                           : (transparent ? Impl::StencilUse::Keep : Impl::StencilUse::Cover));
    // Bound before any uniform is set, since glUniform writes to the program in use, and after the
    // sky, which has a program of its own.
    UseProgramCounted(p.id);
    if (p.passStamp != s.passStamp) s.LoadFrameUniforms(p);
    if (p.lastMaterial != &mat || p.lastMaterialVersion != mat.version() || p.lastGlobals != Shader::globalsVersion())
        s.LoadMaterial(p, mat);
    // The inset is added to the pass's offset, so 0.02 with an inset of 0.01 gives 0.03.
    // Neighbouring draws with the same sum skip the upload.
    if (p.shadowMatrix >= 0 && s.pass.shadows) {
        const float offset = s.pass.shadowNormalOffset + cmd.inset;
        if (offset != p.shadowOffset) glUniform1f(p.shadowNormalOffset, p.shadowOffset = offset);
    }
    // Instanced draws get their model and normal matrices from per-instance attributes
    // (LoadInstances), so these uniforms are left alone for them.
    if (!instanced) {
        glUniformMatrix4fv(p.model, 1, GL_FALSE, cmd.model.data());
        // Normals go through the inverse transpose so non-uniform scale keeps them perpendicular.
        Matrix4x4 inv = cmd.model.inverse();
        // For a scale of 2 along x the inverse holds 0.5 there, so a normal's x part shrinks while
        // the surface stretches.
        float nm[9] = {inv(0, 0), inv(1, 0), inv(2, 0), inv(0, 1), inv(1, 1), inv(2, 1), inv(0, 2), inv(1, 2), inv(2, 2)};
        glUniformMatrix3fv(p.normalMatrix, 1, GL_TRUE, nm);  // the inverse read row by row: its transpose
    }
    ActiveTextureCounted(GL_TEXTURE0);
    BindTextureCounted(s.TextureOf(mainTexture));
    if (kind == ShaderKind::Shine) {
        auto shine = mat.textures().find("_ShineTexture");
        ActiveTextureCounted(GL_TEXTURE2);
        BindTextureCounted(s.TextureOf(shine == mat.textures().end() ? nullptr : shine->second.get()));
        // Binds go to whichever unit is active, so unit 0 is made active again before anything
        // else binds a texture.
        ActiveTextureCounted(GL_TEXTURE0);
    }

    // Blended surfaces test depth but don't write it, so they can't hide what is drawn behind them
    // later. A pass that restores depth needs the writes, so there even transparent materials take
    // the other branch.
    if (transparent && !s.pass.restoresDepth) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage builds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5
        // = 0.75, where the colour factors would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    bool lines = range.mode == GL_LINES;
    // Lines have no faces to cull, and particles are drawn from both sides whatever the material
    // asks for.
    CullMode cull = lines || kind == ShaderKind::Particles ? CullMode::Off : mat.cullMode();
    if (cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(cull == CullMode::Front ? GL_FRONT : GL_BACK);
    }
    // A mirrored placement turns the winding around (the placements of an instanced draw all turn alike).
    const Matrix4x4& model = instanced ? cmd.instances[0] : cmd.model;
    float det = model(0, 0) * (model(1, 1) * model(2, 2) - model(1, 2) * model(2, 1)) -
                model(0, 1) * (model(1, 0) * model(2, 2) - model(1, 2) * model(2, 0)) +
                model(0, 2) * (model(1, 0) * model(2, 1) - model(1, 1) * model(2, 0));
    // Clockwise triangles are the front here; a negative determinant swaps that to
    // counter-clockwise. The state is remembered across draws, so glFrontFace must not be changed
    // elsewhere without updating frontFaceFlipped.
    bool flip = det < 0;
    if (flip != s.frontFaceFlipped) {
        glFrontFace(flip ? GL_CCW : GL_CW);
        s.frontFaceFlipped = flip;
    }
    glBindVertexArray(mesh->vao);
    // With an index buffer bound, the pointer argument is a byte offset: index 300 starts at byte
    // 1200, as indices are 32 bits wide.
    const void* first = reinterpret_cast<void*>(static_cast<uintptr_t>(range.first) * sizeof(uint32_t));
    if (cmd.ranges) {
        // One draw for each inset among the runs, its shadow lookups pushed out by it; opaque
        // under the depth test, their order makes no difference.
        float insets[8];
        // Collects the different insets in order of first appearance. With no runs it stays 0 and
        // nothing is drawn.
        int distinct = 0;
        for (int i = 0; i < cmd.rangeCount; ++i) {
            const float inset = cmd.ranges[i].inset;
            if (std::find(insets, insets + distinct, inset) != insets + distinct) continue;
            // If the eight slots hold 1 to 8 and a run with 9 follows, the last slot becomes 9.
            // Runs with inset 8 then match no slot and are picked up by the last draw, pushed out
            // by 9.
            if (distinct == static_cast<int>(std::size(insets))) {
                // More than that many: the rest go together, pushed out by the largest.
                for (int j = i; j < cmd.rangeCount; ++j) insets[distinct - 1] = std::max(insets[distinct - 1], cmd.ranges[j].inset);
                break;
            }
            insets[distinct++] = inset;
        }
        for (int k = 0; k < distinct; ++k) {
            if (p.shadowMatrix >= 0 && s.pass.shadows) {
                const float offset = s.pass.shadowNormalOffset + insets[k];
                if (offset != p.shadowOffset) glUniform1f(p.shadowNormalOffset, p.shadowOffset = offset);
            }
            // The last draw also takes runs whose inset is in no slot, which happens only after
            // the slots ran out; otherwise those runs would be missing from the picture.
            const bool last = k == distinct - 1;
            s.MultiDraw(range.mode, range.first, cmd.ranges, cmd.rangeCount, [&](const IndexRange& r) {
                return r.inset == insets[k] || (last && std::find(insets, insets + distinct, r.inset) == insets + distinct);
            });
        }
    } else if (instanced) {
        s.LoadInstances(mesh->vao, cmd);
        glDrawElementsInstanced(range.mode, range.count, GL_UNSIGNED_INT, first, cmd.instanceCount);
        // Plain draws of this mesh share the vertex array, so the instance attributes must not
        // stay enabled in it.
        s.DropInstances();
    } else {
        glDrawElements(range.mode, range.count, GL_UNSIGNED_INT, first);
    }
}

// Each instance takes 16 floats of model matrix followed by 9 of normal matrix, so kInstanceFloats
// must be at least 25. The buffer is made on first use and refilled by each instanced draw.
void GLBackend::Impl::LoadInstances(GLuint vao, const DrawCommand& cmd) {
    if (!instanceVbo) glGenBuffers(1, &instanceVbo);
    instanceData.resize(static_cast<size_t>(cmd.instanceCount) * kInstanceFloats);
    for (int i = 0; i < cmd.instanceCount; ++i) {
        const Matrix4x4& m = cmd.instances[i];
        float* d = &instanceData[static_cast<size_t>(i) * kInstanceFloats];
        std::copy(m.data(), m.data() + 16, d);
        // The normal matrix's columns are the inverse's rows (its transpose), as a single draw loads it.
        const Matrix4x4 inv = m.inverse();
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r) d[16 + c * 3 + r] = inv(c, r);
    }
    // Bound before the attributes are set up, because the vertex array is what records them, along
    // with the buffer bound at that moment.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    BufferDataQueued(GL_ARRAY_BUFFER, instanceData.size() * sizeof(float), instanceData.data(), GL_STREAM_DRAW);
    const GLsizei stride = kInstanceFloats * sizeof(float);
    // Steps 0 to 3 are the model's columns, 4 to 6 the normal matrix's. Step 5, for example, is
    // attribute 9: three floats starting at float 16 + 3 = 19, or byte 76.
    for (int c = 0; c < 7; ++c) {
        const GLuint location = 4 + static_cast<GLuint>(c);
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, c < 4 ? 4 : 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(static_cast<uintptr_t>(c < 4 ? c * 4 : 16 + (c - 4) * 3) * sizeof(float)));
        glVertexAttribDivisor(location, 1);
    }
}

// The caller binds the vertex array first. Run starts count from the submesh's first index: a
// submesh at 100 with a run at 20 starts at index 120, byte 480. The two lists are members, so
// their memory is reused from call to call.
void GLBackend::Impl::MultiDraw(GLenum mode, int submeshFirst, const IndexRange* ranges, int rangeCount,
                                const std::function<bool(const IndexRange&)>& wanted) {
    multiCounts.clear();
    multiOffsets.clear();
    for (int i = 0; i < rangeCount; ++i) {
        const IndexRange& r = ranges[i];
        if (r.count <= 0 || !wanted(r)) continue;
        multiCounts.push_back(r.count);
        multiOffsets.push_back(reinterpret_cast<const void*>(static_cast<uintptr_t>(submeshFirst + r.first) * sizeof(uint32_t)));
    }
    // No run was wanted, so the driver isn't called at all.
    if (multiCounts.empty()) return;
    if (multiCounts.size() == 1) glDrawElements(mode, multiCounts[0], GL_UNSIGNED_INT, multiOffsets[0]);
    else glMultiDrawElements(mode, multiCounts.data(), GL_UNSIGNED_INT, multiOffsets.data(), static_cast<GLsizei>(multiCounts.size()));
}

// Works on the vertex array bound now, so it has to run before another mesh is bound. The
// locations must match those LoadInstances enables.
void GLBackend::Impl::DropInstances() {
    for (GLuint location = 4; location < 11; ++location) glDisableVertexAttribArray(location);
}

// Has to run before the lit draws that use the map, since Draw reads the caster flag when it picks
// a program. It leaves the screen's framebuffer bound, not the one bound before the call.
void GLBackend::DrawShadowMap(const ShadowMapPass& pass, const std::vector<DrawCommand>& casters) {
    Impl& s = *_impl;
    // Nothing casts: no pass at all (each extra target costs a software rasteriser a sync).
    s.shadowMapHasCasters = !casters.empty();
    // The old image is left as it was; with the flag false, Draw picks variants that don't sample
    // it.
    if (casters.empty()) return;
    int res = std::max(pass.resolution, 1);
    // Unbound while drawn into, so no program can read the image being written.
    ActiveTextureCounted(GL_TEXTURE1);
    BindTextureCounted(0);
    ActiveTextureCounted(GL_TEXTURE0);
    // The map is kept while its size stays the same. After a failure it is one texel wide, so the
    // next call asking for a larger one tries again.
    if (s.shadowMap.width != res) {
        s.FreeTarget(s.shadowMap);
        if (!s.MakeTarget(s.shadowMap, res, res, 0, RenderTextureFormat::Depth)) {
            Log::Error("The " + std::to_string(res) + " texel shadow map could not be created");
            s.FreeTarget(s.shadowMap);
            s.MakeTarget(s.shadowMap, 1, 1, 0, RenderTextureFormat::Depth);
        }
    }
    BindFramebufferCounted(s.shadowMap.fbo);
    // Uses the size the map really has, which is 1 rather than `res` when the fallback was made.
    const int mapViewport[4] = {0, 0, s.shadowMap.width, s.shadowMap.height};
    s.PlainViewport(mapViewport);
    // The scissor and the depth mask both limit glClear, so they are set before it; a leftover
    // scissor box or a closed mask would leave old depths in the map.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Closed solids draw only the faces turned to the light: the nearest surface along any ray
    // into a solid is one of them, so the map is the same, and a software rasteriser bins half the
    // triangles. Everything else (single-sided quads and planes, what a cut opens) draws both sides.
    // The slope-scaled offset keeps surfaces at a grazing angle to the light from shadowing themselves.
    // The light's space turns the winding around from a camera's: its front faces are the camera's back.
    bool culling = false, cullingFlipped = false;
    // Puts GL in the state the two flags above describe. The helper below skips calls when the
    // flags say nothing changes, so the two must agree from the start.
    glDisable(GL_CULL_FACE);
    glCullFace(kShadowCulledFace);
    auto cull = [&](bool on, bool flipped) {
        if (on != culling) {
            if (on) glEnable(GL_CULL_FACE);
            else glDisable(GL_CULL_FACE);
            culling = on;
        }
        // The face matters only while culling is on, so it is switched only then, and a run of
        // draws alike makes no GL calls here.
        if (on && flipped != cullingFlipped) {
            glCullFace(flipped ? (kShadowCulledFace == GL_BACK ? GL_FRONT : GL_BACK) : kShadowCulledFace);
            cullingFlipped = flipped;
        }
    };
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes depths away by 1.5 times the surface's slope plus two of the smallest depth steps; a
    // surface square to the light gets just the constant part.
    glPolygonOffset(1.5f, 2.0f);
    // Each depth program takes the light's matrix when it is first bound in the pass.
    bool loaded[std::size(decltype(Impl::depthPrograms){})] = {};
    const DepthProgram* program = nullptr;
    const Material* lastMaterial = nullptr;
    bool cut = false;
    for (const DrawCommand& cmd : casters) {
        // Casters with no mesh or material are skipped here, whereas Draw expects both.
        if (!cmd.mesh || !cmd.material) continue;
        GLMesh* mesh = s.MeshOf(*cmd.mesh);
        if (cmd.submesh < 0 || cmd.submesh >= static_cast<int>(mesh->ranges.size())) continue;
        // The submesh was checked against `ranges`, so depthRanges, when not empty, must have an
        // entry for the same submesh.
        const auto& range = (pass.lean && !mesh->depthRanges.empty() ? mesh->depthRanges : mesh->ranges)[cmd.submesh];
        if (range.count == 0 || range.mode != GL_TRIANGLES) continue;
        if (cmd.material != lastMaterial) cut = CutsSomething(*cmd.material);
        // The index is 0 for plain, 1 for cut, 2 for instanced and 3 for cut and instanced,
        // matching the order of depthPrograms.
        const DepthProgram* wanted = &s.depthPrograms[(cut ? 1 : 0) + (cmd.instanced() ? 2 : 0)];
        // The slice values live in the program, so they are loaded again when either the material
        // or the program changes, even if the other stays.
        if (cmd.material != lastMaterial || wanted != program) {
            if (wanted != program) {
                program = wanted;
                UseProgramCounted(program->id);
                // A program keeps its uniforms while others are in use, so coming back to it later
                // in the pass needs no second upload.
                if (bool& done = loaded[program - s.depthPrograms]; !done) {
                    glUniformMatrix4fv(program->lightViewProj, 1, GL_FALSE, pass.viewProjection.data());
                    done = true;
                }
            }
            // Programs without the cut have no such uniform and skip the lookups. The values come
            // from the material, then the globals, then zero, as in LoadMaterial.
            if (program->sliceNormal >= 0) {
                auto vec = [&](const char* name) {
                    auto it = cmd.material->vectors().find(name);
                    if (it != cmd.material->vectors().end()) return it->second;
                    Vector4 g;
                    return Shader::TryGetGlobalVector(name, g) ? g : Vector4(0, 0, 0, 0);
                };
                Vector4 sc = vec("sliceCentre"), sn = vec("sliceNormal");
                glUniform4f(program->sliceCentre, sc.x, sc.y, sc.z, sc.w);
                glUniform4f(program->sliceNormal, sn.x, sn.y, sn.z, sn.w);
            }
            lastMaterial = cmd.material;
        }
        glBindVertexArray(mesh->vao);
        if (cmd.instanced()) s.LoadInstances(mesh->vao, cmd);
        else glUniformMatrix4fv(program->model, 1, GL_FALSE, cmd.model.data());
        // The closed triangles lead the submesh (Mesh::closedTriangles); a mirrored placement turns
        // their winding (an instanced draw's placements all turn alike).
        const Matrix4x4& model = cmd.instanced() ? cmd.instances[0] : cmd.model;
        if (cmd.ranges) {
            // Merged scenery: its closed pieces' runs culled, the others both sides.
            const bool culls = !cut && pass.lean;
            // With culling, the closed runs go first and the second draw takes only the open ones.
            // Without it, the second draw takes all the runs.
            if (culls) {
                cull(true, Mirrored(model));
                s.MultiDraw(GL_TRIANGLES, range.first, cmd.ranges, cmd.rangeCount, [](const IndexRange& r) { return r.closed; });
            }
            cull(false, false);
            s.MultiDraw(GL_TRIANGLES, range.first, cmd.ranges, cmd.rangeCount,
                        [culls](const IndexRange& r) { return !culls || !r.closed; });
            continue;
        }
        // Counted in indices and held to the range: 10 closed triangles in a range of 48 indices
        // make 30, so 0 to 29 are drawn culled and 30 to 47 from both sides. A cut material or a
        // pass that isn't lean gets 0, so everything is drawn from both sides.
        const int closed = cut || !pass.lean ? 0 : std::min(cmd.mesh->closedTriangles(cmd.submesh) * 3, range.count);
        auto draw = [&](int from, int count) {
            if (count <= 0) return;
            const void* first = reinterpret_cast<void*>(static_cast<uintptr_t>(range.first + from) * sizeof(uint32_t));
            if (cmd.instanced()) glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, first, cmd.instanceCount);
            else glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, first);
        };
        if (closed > 0) {
            cull(true, Mirrored(model));
            draw(0, closed);
        }
        if (closed < range.count) {
            cull(false, false);
            draw(closed, range.count - closed);
        }
        // Done after both parts of the submesh are drawn, as they share the same instance data.
        if (cmd.instanced()) s.DropInstances();
    }
    // Culling and the depth offset are turned off again so that the offset doesn't shift the
    // depths of the camera passes that follow.
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    BindFramebufferCounted(s.screen.fbo);
    // Sent to be rasterised now: the views' lists are made while it is, and the first surface
    // sampling it waits for no more than what is left of it.
    glFlush();
}

}  // namespace vb
