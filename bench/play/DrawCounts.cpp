// bench_play: what one frame draws at 540x960 on every measured level, savings on and off.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <cstdlib>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>
#include "app/src/Autoplay.h"
#include "app/src/CommandLine.h"
#include "app/src/EngineSetup.h"
#include "engine/render/GLBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/StaticBatching.h"
#include "engine/core/GameObject.h"
#include "ui/screens/BonusViewModel.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "gameflow/Level.h"
#include "kit/analytics/BLFirebaseDependencyChecker.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/ingameads/BLIGAdPlacementWithRemoteConfig.h"
#include "foundation/config/CampaignsConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/loading/LoadingController.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "online/social/AvatarService.h"
#include "gameflow/LevelController.h"

#include "bench/play/PlayBench.h"
#include "tests/support/PictureCompare.h"

namespace fs = std::filesystem;
using namespace PlayBench;

namespace {

// The levels measured: the first and third of each map, a portal level, the wormhole's offer level.
bool Measured(const std::string& key) {
    static const std::regex wanted("[A-Z]+_0[13]|GYM_02|WORMHOLE_OFFER");
    return key.rfind("BONUS_", 0) != 0 && key != "TUTORIAL_03" && std::regex_match(key, wanted);
}

// The counted moment drawn again and waited for, 41 times (the medians of seven moved by a third
// from one run to the next): the median wall time and the median processor time of this (the
// submitting) thread, in ms, and of the driver's own thread where it carries out the calls.
struct Redraw {
    double wallMs = 0, mainThreadMs = 0, driverThreadMs = 0;
};

struct FrameCounts {
    vb::RenderStats batched, unbatched;
    // The counted frame's state drawn again with every saving and with none: pixels that differ,
    // and those of them that differ by more than rounding away from any edge of the picture.
    int pixels = 0, differ = 0, offEdge = 0;
    // The interface (the overlay's quads): how many are drawn, their area and the fragments they
    // shade, in screens (every one blended).
    int interfaceQuads = 0, interfaceSubmitted = 0;
    double interfaceArea = 0, interfaceSubmittedArea = 0, interfaceFragments = 0;
    // The moment drawn and waited for, with and without the overlay's quads.
    Redraw withInterface, withoutInterface;
};

double QuadArea(const vb::SpriteQuad& q) {
    double area = 0;  // the shoelace formula over the four corners
    for (int c = 0; c < 4; ++c)
        area += q.corners[c].x * q.corners[(c + 1) % 4].y - q.corners[(c + 1) % 4].x * q.corners[c].y;
    return std::fabs(area) * 0.5;
}

// The counted moment drawn again, 41 times over.
Redraw Redrawn() {
    std::vector<double> wall, cpu, driver;
    const int driverThread = vb::GLBackend::DriverThreadId();
    for (int i = 0; i < 41; ++i) {
        const auto t0 = Clock::now();
        const double c0 = ThreadCpuSeconds(), d0 = ThreadCpuSeconds(driverThread);
        vb::Renderer::RenderFrame();
        benchmark::DoNotOptimize(vb::Renderer::ReadScreenPixel(0, 0));
        cpu.push_back((ThreadCpuSeconds() - c0) * 1e3);
        driver.push_back((ThreadCpuSeconds(driverThread) - d0) * 1e3);
        wall.push_back(std::chrono::duration<double>(Clock::now() - t0).count() * 1e3);
    }
    return {Percentile(wall, 0.5), Percentile(cpu, 0.5), Percentile(driver, 0.5)};
}

void Savings(bool on, float shadowLod) {
    vb::StaticBatching::SetEnabled(on);
    vb::SpriteBatch::SetJoinsRuns(on);
    vb::Renderer::SetShadowLodTexels(on ? shadowLod : -1.0f);
    vb::Renderer::SetInstancing(on);
    vb::Renderer::SetLeanShadowMap(on);
}

// Draws a few frames offscreen at 540x960 (the backend switched in for them and out after) and keeps
// the last one's counts, with the scenery merged and then drawn piece by piece.
FrameCounts CountFrame(const std::function<void()>& step, const std::string& name) {
    FrameCounts out;
    vb::RendererOptions gl;
    gl.backend = vb::BackendKind::OpenGL;
    gl.width = 540;
    gl.height = 960;
    if (!vb::Renderer::Initialize(gl)) return out;
    const float shadowLod = vb::Renderer::shadowLodTexels();
    auto frame = [&](bool batching, bool fragments) {
        Savings(batching, shadowLod);
        vb::Renderer::SetCountFragments(fragments);
        step();
        vb::Renderer::SetCountFragments(false);
        return vb::Renderer::lastFrameStats();
    };
    for (int i = 0; i < 3; ++i) frame(true, false);  // uploads and shader programs
    out.batched = frame(true, true);
    // The same moment drawn again both ways (the game not stepped between).
    std::vector<uint8_t> merged, unmerged;
    vb::Renderer::RenderFrame();
    vb::Renderer::ReadScreenPixels(merged);
    Savings(false, shadowLod);
    vb::Renderer::RenderFrame();
    vb::Renderer::ReadScreenPixels(unmerged);
    if (merged.size() == unmerged.size() && !merged.empty()) {
        const int w = vb::Screen::width(), h = vb::Screen::height();
        out.pixels = w * h;
        const vb::test::PictureDifference d = vb::test::ComparePictures(merged, unmerged, w, h);
        out.differ = d.differ;
        out.offEdge = d.offEdge;
        vb::test::KeepPictures(name, merged, "merged", unmerged, "unmerged", w, h);
    }
    // What the interface costs the rasteriser: the same moment with and without the overlay's quads.
    Savings(true, shadowLod);
    {
        vb::SpriteBatch& overlay = vb::SpriteBatch::Overlay();
        const double screen = static_cast<double>(vb::Screen::width()) * vb::Screen::height();
        const std::vector<size_t> order = overlay.DrawOrder();
        out.interfaceQuads = static_cast<int>(order.size());
        out.interfaceSubmitted = static_cast<int>(overlay.items().size());
        for (size_t i : order) out.interfaceArea += QuadArea(overlay.items()[i].quad) / screen;
        for (const auto& item : overlay.items()) out.interfaceSubmittedArea += QuadArea(item.quad) / screen;
        out.withInterface = Redrawn();
        std::vector<vb::SpriteBatch::Item> kept = overlay.items();
        overlay.Clear();
        out.withoutInterface = Redrawn();
        for (const auto& item : kept) {  // back as they were, clip and grey
            if (item.clipped) overlay.PushClip(item.clip);
            overlay.SetGrayscale(item.grayscale);
            overlay.DrawQuad(item.texture, item.quad, item.order);
            if (item.clipped) overlay.PopClip();
        }
        overlay.SetGrayscale(0);
        vb::Renderer::SetCountFragments(true);
        vb::Renderer::RenderFrame();
        const double with = vb::Renderer::lastFrameStats().overdraw;
        overlay.Clear();  // the next step's frame fills it again
        vb::Renderer::RenderFrame();
        out.interfaceFragments = with - vb::Renderer::lastFrameStats().overdraw;
        vb::Renderer::SetCountFragments(false);
    }
    frame(false, false);
    out.unbatched = frame(false, true);
    Savings(true, shadowLod);
    vb::Renderer::Shutdown();
    return out;
}

void PrintCounts(const std::string& what, const FrameCounts& c) {
    auto line = [&](const char* how, const vb::RenderStats& s) {
        std::printf("%-16s %-9s draws %4d = mesh %3d (merged %2d) + sprites %3d + casters %3d (merged %2d); "
                    "programs %3d textures %3d targets %2d; culled %3d; triangles %5d + casters' %5d; overdraw %.2f\n",
                    what.c_str(), how, s.draws(), s.drawCalls, s.batched, s.spriteDraws, s.shadowCasters,
                    s.batchedCasters, s.programChanges, s.textureChanges, s.targetChanges, s.culled, s.triangles,
                    s.casterTriangles, s.overdraw);
    };
    line("merged", c.batched);
    line("unmerged", c.unbatched);
    if (c.pixels > 0)
        std::printf("%-16s pictures  %d pixels of %d differ (%.3f%%), %d of them by more than rounding off the edges\n",
                    what.c_str(), c.differ, c.pixels, 100.0 * c.differ / c.pixels, c.offEdge);
    std::printf("%-16s interface %d quads drawn of %d (%.2f screens of %.2f), %.2f screens of fragments blended; "
                "redrawn %.2f ms (main thread %.2f ms, driver thread %.2f ms) with it, %.2f ms (%.2f ms, %.2f ms) without\n",
                what.c_str(), c.interfaceQuads, c.interfaceSubmitted, c.interfaceArea, c.interfaceSubmittedArea,
                c.interfaceFragments, c.withInterface.wallMs, c.withInterface.mainThreadMs, c.withInterface.driverThreadMs,
                c.withoutInterface.wallMs, c.withoutInterface.mainThreadMs, c.withoutInterface.driverThreadMs);
}

// The bot plays the whole loop headless; a second into play on each measured level (and two
// seconds into the bonus screen) one frame is drawn and counted.
void BM_DrawCountsPerLevel(benchmark::State& state) {
    for (auto _ : state) {
        Velbrook::CommandLine options = Options("counts");
        vb::Screen::SetSize(540, 960);
        if (!StartToPlay(options)) {
            Velbrook::StopEngine();
            state.SkipWithError("play never began");
            break;
        }
        Velbrook::Autoplay bot("bronze", -1);
        std::map<std::string, FrameCounts> counted;
        std::string key;
        int framesOn = 0, bonusFrames = 0;
        // The bot plays every frame, those counted too, so that the run goes as it would unmeasured.
        auto step = [&] {
            vb::Engine::Step(vb::Engine::kHeadlessFrameTime);
            bot.BeforeFrame();
        };
        bot.BeforeFrame();
        for (int i = 0; i < 60 * 60 * 60 && !bot.finished(); ++i) {
            auto* levels = Pellow::ServiceLocator::Service<Pellow::LevelController>::Get();
            Pellow::Level* level = levels ? levels->ActiveLevel() : nullptr;
            const std::string now = level && Playing() ? level->UniqueLevelKey() : "";
            framesOn = now == key ? framesOn + 1 : 0;
            key = now;
            auto* bonus = vb::GameObject::FindObjectOfType<Pellow::BonusViewModel>();
            bonusFrames = bonus ? bonusFrames + 1 : 0;
            if (framesOn == 60 && Measured(key) && !counted.count(key)) {
                counted[key] = CountFrame(step, key);
                PrintCounts(key, counted[key]);
            } else if (bonusFrames == 120 && !counted.count("bonus screen")) {
                counted["bonus screen"] = CountFrame(step, "bonus-screen");
                PrintCounts("bonus screen", counted["bonus screen"]);
            } else {
                step();
            }
        }
        int worst = 0, worstUnbatched = 0, offEdge = 0;
        double overdraw = 0, differ = 0;
        for (auto& [name, c] : counted) {
            offEdge = std::max(offEdge, c.offEdge);
            if (c.pixels > 0) differ = std::max(differ, 100.0 * c.differ / c.pixels);
            worst = std::max(worst, c.batched.draws());
            worstUnbatched = std::max(worstUnbatched, c.unbatched.draws());
            overdraw = std::max(overdraw, c.batched.overdraw);
        }
        state.counters["levels"] = static_cast<double>(counted.size());
        state.counters["worst_draws"] = worst;
        state.counters["worst_draws_unmerged"] = worstUnbatched;
        state.counters["worst_overdraw"] = overdraw;
        state.counters["worst_pixels_differ_pct"] = differ;
        state.counters["worst_off_edge_pixels"] = offEdge;
        Velbrook::StopEngine();
        fs::remove_all(options.saveDir);
    }
}

BENCHMARK(BM_DrawCountsPerLevel)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
