#include "engine/render/GLBackendImpl.h"

namespace vb {

using namespace gl;

void GLBackend::Impl::SetStencilUse(StencilUse use) {
    if (use == stencilUse) return;
    if (use == StencilUse::Off || stencilUse == StencilUse::Off) {
        if (use == StencilUse::Off) glDisable(GL_STENCIL_TEST);
        else glEnable(GL_STENCIL_TEST);
    }
    auto colourless = [](StencilUse u) { return u == StencilUse::Mark || u == StencilUse::Restore; };
    if (colourless(use) != colourless(stencilUse)) {
        const GLboolean colour = colourless(use) ? GL_FALSE : GL_TRUE;
        glColorMask(colour, colour, colour, colour);
    }
    stencilUse = use;
    if (use == StencilUse::Off) return;
    if (use == StencilUse::Restore) {
        glStencilFunc(GL_NOTEQUAL, 0, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
        return;
    }
    glStencilFunc(use == StencilUse::Mark ? GL_EQUAL : GL_LEQUAL, pass.stencilLevel, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, use == StencilUse::Mark ? GL_INCR : (use == StencilUse::Cover ? GL_REPLACE : GL_KEEP));
}

void GLBackend::Impl::KeepStencil() {
    if (stencilUse != StencilUse::Off && stencilUse != StencilUse::Restore) SetStencilUse(StencilUse::Keep);
}

void GLBackend::Impl::PlainViewport(const int* v) {
    glViewport(v[0], v[1], v[2], v[3]);
    guardOn = false;
}

void GLBackend::Impl::UseGuardBand(bool on) {
    if (on == guardOn) return;
    guardOn = on;
    const int* v = on ? guardViewport : pass.viewport;
    glViewport(v[0], v[1], v[2], v[3]);
}

void GLBackend::Impl::DrawPendingSky() {
    if (!skyPending) return;
    skyPending = false;
    UseGuardBand(false);
    KeepStencil();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    UseProgramCounted(skyProgram);
    glUniform4f(skyTop, pass.skyTop.r, pass.skyTop.g, pass.skyTop.b, pass.skyTop.a);
    glUniform4f(skyBottom, pass.skyBottom.r, pass.skyBottom.g, pass.skyBottom.b, pass.skyBottom.a);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GLBackend::BeginPass(const RenderPass& pass) {
    Impl& s = *_impl;
    if (g_countFragments) glBeginQuery(GL_SAMPLES_PASSED, g_fragmentQuery);
    s.pass = pass;
    ++s.passStamp;
    s.currentTarget = pass.target;
    GLuint fbo = s.screen.fbo;
    if (pass.target) {
        GLTarget* t = s.TargetOf(*pass.target);
        fbo = t ? t->fbo : s.screen.fbo;
    }
    BindFramebufferCounted(fbo);
    const int* v = pass.viewport;
    s.PlainViewport(v);
    // As wide again on each side as the viewport is, within what the driver takes.
    for (int axis = 0; axis < 2; ++axis) {
        const int size = std::max(v[2 + axis], 1);
        const int margin = std::max(0, std::min(size, (s.maxViewport[axis] - size) / 2));
        s.guardViewport[axis] = v[axis] - margin;
        s.guardViewport[2 + axis] = size + 2 * margin;
    }
    glEnable(GL_SCISSOR_TEST);
    const int* c = pass.scissored ? pass.scissor : v;
    glScissor(c[0], c[1], c[2], c[3]);
    GLbitfield clear = 0;
    // The sky (a gradient; a clear gives its bottom colour) is drawn behind the opaque surfaces once
    // they are in, so only the pixels they leave are shaded twice.
    s.skyPending = pass.drawSky && !(pass.skyTop == pass.skyBottom);
    // A clear of part of the target is a quad of its own; the sky then colours every pixel that no
    // surface does, so clearing the colour too would only shade them twice.
    const bool clearColor = pass.clearColor && !(s.skyPending && pass.scissored && pass.clearDepth);
    s.SetStencilUse(Impl::StencilUse::Off);
    if (pass.stencilMasked) {
        s.SetStencilUse(Impl::StencilUse::Keep);
        glStencilMask(0xFF);
    }
    if (pass.stencilMasked && pass.stencilLevel > 0) {
        glStencilFunc(GL_EQUAL, pass.stencilLevel, 0xFF);  // this level's pixels only (none is marked yet)
        // Cleared only where the stencil holds the level: one triangle at the far plane over the
        // viewport, the stencil kept.
        // With the sky still to come and the depth cleared, that triangle is the sky itself: it
        // depends on nothing but the pixel's place, so the surfaces drawn next cover it as the sky
        // drawn after them would have shown around them. One draw instead of two for every level of
        // a portal's tunnel; the sky is shaded under the surfaces too, which costs far less here.
        const bool skyNow = s.skyPending && pass.clearDepth;
        if (clearColor || pass.clearDepth) {
            const GLboolean colour = clearColor || skyNow ? GL_TRUE : GL_FALSE;
            glColorMask(colour, colour, colour, colour);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_ALWAYS);
            glDepthMask(pass.clearDepth ? GL_TRUE : GL_FALSE);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            if (skyNow) {
                s.skyPending = false;
                UseProgramCounted(s.skyProgram);
                glUniform4f(s.skyTop, pass.skyTop.r, pass.skyTop.g, pass.skyTop.b, pass.skyTop.a);
                glUniform4f(s.skyBottom, pass.skyBottom.r, pass.skyBottom.g, pass.skyBottom.b, pass.skyBottom.a);
            } else {
                UseProgramCounted(s.maskedClearProgram);
                glUniform4f(s.maskedClearColor, pass.background.r, pass.background.g, pass.background.b, pass.background.a);
            }
            glBindVertexArray(s.emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        }
        glStencilFunc(GL_LEQUAL, pass.stencilLevel, 0xFF);  // back to what Keep tests
    } else {
        if (clearColor) {
            glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
            clear |= GL_COLOR_BUFFER_BIT;
        }
        if (pass.clearDepth) {
            // The stencil (to 0) goes with the depth: a depth buffer that shares its words with a
            // stencil is then filled outright instead of read and masked word by word.
            glDepthMask(GL_TRUE);
            glStencilMask(0xFF);
            glClearStencil(0);
            clear |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        } else if (pass.stencilMasked && !pass.stencilUnmarked) {
            glClearStencil(0);  // the outermost level of a masked drawing starts from an unmarked stencil
            clear |= GL_STENCIL_BUFFER_BIT;
        }
        if (clear) glClear(clear);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (pass.restoresDepth) {
        s.SetStencilUse(Impl::StencilUse::Restore);
        glStencilMask(0xFF);
        if (pass.stencilUnmarked) glStencilFunc(GL_ALWAYS, 0, 0xFF);  // wherever the draws cover
        glDepthFunc(GL_ALWAYS);
    }
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    s.frontFaceFlipped = false;
    // Unit 1 holds the sun's depth for the lit programs; everything else samples unit 0.
    ActiveTextureCounted(GL_TEXTURE1);
    BindTextureCounted(s.shadowMap.color);
    glBindSampler(1, s.shadowSampler);
    ActiveTextureCounted(GL_TEXTURE0);
}

void GLBackend::EndPass() {
    Impl& s = *_impl;
    s.DrawPendingSky();
    s.SetStencilUse(Impl::StencilUse::Off);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    s.currentTarget = nullptr;
    if (g_countFragments) {
        glEndQuery(GL_SAMPLES_PASSED);
        GLuint64 passed = 0;
        glGetQueryObjectui64v(g_fragmentQuery, GL_QUERY_RESULT, &passed);
        g_counts.fragments += static_cast<int64_t>(passed);
    }
}

}  // namespace vb
