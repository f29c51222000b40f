/*
 * Draws 2D sprite batches and runs full-screen image passes. DrawSprites groups the ordered quads
 * into runs, writes their vertices into one buffer in that same order and issues one indexed draw
 * per run, so a run's position doubles as its offset in the buffers. It relies on the viewport and
 * scissor that BeginPass stored. Blit reads nothing from that pass: it binds its own framebuffer,
 * viewport and scissor, and draws one triangle with either the copy or the depth wave program.
 */
#include "engine/render/GLBackendImpl.h"

#include <cmath>
#include <cstring>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture2D.h"
#include "engine/render/WhitePoint.h"

namespace vb {

using namespace gl;

void GLBackend::DrawSprites(const SpriteBatch& batch) {
    Impl& s = *_impl;
    // Sprites write no depth, so a sky drawn after them would paint over them wherever no surface
    // lies; it has to come first, even for an empty batch.
    s.DrawPendingSky();
    s.UseGuardBand(false);  // sprites are placed in the viewport's own pixels
    s.KeepStencil();
    std::vector<size_t> order = batch.DrawOrder();
    if (order.empty()) return;
    const auto& items = batch.items();
    // Runs of one texture and clip in the drawing order, each one draw. Where quads are joined, a
    // plain white quad also goes in a run of a texture with a white point, sampling there: the same
    // colour, one draw fewer (text and the plain panels round it alternate).
    struct Run {
        const Texture* texture;
        const Vector2* white;  // where the run's plain quads sample, when not the white texture
        // Half-open positions in the drawing order, not indices into the batch's items.
        size_t begin, end;
    };
    const bool wildcard = SpriteBatch::joinsRuns();
    auto plain = [&](const SpriteBatch::Item& it) { return !it.texture || it.texture == Texture2D::white().get(); };
    std::vector<Run> runs;
    // Only neighbours in the order are joined, so overlapping quads still blend in sequence. With
    // joining on and one clip, a plain panel, text in a texture with a white point, another panel
    // and more text make one run: the text gives the plain run its texture, the second panel
    // samples the white point, and the last text matches by texture.
    for (size_t k = 0; k < order.size(); ++k) {
        const auto& it = items[order[k]];
        if (!runs.empty()) {
            Run& run = runs.back();
            // The first item speaks for the whole run's clip, here and when drawing, since items
            // with another clip are never joined to it.
            const auto& first = items[order[run.begin]];
            const bool sameClip = it.clipped == first.clipped && it.clip == first.clip;
            if (sameClip && it.texture == run.texture) {
                run.end = k + 1;
                continue;
            }
            if (sameClip && wildcard) {
                // A run with a white point is no longer plain. A textured run without one takes no
                // plain quads, as they would have nowhere white to sample.
                const bool runPlain = !run.white && (!run.texture || run.texture == Texture2D::white().get());
                if (plain(it) && (runPlain || run.white)) {
                    run.end = k + 1;
                    continue;
                }
                if (runPlain)
                    if (const Vector2* w = WhitePointOf(it.texture)) {
                        run.texture = it.texture;
                        run.white = w;
                        run.end = k + 1;
                        continue;
                    }
            }
        }
        runs.push_back({it.texture, nullptr, k, k + 1});
        if (wildcard && !plain(it)) runs.back().white = WhitePointOf(it.texture);
    }
    if (order.size() > s.spriteQuadCapacity) {
        // The indices depend only on the quad's number, so they are rebuilt only when the batch
        // outgrows them. From a capacity of 100, a batch of 120 grows it to 200 and one of 300 to
        // 300.
        s.spriteQuadCapacity = std::max(order.size(), s.spriteQuadCapacity * 2);
        std::vector<uint32_t> idx(s.spriteQuadCapacity * 6);
        for (size_t q = 0; q < s.spriteQuadCapacity; ++q) {
            // Four vertices and two triangles per quad: quad 2 starts at vertex 8 and gets 8, 9,
            // 10 and 8, 10, 11.
            uint32_t b = static_cast<uint32_t>(q * 4);
            uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::memcpy(&idx[q * 6], quad, sizeof quad);
        }
        glBindVertexArray(s.spriteVao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.spriteIbo);
        BufferDataQueued(GL_ELEMENT_ARRAY_BUFFER, idx.size() * sizeof(uint32_t), idx.data(), GL_STATIC_DRAW);
    }
    auto& v = s.spriteVerts;
    v.clear();
    // Four corners of nine floats: position, UV, colour and grayscale.
    v.reserve(order.size() * 36);
    for (const Run& run : runs)
        for (size_t k = run.begin; k < run.end; ++k) {
            const SpriteBatch::Item& item = items[order[k]];
            const SpriteQuad& q = item.quad;
            const bool atWhite = run.white && plain(item);
            for (int c = 0; c < 4; ++c) {
                const Color& col = q.colors[c];
                // All four corners take the same point, so the texture contributes plain white
                // across the quad.
                const Vector2 uv = atWhite ? *run.white : q.uvs[c];
                v.insert(v.end(), {q.corners[c].x, q.corners[c].y, uv.x, uv.y, col.r, col.g, col.b, col.a, item.grayscale});
            }
        }
    const int* vp = s.pass.viewport;
    glBindVertexArray(s.spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.spriteVbo);
    BufferDataQueued(GL_ARRAY_BUFFER, v.size() * sizeof(float), v.data(), GL_STREAM_DRAW);
    UseProgramCounted(s.spriteProgram);
    glUniform2f(s.spriteSize, float(vp[2]), float(vp[3]));
    glUniform1i(s.spriteTex, 0);
    ActiveTextureCounted(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up in the target: 0.5 over 0.5 gives 0.75,
    // where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const Run& run : runs) {
        const auto& first = items[order[run.begin]];
        const size_t start = run.begin, end = run.end;
        if (first.clipped) {
            // Clip rectangles are top-left based; GL scissors count from the bottom.
            int x = vp[0] + static_cast<int>(std::floor(first.clip.x));
            // In a viewport 600 high starting at 0, a clip from 50 to 150 below the top has its
            // lower edge at 600 - 150 = 450. Sizes below zero are raised to 0, as glScissor
            // rejects negative ones.
            int y = vp[1] + vp[3] - static_cast<int>(std::ceil(first.clip.yMax()));
            glScissor(x, y, std::max(0, static_cast<int>(std::ceil(first.clip.width))),
                      std::max(0, static_cast<int>(std::ceil(first.clip.height))));
        } else {
            const int* c = s.pass.scissored ? s.pass.scissor : vp;
            glScissor(c[0], c[1], c[2], c[3]);
        }
        BindTextureCounted(s.TextureOf(run.texture));
        ++g_counts.spriteDraws;
        // Six indices of four bytes per quad: a run over positions 2 to 5, end excluded, draws 18
        // indices from byte 48.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - start) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(start * 6 * sizeof(uint32_t)));
    }
    // Clipped runs have moved the scissor, so the pass's own rectangle is put back for the draws
    // that follow.
    const int* c = s.pass.scissored ? s.pass.scissor : vp;
    glScissor(c[0], c[1], c[2], c[3]);
    glEnable(GL_DEPTH_TEST);
}

// Draws the source's colour into the target, or to the screen when the target is null. It does
// nothing without a source, when source and target are the same, when the source is a depth target
// or when either can't be made.
void GLBackend::Blit(const BlitPass& pass) {
    Impl& s = *_impl;
    if (!pass.source || pass.source == pass.target) return;
    GLTarget* source = s.TargetOf(*pass.source);
    if (!source || source->depthTexture) return;
    GLuint fbo = s.screen.fbo;
    if (pass.target) {
        GLTarget* t = s.TargetOf(*pass.target);
        if (!t) return;
        fbo = t->fbo;
    }
    // The name is copied out because the lookup for the depth may add to the target map; the entry
    // isn't needed after this.
    const GLuint sourceColor = source->color;
    GLuint depth = 0;
    if (pass.depth)
        if (GLTarget* d = s.TargetOf(*pass.depth)) depth = d->depthTex;
    const Material* m = pass.material;
    const bool wave = m && m->shader() && m->shader()->kind() == ShaderKind::DepthWave;
    const ImageProgram& p = wave ? s.depthWave : s.imageCopy;
    // Bound only after the lookups, since creating a target leaves framebuffer 0 bound.
    BindFramebufferCounted(fbo);
    const int* v = pass.viewport;
    s.PlainViewport(v);
    glEnable(GL_SCISSOR_TEST);
    // The scissor limits which pixels are written, while the viewport still sets how the image is
    // laid out.
    const int* written = pass.scissored ? pass.scissor : v;
    glScissor(written[0], written[1], written[2], written[3]);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    UseProgramCounted(p.id);
    ActiveTextureCounted(GL_TEXTURE0);
    BindTextureCounted(sourceColor);
    glUniform1i(p.mainTex, 0);
    if (wave) {
        // Unit 3: units 0-2 belong to the mesh programs, and unit 1 has the shadow comparison sampler.
        ActiveTextureCounted(GL_TEXTURE3);
        BindTextureCounted(depth ? depth : s.white);
        ActiveTextureCounted(GL_TEXTURE0);
        glUniform1i(p.depthTex, 3);
        glUniform1i(p.hasDepth, depth ? 1 : 0);
        glUniformMatrix4fv(p.inverseProjection, 1, GL_FALSE, pass.inverseProjection.data());
        // The material's own value wins, then the global one, then the fallback. The wave colour
        // below has no global step.
        auto number = [&](const char* name, float fallback) {
            auto it = m->floats().find(name);
            return it != m->floats().end() ? it->second : Shader::GetGlobalFloat(name, fallback);
        };
        glUniform1f(p.waveDistance, number("_WaveDistance", 0.0f));
        glUniform1f(p.waveWidth, number("_WaveWidth", 2.0f));
        auto colour = m->vectors().find("_WaveColor");
        const Vector4 c = colour != m->vectors().end() ? colour->second : Vector4(0.2f, 1.0f, 0.85f, 1.0f);
        glUniform4f(p.waveColor, c.x, c.y, c.z, c.w);
    }
    glBindVertexArray(s.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    if (wave) {
        ActiveTextureCounted(GL_TEXTURE3);
        // The depth texture is taken off the unit so that it isn't still bound for sampling when a
        // later pass draws into it.
        BindTextureCounted(0);
        ActiveTextureCounted(GL_TEXTURE0);
    }
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace vb
