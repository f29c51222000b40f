/*
 * Opens an SDL window with an OpenGL 3.3 core context, builds the shaders and fixed objects that
 * drawing relies on, and carries finished images to the display or back to memory. Create does the
 * whole setup and hands out a backend only when each checked step succeeded. The main image lives
 * in an offscreen target, which Present copies to the window and ReadPixels can read even when the
 * window is hidden. Handles belong to the instance's Impl, while the counters and the record of
 * bound objects are globals shared by the process. The GL work needs this backend's context to be
 * current on the calling thread.
 */
#include "engine/render/GLBackendImpl.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/ProcessEnvironment.h"

namespace vb {

using namespace gl;

namespace {
// Mesa carries out a context's calls on a thread of its own when asked (its "mesa_glthread" option):
// the game's thread then only queues them, and the driver's work for each state change, draw and
// triangle (a software rasteriser's vertex shading, triangle setup and binning among it) runs beside
// the game's next work instead of on its thread. Asked for before `main`, while the environment can
// still be changed safely; a choice the player made there is kept. Other drivers ignore it.
[[maybe_unused]] const bool g_threadedDriverAsked = ProcessEnvironment::SetDefault("mesa_glthread", "true");
}  // namespace

// Only allocates the Impl; the steps that can fail are in Create, which can report them by
// returning null.
GLBackend::GLBackend() : _impl(std::make_unique<Impl>()) {}

// On failure this returns null with `error` filled in. From the point where `b` exists, such a
// return also runs ~GLBackend on the half-built object, so a handle added here has to be one the
// destructor can meet while it is still unset.
std::unique_ptr<GLBackend> GLBackend::Create(int width, int height, bool visible, const std::string& title,
                                             bool vsync, std::string& error) {
    // A new context starts with nothing bound and no query.
    g_counts = {};
    g_program = g_framebuffer = 0;
    std::fill(std::begin(g_textures), std::end(g_textures), 0u);
    g_unit = 0;
    g_countFragments = false;
    g_fragmentQuery = 0;
    // Video may already be running for another user of SDL, so it is started only when its bit is
    // missing.
    if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // SDL reads these attributes while creating the window and the context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    std::unique_ptr<GLBackend> b(new GLBackend());
    Impl& s = *b->_impl;
    s.visible = visible;
    Uint32 flags = SDL_WINDOW_OPENGL | (visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    s.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!s.window) {
        error = std::string("window: ") + SDL_GetError();
        return nullptr;
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) {
        error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(s.window);
        // Cleared so that the destructor, which runs as `b` goes out of scope, does not destroy
        // the window a second time.
        s.window = nullptr;
        return nullptr;
    }
    // Applies to the current context, which SDL_GL_CreateContext has just made this one.
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);

    s.header = "#version 330 core\n";
    const std::string& header = s.header;
    // The most general variant of every kind is made now, so a driver that cannot compile them fails
    // here; the others as draws first need them.
    for (int k = 0; k < static_cast<int>(ShaderKind::Count); ++k) {
        auto kind = static_cast<ShaderKind>(k);
        if (Shader::IsImageEffect(kind)) continue;  // full-screen passes only
        // Every kind gets texturing, slicing and the value 1 at the fog shift; Lit alone also gets
        // the value 2 at the shadow shift.
        uint32_t features = kTextured | kSliced | (1u << kFogShift) | (kind == ShaderKind::Lit ? 2u << kShadowShift : 0u);
        if (!s.ProgramFor(kind, features, &error)) {
            error = "shader " + std::string(KindDefine(kind)) + ": " + error;
            return nullptr;
        }
    }
    // The index is a pair of switches: bit 0 sets HAS_SLICE and bit 1 sets INSTANCED. Variant 2,
    // for example, is instanced without a slice, so whoever picks a program must build the index
    // from the same bits.
    for (int variant = 0; variant < 4; ++variant) {
        DepthProgram& d = s.depthPrograms[variant];
        std::string def = std::string("#define HAS_SLICE ") + ((variant & 1) ? "1" : "0") + "\n#define INSTANCED " +
                          ((variant & 2) ? "1" : "0") + "\n";
        // The header goes first because GLSL accepts nothing but comments and white space before
        // #version.
        d.id = Link(header + def + kDepthVertex, header + def + kDepthFragment, error);
        if (!d.id) {
            error = "shadow depth shader: " + error;
            return nullptr;
        }
        d.model = glGetUniformLocation(d.id, "uModel");
        d.lightViewProj = glGetUniformLocation(d.id, "uLightViewProj");
        // In variants where the slice uniforms are not active the location is -1, which the
        // glUniform calls silently ignore.
        d.sliceCentre = glGetUniformLocation(d.id, "sliceCentre");
        d.sliceNormal = glGetUniformLocation(d.id, "sliceNormal");
    }
    // Each comparison blends the results of the 2x2 nearest texels, so even one sample gives an
    // edge a texel wide instead of stair steps.
    glGenSamplers(1, &s.shadowSampler);
    glSamplerParameteri(s.shadowSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(s.shadowSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(s.shadowSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(s.shadowSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With this mode a lookup returns the result of a comparison instead of the stored depth.
    // Under LEQUAL a reference of 0.40 against a stored 0.50 passes (1), while 0.60 fails (0).
    glSamplerParameteri(s.shadowSampler, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glSamplerParameteri(s.shadowSampler, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    // Each link runs only if the one before it succeeded, so `error` still holds the message of
    // the first failure when it is checked below.
    s.skyProgram = Link(header + kSkyVertex, header + kSkyFragment, error);
    s.spriteProgram = s.skyProgram ? Link(header + kSpriteVertex, header + kSpriteFragment, error) : 0;
    s.maskedClearProgram = s.spriteProgram ? Link(header + kSkyVertex, header + kMaskedClearFragment, error) : 0;
    if (!s.skyProgram || !s.spriteProgram || !s.maskedClearProgram) {
        error = "shader: " + error;
        return nullptr;
    }
    for (auto [program, fragment] : {std::pair<ImageProgram*, const char*>{&s.imageCopy, kImageCopyFragment},
                                     std::pair<ImageProgram*, const char*>{&s.depthWave, kDepthWaveFragment}}) {
        program->id = Link(header + kImageVertex, header + fragment, error);
        if (!program->id) {
            error = "image effect shader: " + error;
            return nullptr;
        }
        // Both programs share one struct and one list of names; a name that a program does not use
        // yields -1.
        auto loc = [id = program->id](const char* n) { return glGetUniformLocation(id, n); };
        program->mainTex = loc("_MainTex");
        program->depthTex = loc("_CameraDepthTexture");
        program->hasDepth = loc("uHasDepth");
        program->inverseProjection = loc("uInverseProjection");
        program->waveDistance = loc("_WaveDistance");
        program->waveWidth = loc("_WaveWidth");
        program->waveColor = loc("_WaveColor");
    }
    s.skyTop = glGetUniformLocation(s.skyProgram, "uTop");
    s.skyBottom = glGetUniformLocation(s.skyProgram, "uBottom");
    s.maskedClearColor = glGetUniformLocation(s.maskedClearProgram, "uColor");
    s.spriteSize = glGetUniformLocation(s.spriteProgram, "uSize");
    s.spriteTex = glGetUniformLocation(s.spriteProgram, "uTex");
    // The core profile refuses to draw without a vertex array bound, even when a shader takes no
    // attributes.
    glGenVertexArrays(1, &s.emptyVao);
    glGenVertexArrays(1, &s.spriteVao);
    glGenBuffers(1, &s.spriteVbo);
    glGenBuffers(1, &s.spriteIbo);
    glBindVertexArray(s.spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.spriteVbo);
    // A sprite vertex is 9 floats (36 bytes): groups of 2, 2, 4 and 1 floats at byte offsets 0, 8,
    // 16 and 32. glVertexAttribPointer records the array buffer bound at that moment, so spriteVbo
    // must be bound first. A change to the layout has to be matched in the sprite shader and in
    // the code that fills the buffer.
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glBindVertexArray(0);
    s.white = s.SolidTexture(255, 255, 255, 255);
    s.black = s.SolidTexture(0, 0, 0, 255);
    if (!s.MakeTarget(s.screen, width, height, 24, RenderTextureFormat::ARGB32)) {
        error = "the screen image could not be created";
        return nullptr;
    }
    // A one-texel map until the first shadow pass, so the lit programs' shadow sampler always has a
    // depth texture behind it.
    if (!s.MakeTarget(s.shadowMap, 1, 1, 0, RenderTextureFormat::Depth)) {
        error = "the shadow map could not be created";
        return nullptr;
    }
    // Writes two integers, the largest width and the largest height.
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, s.maxViewport);
    glFrontFace(GL_CW);  // the engine's front faces wind clockwise
    glCullFace(GL_BACK);
    return b;
}

// Also cleans up after a Create that stopped halfway: without a context the GL part is skipped,
// and programs are checked for 0. The context is made current first because glDelete calls act on
// whichever context is current, and it is deleted before its window.
GLBackend::~GLBackend() {
    Impl& s = *_impl;
    if (s.context) {
        SDL_GL_MakeCurrent(s.window, s.context);
        // Meshes in use join the spare ones so that a single loop frees both.
        for (auto& [id, m] : s.meshes) s.spareMeshes.push_back(std::move(m));
        for (GLMesh& m : s.spareMeshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
        for (auto& [id, t] : s.textures) glDeleteTextures(1, &t.id);
        for (auto& [id, t] : s.targets) s.FreeTarget(t);
        s.FreeTarget(s.screen);
        s.FreeTarget(s.shadowMap);
        for (auto& [key, p] : s.programs)
            if (p.id) glDeleteProgram(p.id);
        for (DepthProgram& d : s.depthPrograms)
            if (d.id) glDeleteProgram(d.id);
        if (s.imageCopy.id) glDeleteProgram(s.imageCopy.id);
        if (s.depthWave.id) glDeleteProgram(s.depthWave.id);
        if (s.maskedClearProgram) glDeleteProgram(s.maskedClearProgram);
        if (s.shadowSampler) glDeleteSamplers(1, &s.shadowSampler);
        SDL_GL_DeleteContext(s.context);
    }
    if (s.window) SDL_DestroyWindow(s.window);
}

// Gives the version and the renderer name, joined by " | ".
std::string GLBackend::description() const {
    return std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " | " +
           reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

// Searches the process's threads under /proc for the driver's own and returns its id, or 0 when
// none matches or the directory cannot be opened.
int GLBackend::DriverThreadId() {
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (!std::getline(comm, name)) continue;
        // Accepts "gl0" itself or a longer name ending in ":gl0": for "game:gl0" (8 characters)
        // the last 4 are compared, from index 4. The task directory's name is the thread id.
        if (name == "gl0" || (name.size() > 4 && name.compare(name.size() - 4, 4, ":gl0") == 0))
            return std::atoi(task.path().filename().c_str());
    }
    return 0;
}

// The reference is to the live global, so its values change with later drawing and drop to zero on
// ResetCounts; copy it to keep a snapshot.
const BackendCounts& GLBackend::counts() const { return g_counts; }
void GLBackend::ResetCounts() { g_counts = {}; }
// The query object is made the first time counting is turned on, which needs a current context,
// and is kept when counting is turned off.
void GLBackend::SetCountFragments(bool on) {
    g_countFragments = on;
    if (on && !g_fragmentQuery) glGenQueries(1, &g_fragmentQuery);
}

// Reads the screen image when `target` is null. Returns false, leaving `rgba` untouched, for an
// unknown target, a depth texture or a rectangle not wholly inside the image: at width 800, x =
// 790 allows w = 10 but not 11. Rows come bottom first, as y counts up from the lower edge in
// OpenGL.
bool GLBackend::ReadPixels(const RenderTexture* target, int x, int y, int w, int h, std::vector<uint8_t>& rgba) {
    Impl& s = *_impl;
    GLTarget* t = &s.screen;
    if (target) {
        auto it = s.targets.find(target->GetInstanceID());
        if (it == s.targets.end() || it->second.depthTexture) return false;
        t = &it->second;
    }
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > t->width || y + h > t->height) return false;
    rgba.resize(static_cast<size_t>(w) * h * 4);
    // Only the read binding is changed, so the target being drawn to stays bound.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t->fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return true;
}

// Copies the screen image to the window and swaps. Framebuffer 0 is left bound, so later drawing
// into a target has to bind that target again.
void GLBackend::Present() {
    Impl& s = *_impl;
    if (!s.visible) return;  // nothing on a display to show it
    int w = 0, h = 0;
    // The window's size in pixels can differ from the screen image's, on a high-density display
    // for instance; the blit then stretches the image with linear filtering.
    SDL_GL_GetDrawableSize(s.window, &w, &h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.screen.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, s.screen.width, s.screen.height, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    BindFramebufferCounted(0);
    SDL_GL_SwapWindow(s.window);
}

// Replaces the screen image, so its contents are lost unless the size is unchanged. The window
// itself is not resized here.
void GLBackend::Resize(int width, int height) {
    Impl& s = *_impl;
    if (width == s.screen.width && height == s.screen.height) return;
    s.FreeTarget(s.screen);
    s.MakeTarget(s.screen, width, height, 24, RenderTextureFormat::ARGB32);
}

}  // namespace vb
