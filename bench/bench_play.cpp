// Play with the bot, headless and offscreen:
// - every shipped level, headless: the bot plays a whole loop of the campaigns from a fresh save (the
//   tutorial, then the main campaign until it comes round to a level it has finished), three times, and
//   every frame's wall-clock and thread CPU time is kept against the level it belongs to. One case per
//   level (BM_LevelAttemptHeadless/<number>:<campaign>:<key>) gives that level's median and 99th
//   percentile; BM_LevelAttemptHeadless/all gives the median and 99th percentile over every frame, and
//   the median and the worst of the level medians (goals: median over the campaign at most 0.20 ms,
//   no level's median above 0.40 ms);
// - start-up to the first frame of play, as a child process, with the frames and game time the
//   loading sequence took (headless frames do not wait, so the wall time alone hides how long a
//   60 Hz window would take);
// - offscreen frames during play at 540x960 and 1080x1920, each frame waited for (a pixel read back
//   after it, so the rasteriser has finished): median and 99th percentile frame time and frames per
//   second (goals: at most 5 ms at 540x960 with the game's shadows, at least 60 fps at 1080x1920);
// - what one frame draws at 540x960 on every measured level (the first and third level of each map,
//   a portal level, the wormhole's offer level and the bonus screen): mesh, sprite and shadow-caster
//   draws, state changes, triangles and overdraw, with the scenery and the interface's sprites merged
//   and identical meshes instanced (StaticBatching, SpriteBatch::joinsRuns, Renderer::SetInstancing)
//   and everything drawn piece by piece (goal: at most 100 draws and an overdraw of at most 2.5 on every level),
//   and the same moment drawn both ways compared pixel by pixel (goal: under 0.5 % of the pixels differ,
//   all on edges; with VB_SHOTS_DIR set the pictures and their difference go there);
// - peak memory (maximum resident set) of a headless run of a whole loop of the campaigns, as a child
//   process (goal: at most 64 MB);
// - the gym's first level with its in-game ad hoarding and the house networks, "InGameAdsConfig" "0"
//   against "312" (goal: at most 0.05 ms a frame added).
// Run with SDL_VIDEODRIVER=offscreen when there is no display.
#include <benchmark/benchmark.h>
#include <stb_image_write.h>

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

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// CPU seconds this thread has run: a frame's cost on one core, whatever else the machine is doing.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Every thread's CPU time so far, the rasteriser's workers included: the work of a frame, which a busy
// machine stretches in wall time but not here.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

fs::path SaveDir(const std::string& what) {
    return fs::temp_directory_path() / ("vb-bench-play-" + std::to_string(getpid()) + "-" + what);
}

Velbrook::CommandLine Options(const std::string& what) {
    Velbrook::CommandLine options;
    options.headless = true;
    options.dataDir = VB_SOURCE_DATA_DIR;
    options.saveDir = SaveDir(what).string();
    fs::remove_all(options.saveDir);
    return options;
}

bool Playing() {
    auto* game = Pellow::ServiceLocator::Service<Pellow::GameController>::Get();
    return game && game->IsGameInProgress();
}

// Starts the game and runs frames until play has begun; false if it never does.
bool StartToPlay(const Velbrook::CommandLine& options) {
    // Each start here stands for a new process: the hosted services' once-per-process check with it.
    Brightloop::BLFirebaseDependencyChecker::ResetForTests();
    if (!Velbrook::StartEngine(options, false)) return false;
    vb::SceneManager::LoadSceneAsync(vb::SceneManager::GetSceneNameByBuildIndex(0));
    for (int i = 0; i < 600 && !Playing(); ++i) vb::Engine::Step(vb::Engine::kHeadlessFrameTime);
    return Playing();
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// ---- every level, headless ----

// The frames of one level over every play of the campaign.
struct LevelFrames {
    std::string name;  // <number>:<campaign>:<key>
    std::vector<double> wall, cpu;
    int attempts = 0;
    bool won = false;
};

struct CampaignFrames {
    std::vector<LevelFrames> levels;
    std::vector<double> wall, cpu;  // every frame of play
    std::string error;
};

constexpr int kCampaignPlays = 3;

// Plays a whole loop of the campaigns from a fresh save, keeping each frame's cost against the level
// the bot is on (from the first frame of play to its press on continue after the last level).
void PlayCampaign(CampaignFrames& out) {
    Velbrook::CommandLine options = Options("levels");
    if (!StartToPlay(options)) {
        out.error = "play never began";
        Velbrook::StopEngine();
        return;
    }
    Velbrook::Autoplay bot("gold", -1);
    std::vector<std::vector<double>> wall(1), cpu(1);
    for (int i = 0; i < 60 * 60 * 60 && !bot.finished(); ++i) {
        bot.BeforeFrame();
        if (bot.finished()) break;
        size_t level = bot.reports().size();
        auto t0 = Clock::now();
        double c0 = ThreadCpuSeconds();
        vb::Engine::Step(vb::Engine::kHeadlessFrameTime);
        double c = ThreadCpuSeconds() - c0;
        double w = std::chrono::duration<double>(Clock::now() - t0).count();
        if (level >= wall.size()) {
            wall.resize(level + 1);
            cpu.resize(level + 1);
        }
        wall[level].push_back(w);
        cpu[level].push_back(c);
    }
    if (!bot.finished() || bot.gaveUp()) out.error = "the bot did not finish the campaigns";
    const auto& reports = bot.reports();
    for (size_t i = 0; i < reports.size() && i < wall.size(); ++i) {
        const Velbrook::LevelReport& r = reports[i];
        char name[200];
        std::snprintf(name, sizeof name, "%02zu:%s:%s", i + 1, r.campaign.c_str(), r.key.c_str());
        if (out.levels.size() <= i) out.levels.push_back({name, {}, {}, 0, false});
        LevelFrames& level = out.levels[i];
        level.wall.insert(level.wall.end(), wall[i].begin(), wall[i].end());
        level.cpu.insert(level.cpu.end(), cpu[i].begin(), cpu[i].end());
        level.attempts = r.attempts;
        level.won = r.won;
        out.wall.insert(out.wall.end(), wall[i].begin(), wall[i].end());
        out.cpu.insert(out.cpu.end(), cpu[i].begin(), cpu[i].end());
    }
    Velbrook::StopEngine();
    fs::remove_all(options.saveDir);
}

CampaignFrames& Campaign() {
    static CampaignFrames frames;
    return frames;
}

double Sum(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return s;
}

void FrameCounters(benchmark::State& state, const std::vector<double>& wall, const std::vector<double>& cpu) {
    state.SetIterationTime(Sum(wall) / kCampaignPlays);
    state.counters["frames"] = static_cast<double>(wall.size()) / kCampaignPlays;
    state.counters["median_ms"] = Percentile(wall, 0.5) * 1e3;
    state.counters["p99_ms"] = Percentile(wall, 0.99) * 1e3;
    state.counters["cpu_median_ms"] = Percentile(cpu, 0.5) * 1e3;
    state.counters["cpu_p99_ms"] = Percentile(cpu, 0.99) * 1e3;
    double wallSum = Sum(wall);
    state.counters["sim_per_wall"] = wallSum > 0 ? static_cast<double>(wall.size()) * vb::Engine::kHeadlessFrameTime / wallSum : 0;
}

void BM_LevelAttemptHeadlessLevel(benchmark::State& state, size_t index) {
    const LevelFrames& level = Campaign().levels[index];
    for (auto _ : state) FrameCounters(state, level.wall, level.cpu);
    state.counters["attempts"] = level.attempts;
    state.counters["won"] = level.won ? 1 : 0;
}

void BM_LevelAttemptHeadlessAll(benchmark::State& state) {
    const CampaignFrames& c = Campaign();
    if (!c.error.empty()) {
        state.SkipWithError(c.error.c_str());
        return;
    }
    std::vector<double> medians, cpuMedians;
    for (const LevelFrames& l : c.levels) {
        medians.push_back(Percentile(l.wall, 0.5));
        cpuMedians.push_back(Percentile(l.cpu, 0.5));
    }
    for (auto _ : state) FrameCounters(state, c.wall, c.cpu);
    state.counters["levels"] = static_cast<double>(c.levels.size());
    state.counters["level_median_ms"] = Percentile(medians, 0.5) * 1e3;
    state.counters["worst_level_median_ms"] = medians.empty() ? 0 : *std::max_element(medians.begin(), medians.end()) * 1e3;
    state.counters["cpu_worst_level_median_ms"] =
        cpuMedians.empty() ? 0 : *std::max_element(cpuMedians.begin(), cpuMedians.end()) * 1e3;
}

// Whether the command line's filter selects a benchmark of this name (as the library matches it).
bool Selected(int argc, char** argv, const std::string& name) {
    std::string filter = ".";
    for (int i = 1; i < argc; ++i) {
        const char* prefix = "--benchmark_filter=";
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0) filter = argv[i] + std::strlen(prefix);
    }
    if (filter.empty() || filter == "all") return true;
    bool negative = filter[0] == '-';
    if (negative) filter = filter.substr(1);
    try {
        bool match = std::regex_search(name, std::regex(filter));
        return negative ? !match : match;
    } catch (const std::regex_error&) {
        return true;
    }
}

// The campaign is played before the cases are made: they are named after the levels it had.
void RegisterLevelCases(bool selected) {
    if (!selected) return;
    for (int play = 0; play < kCampaignPlays && Campaign().error.empty(); ++play) PlayCampaign(Campaign());
    for (size_t i = 0; i < Campaign().levels.size(); ++i)
        benchmark::RegisterBenchmark(("BM_LevelAttemptHeadless/" + Campaign().levels[i].name).c_str(),
                                     BM_LevelAttemptHeadlessLevel, i)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LevelAttemptHeadless/all", BM_LevelAttemptHeadlessAll)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

// One offscreen frame, drawn and waited for. Under load, compare its instructions under callgrind
// (--toggle-collect='*OffscreenFrame*' --separate-threads=yes: the main thread's share is its own file).
[[gnu::noinline]] void OffscreenFrame() {
    vb::Engine::Step(vb::Engine::kHeadlessFrameTime);
    // Reading a pixel back waits for the rasteriser: the frame is drawn, not only queued.
    benchmark::DoNotOptimize(vb::Renderer::ReadScreenPixel(0, 0));
}

// `shadows`: the sun's shadows held at that mode every frame; nothing: as the game sets them.
void OffscreenPlay(benchmark::State& state, std::optional<vb::LightShadows> shadows) {
    for (auto _ : state) {
        Velbrook::CommandLine options = Options("render");
        options.width = static_cast<int>(state.range(0));
        options.height = static_cast<int>(state.range(1));
        options.screenshot = (SaveDir("render") / "unused.png").string();
        if (!StartToPlay(options) || !vb::Renderer::drawsPixels()) {
            state.SkipWithError("no offscreen play");
            break;
        }
        Velbrook::Autoplay bot("gold", 1);
        const int kFrames = 180;
        int shadowed = 0;
        std::vector<double> frames, cpu, work;
        double wall = 0;
        for (int i = 0; i < kFrames; ++i) {
            bot.BeforeFrame();
            vb::Light* sun = vb::RenderSettings::sun();
            if (sun && shadows) sun->SetShadows(*shadows);
            shadowed += sun && sun->shadows() != vb::LightShadows::None ? 1 : 0;
            auto t0 = Clock::now();
            double c0 = ThreadCpuSeconds(), p0 = ProcessCpuSeconds();
            OffscreenFrame();
            cpu.push_back(ThreadCpuSeconds() - c0);
            work.push_back(ProcessCpuSeconds() - p0);
            double dt = std::chrono::duration<double>(Clock::now() - t0).count();
            frames.push_back(dt);
            wall += dt;
        }
        state.counters["shadowed_frames"] = shadowed;
        state.SetIterationTime(wall);
        state.counters["fps"] = kFrames / wall;
        state.counters["median_ms"] = Percentile(frames, 0.5) * 1e3;
        state.counters["p99_ms"] = Percentile(frames, 0.99) * 1e3;
        state.counters["main_thread_cpu_median_ms"] = Percentile(cpu, 0.5) * 1e3;
        state.counters["all_threads_cpu_median_ms"] = Percentile(work, 0.5) * 1e3;
        Velbrook::StopEngine();
        fs::remove_all(SaveDir("render"));
    }
}

void BM_OffscreenPlay(benchmark::State& state) { OffscreenPlay(state, std::nullopt); }
// Arguments: width, height, 0 no sun shadows / 1 hard / 2 soft.
void BM_OffscreenPlayShadows(benchmark::State& state) {
    OffscreenPlay(state, static_cast<vb::LightShadows>(state.range(2)));
}

// ---- what a frame draws, level by level ----

// The levels measured: the first and third of each map, a portal level, the wormhole's offer level.
bool Measured(const std::string& key) {
    static const std::regex wanted("[A-Z]+_0[13]|GYM_02|WORMHOLE_OFFER");
    return key.rfind("BONUS_", 0) != 0 && key != "TUTORIAL_03" && std::regex_match(key, wanted);
}

struct FrameCounts {
    vb::RenderStats batched, unbatched;
    // The counted frame's state drawn again with every saving and with none: pixels that differ,
    // and those of them that differ by more than rounding away from any edge of the picture.
    int pixels = 0, differ = 0, offEdge = 0;
    // The interface (the overlay's quads): how many are drawn, their area and the fragments they
    // shade, in screens (every one blended).
    int interfaceQuads = 0, interfaceSubmitted = 0;
    double interfaceArea = 0, interfaceSubmittedArea = 0, interfaceFragments = 0;
    // Wall time of the moment drawn and waited for, with and without the overlay's quads (ms, median).
    double withInterfaceMs = 0, withoutInterfaceMs = 0;
};

double QuadArea(const vb::SpriteQuad& q) {
    double area = 0;  // the shoelace formula over the four corners
    for (int c = 0; c < 4; ++c)
        area += q.corners[c].x * q.corners[(c + 1) % 4].y - q.corners[(c + 1) % 4].x * q.corners[c].y;
    return std::fabs(area) * 0.5;
}

// The median wall time of drawing the moment again and waiting for its pixels.
double RedrawMs() {
    std::vector<double> t;
    for (int i = 0; i < 7; ++i) {
        auto t0 = Clock::now();
        vb::Renderer::RenderFrame();
        benchmark::DoNotOptimize(vb::Renderer::ReadScreenPixel(0, 0));
        t.push_back(std::chrono::duration<double>(Clock::now() - t0).count() * 1e3);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Whether a pixel lies on an edge of the picture: some neighbour within a pixel differs from it.
bool OnEdge(const std::vector<uint8_t>& px, int w, int h, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            int d = 0;
            for (int c = 0; c < 3; ++c)
                d = std::max(d, std::abs(int(px[(size_t(y) * w + x) * 4 + c]) - int(px[(size_t(ny) * w + nx) * 4 + c])));
            if (d > 12) return true;
        }
    return false;
}

// With VB_SHOTS_DIR set, the two pictures and where they differ (red) go there.
void KeepPictures(const std::string& name, const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int w, int h) {
    const char* dir = std::getenv("VB_SHOTS_DIR");
    if (!dir) return;
    std::vector<uint8_t> diff(a.size());
    for (size_t i = 0; i < a.size() / 4; ++i) {
        bool differs = false;
        for (int c = 0; c < 3; ++c) differs = differs || a[i * 4 + c] != b[i * 4 + c];
        for (int c = 0; c < 3; ++c) diff[i * 4 + c] = differs ? (c == 0 ? 255 : 0) : a[i * 4 + c] / 3;
        diff[i * 4 + 3] = 255;
    }
    stbi_flip_vertically_on_write(1);
    const std::string base = std::string(dir) + "/" + name;
    stbi_write_png((base + "-merged.png").c_str(), w, h, 4, a.data(), w * 4);
    stbi_write_png((base + "-unmerged.png").c_str(), w, h, 4, b.data(), w * 4);
    stbi_write_png((base + "-difference.png").c_str(), w, h, 4, diff.data(), w * 4);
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
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = (size_t(y) * w + x) * 4;
                int d = 0;
                for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(merged[i + c]) - int(unmerged[i + c])));
                if (d == 0) continue;
                ++out.differ;
                if (d > 8 && !OnEdge(unmerged, w, h, x, y)) ++out.offEdge;
            }
        KeepPictures(name, merged, unmerged, w, h);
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
        out.withInterfaceMs = RedrawMs();
        std::vector<vb::SpriteBatch::Item> kept = overlay.items();
        overlay.Clear();
        out.withoutInterfaceMs = RedrawMs();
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
                "redrawn %.2f ms with it, %.2f ms without\n",
                what.c_str(), c.interfaceQuads, c.interfaceSubmitted, c.interfaceArea, c.interfaceSubmittedArea,
                c.interfaceFragments, c.withInterfaceMs, c.withoutInterfaceMs);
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

// Runs the program with `args`; the seconds until `marker` appeared on its standard error (or -1),
// its exit code and what it wrote there and on its standard output.
struct ChildRun {
    double secondsToMarker = -1;
    int exitCode = -1;
    std::string output;  // its standard error
};

ChildRun RunChild(std::vector<std::string> args, const std::string& marker) {
    ChildRun run;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::string binary = (fs::read_symlink("/proc/self/exe").parent_path() / "velbrook").string();
    args.insert(args.begin(), binary);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    auto start = Clock::now();
    pid_t child = 0;
    int spawned = posix_spawn(&child, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return run;
    }
    std::string output;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        output.append(buffer, static_cast<size_t>(n));
        if (run.secondsToMarker < 0 && !marker.empty() && output.find(marker) != std::string::npos)
            run.secondsToMarker = std::chrono::duration<double>(Clock::now() - start).count();
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.output = std::move(output);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Start-up as frames: the same start in this process, counting the frames (of 1/60 s game time) until
// each step of the loading sequence logs that it is done, and until play begins.
struct StartUpFrames {
    int mapLoaded = -1;      // "Successfully loaded map"
    int loadingEnded = -1;   // "[LoadingController] Loading ended"
    int playBegun = -1;      // the game in progress, the figure waiting for a touch
    double wall = 0;
};

StartUpFrames CountStartUpFrames() {
    StartUpFrames out;
    int frame = 0;
    int listener = vb::Log::AddListener([&](const vb::LogEntry& e) {
        if (out.mapLoaded < 0 && e.text.find("Successfully loaded map") != std::string::npos) out.mapLoaded = frame;
        if (out.loadingEnded < 0 && e.text.find("[LoadingController] Loading ended") != std::string::npos)
            out.loadingEnded = frame;
    });
    Velbrook::CommandLine options = Options("startup-frames");
    auto t0 = Clock::now();
    if (Velbrook::StartEngine(options, false)) {
        vb::SceneManager::LoadSceneAsync(vb::SceneManager::GetSceneNameByBuildIndex(0));
        for (frame = 1; frame <= 600; ++frame) {
            vb::Engine::Step(vb::Engine::kHeadlessFrameTime);
            if (Playing() && out.loadingEnded >= 0) {
                out.playBegun = frame;
                break;
            }
        }
    }
    out.wall = std::chrono::duration<double>(Clock::now() - t0).count();
    Velbrook::StopEngine();
    vb::Log::RemoveListener(listener);
    fs::remove_all(options.saveDir);
    return out;
}

void BM_StartUpToPlay(benchmark::State& state) {
    for (auto _ : state) {
        fs::path dir = SaveDir("startup");
        fs::remove_all(dir);
        ChildRun run = RunChild({"--headless", "--autoplay", "--frames", "240", "--data-dir", VB_SOURCE_DATA_DIR,
                                 "--save-dir", dir.string()},
                                "[Autoplay] Play begun");
        fs::remove_all(dir);
        if (run.secondsToMarker < 0) {
            state.SkipWithError("play never began");
            break;
        }
        state.SetIterationTime(run.secondsToMarker);
    }
    StartUpFrames f = CountStartUpFrames();
    state.counters["frames_to_map"] = f.mapLoaded;
    state.counters["frames_to_loading_end"] = f.loadingEnded;
    state.counters["frames_to_play"] = f.playBegun;
    // What the same frames take in a window showing 60 frames a second.
    state.counters["game_s_to_play"] = f.playBegun * static_cast<double>(vb::Engine::kHeadlessFrameTime);
    state.counters["in_process_wall_ms"] = f.wall * 1e3;
}

void BM_CampaignRunPeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        fs::path dir = SaveDir("campaign");
        fs::remove_all(dir);
        auto t0 = Clock::now();
        // No level count: the bot plays until the campaigns come round to a level it has finished.
        ChildRun run = RunChild({"--headless", "--autoplay", "--data-dir", VB_SOURCE_DATA_DIR, "--save-dir", dir.string()},
                                "");
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        fs::remove_all(dir);
        // The child's own count: getrusage would add the benchmark's peak, which the child inherits
        // when it is started.
        double peak = -1;
        if (auto at = run.output.rfind("peak memory "); at != std::string::npos)
            peak = std::atof(run.output.c_str() + at + 12);
        state.counters["peak_MB"] = peak;
        state.counters["exit"] = run.exitCode;
        // The report's lines ("level N campaign (KEY): won after ..."), not the log's copies of them.
        int levels = 0;
        for (size_t at = 0; at < run.output.size();) {
            size_t end = run.output.find('\n', at);
            if (end == std::string::npos) end = run.output.size();
            if (run.output.compare(at, 6, "level ") == 0 && run.output.find("): won after ", at) < end) ++levels;
            at = end + 1;
        }
        state.counters["levels_won"] = levels;
    }
}

// ---- in-game ad surfaces ----

// The gym's first level (its courtside hoarding) from a fresh save with the house in-game networks,
// the remote configuration giving `config` ("0": no surface shown; "312": the screen-measured board,
// backfilled by the camera-measured and the texture-streamed ones): the thread CPU of 600 frames of the
// bot's play. The goal is at most 0.05 ms a frame added by "312" over "0"; under load, compare the
// instructions of PlayAdSurfaceFrames under callgrind (--toggle-collect='*PlayAdSurfaceFrames*').
[[gnu::noinline]] std::vector<double> PlayAdSurfaceFrames(Velbrook::Autoplay& bot, int frames) {
    std::vector<double> cpu;
    for (int i = 0; i < frames; ++i) {
        bot.BeforeFrame();
        double c0 = ThreadCpuSeconds();
        vb::Engine::Step(vb::Engine::kHeadlessFrameTime);
        cpu.push_back(ThreadCpuSeconds() - c0);
    }
    return cpu;
}

void BM_InGameAdSurfaces(benchmark::State& state, const std::string& config) {
    for (auto _ : state) {
        Velbrook::CommandLine options = Options("ingameads");
        options.houseAds = true;
        if (!StartToPlay(options)) {
            Velbrook::StopEngine();
            state.SkipWithError("play never began");
            break;
        }
        Brightloop::BLRemoteConfig::OverrideDefaultValue("InGameAdsConfig", Brightloop::BLRemoteValue(config));
        auto* levels = Pellow::ServiceLocator::Service<Pellow::LevelController>::Get();
        auto* game = Pellow::ServiceLocator::Service<Pellow::GameController>::Get();
        levels->SetActiveCampaign(Pellow::ConfigFinder::Instance()->CampaignsConfig()->MainCampaign);
        game->SetLevelAndRestart(1);  // the main campaign's first level, the gym's first
        for (int i = 0; i < 600 && !(levels->ActiveLevel() && levels->ActiveLevel()->UniqueLevelKey() == "GYM_01" &&
                                     !levels->IsLoading() && Playing());
             ++i)
            vb::Engine::Step(vb::Engine::kHeadlessFrameTime);
        Velbrook::Autoplay bot("gold", -1);
        std::vector<double> cpu = PlayAdSurfaceFrames(bot, 600);
        // A configured hoarding that shows nothing would measure nothing.
        int shown = 0;
        for (auto* chooser : vb::GameObject::FindObjectsOfType<Brightloop::BLIGAdPlacementWithRemoteConfig>())
            shown += chooser->ActivePlacement() && chooser->ActivePlacement()->activeInHierarchy();
        state.counters["surfaces_shown"] = shown;
        if (config != "0" && shown == 0) state.SkipWithError("the hoarding shows no placement");
        state.SetIterationTime(Sum(cpu));
        state.counters["frames"] = static_cast<double>(cpu.size());
        state.counters["cpu_median_ms"] = Percentile(cpu, 0.5) * 1e3;
        state.counters["cpu_mean_ms"] = cpu.empty() ? 0 : Sum(cpu) / static_cast<double>(cpu.size()) * 1e3;
        Velbrook::StopEngine();
        fs::remove_all(options.saveDir);
    }
}

BENCHMARK(BM_StartUpToPlay)->UseManualTime()->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffscreenPlay)->Args({540, 960})->Args({1080, 1920})->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffscreenPlayShadows)
    ->Args({540, 960, 0})
    ->Args({540, 960, 1})
    ->Args({540, 960, 2})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawCountsPerLevel)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_CampaignRunPeakMemory)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_InGameAdSurfaces, none, std::string("0"))->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InGameAdSurfaces, house312, std::string("312"))->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Asked before the library takes its own arguments out.
    bool levels = Selected(argc, argv, "BM_LevelAttemptHeadless/all");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RegisterLevelCases(levels);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// ---- the main campaign for 200 levels, headless ----
//
// The bot plays 200 levels from a fresh save in this process (the tutorial, then the main campaign
// round and round, with the bonus levels of the offers it takes on the way; it flies for bronze, the
// medal that opens the next level): the wall time, the frames, the game seconds simulated per
// wall-clock second, the median and 99th percentile frame and the peak resident memory of the run
// (goals: median frame at most 0.20 ms, peak at most 64 MB).
#include <sys/resource.h>

namespace {

// The peak resident memory since the last ResetPeakResident: the kernel's high-water mark, which
// clear_refs sets back to the present size, so that the benchmarks run before this one (offscreen
// play holds a GL context) do not count. Where it cannot be reset, the process's peak so far.
void ResetPeakResident() {
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

double PeakResidentMB() {
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        double kb = -1;
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atof(line + 6);
        std::fclose(f);
        if (kb >= 0) return kb / 1024.0;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Frame times of a long run, counted in microsecond bins (the last bin holds every longer frame), so
// that recording a million frames takes no memory of its own that the run's peak would count.
class FrameHistogram {
public:
    void Add(double seconds) {
        const double us = std::max(0.0, seconds * 1e6);
        ++_bins[us >= static_cast<double>(kBins - 1) ? kBins - 1 : static_cast<size_t>(us)];
        ++_count;
    }
    size_t count() const { return _count; }
    // The frame time (seconds, the middle of its bin) below which the fraction p of the frames lie.
    double Percentile(double p) const {
        if (_count == 0) return 0;
        const size_t rank = std::min(_count - 1, static_cast<size_t>(p * static_cast<double>(_count - 1) + 0.5));
        size_t seen = 0;
        for (size_t i = 0; i < kBins; ++i) {
            seen += _bins[i];
            if (seen > rank) return (static_cast<double>(i) + 0.5) * 1e-6;
        }
        return static_cast<double>(kBins) * 1e-6;
    }

private:
    static constexpr size_t kBins = 50000;  // up to 50 ms
    std::vector<uint32_t> _bins = std::vector<uint32_t>(kBins, 0);
    size_t _count = 0;
};

void BM_Campaign200Levels(benchmark::State& state) {
    for (auto _ : state) {
        ResetPeakResident();
        Velbrook::CommandLine options = Options("campaign-200");
        // The bot is there from the first frame, as `velbrook --headless --autoplay` has it, and reads
        // the loading sequence's frames too; the start stands for a new process, also after other cases.
        Brightloop::BLFirebaseDependencyChecker::ResetForTests();
        if (!Velbrook::StartEngine(options, false)) {
            Velbrook::StopEngine();
            state.SkipWithError("the engine did not start");
            break;
        }
        vb::SceneManager::LoadSceneAsync(vb::SceneManager::GetSceneNameByBuildIndex(0));
        Velbrook::Autoplay bot("bronze", 200);
        FrameHistogram frames;
        auto start = Clock::now();
        // The guard against a level the bot cannot finish, as the headless run has it: two minutes of
        // play a level, and two more for each bonus level taken on the way.
        constexpr int kPerLevel = 60 * 60 * 2;
        for (int i = 0; i < (200 + bot.detourLevels()) * kPerLevel && !bot.finished(); ++i) {
            bot.BeforeFrame();
            if (bot.finished()) break;
            auto t0 = Clock::now();
            vb::Engine::Step(vb::Engine::kHeadlessFrameTime);
            frames.Add(std::chrono::duration<double>(Clock::now() - t0).count());
        }
        double wall = std::chrono::duration<double>(Clock::now() - start).count();
        int won = 0, bonus = 0;
        for (const Velbrook::LevelReport& r : bot.reports()) {
            won += r.won ? 1 : 0;
            bonus += r.bonus ? 1 : 0;
        }
        bool complete = bot.finished() && !bot.gaveUp();
        Velbrook::StopEngine();
        fs::remove_all(options.saveDir);
        if (!complete) {
            // What it came to, and the frames it played, so that a campaign the bot cannot finish still says
            // where it stopped and what its frames cost.
            std::string why = "the bot did not finish 200 levels (" + std::to_string(bot.reports().size()) + " played, " +
                              (bot.gaveUp() ? "gave up" : bot.finished() ? "finished" : "out of frames") + "; last: " +
                              (bot.reports().empty() ? std::string("none") : bot.reports().back().ToLine()) +
                              "; median frame " + std::to_string(frames.Percentile(0.5) * 1e3) + " ms over " +
                              std::to_string(frames.count()) + " frames)";
            state.SkipWithError(why.c_str());
            break;
        }
        state.SetIterationTime(wall);
        double simulated = static_cast<double>(frames.count()) * static_cast<double>(vb::Engine::kHeadlessFrameTime);
        state.counters["levels_won"] = won;
        // Bonus levels taken from the offers on the way, on top of the 200.
        state.counters["bonus_levels"] = bonus;
        state.counters["frames"] = static_cast<double>(frames.count());
        state.counters["wall_s"] = wall;
        state.counters["game_s_per_wall_s"] = wall > 0 ? simulated / wall : 0;
        state.counters["median_frame_ms"] = frames.Percentile(0.5) * 1e3;
        state.counters["p99_frame_ms"] = frames.Percentile(0.99) * 1e3;
        state.counters["peak_MB"] = PeakResidentMB();
    }
}

BENCHMARK(BM_Campaign200Levels)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// ---- an avatar portrait against a frame of play ----

// At 540x960 offscreen during play: the median frame, and the median extra time of the frame that
// renders a portrait of the local player (the portrait scene loaded as tests and the harness load it).
void BM_AvatarPortraitAgainstPlayFrame(benchmark::State& state) {
    for (auto _ : state) {
        Velbrook::CommandLine options = Options("avatar");
        options.width = 540;
        options.height = 960;
        options.screenshot = (SaveDir("avatar") / "unused.png").string();
        if (!StartToPlay(options) || !vb::Renderer::drawsPixels()) {
            state.SkipWithError("no offscreen play");
            break;
        }
        auto* avatars = Pellow::ServiceLocator::Service<Pellow::AvatarService>::Get();
        if (avatars) vb::StartRoutine(nullptr, Pellow::LoadingController::LoadAvatarGenerator());
        for (int i = 0; i < 60 && avatars && !avatars->Generator(); ++i) vb::Engine::Step(vb::Engine::kHeadlessFrameTime);
        if (!avatars || !avatars->Generator()) {
            state.SkipWithError("no portrait generator");
            break;
        }
        auto frame = [] {
            auto t0 = Clock::now();
            vb::Engine::Step(vb::Engine::kHeadlessFrameTime);
            benchmark::DoNotOptimize(vb::Renderer::ReadScreenPixel(0, 0));
            return std::chrono::duration<double>(Clock::now() - t0).count();
        };
        std::vector<double> plain, portrait;
        double wall = 0;
        for (int round = 0; round < 20; ++round) {
            for (int i = 0; i < 5; ++i) plain.push_back(frame());
            bool done = false;
            avatars->ForceRenderOfAvatar(Pellow::ClientPlayerInfo::TitlePlayerID(), [&done](auto) { done = true; });
            // The set-up frame and the frame that draws the portrait.
            double t = 0;
            for (int i = 0; i < 4 && !done; ++i) t += frame();
            portrait.push_back(t);
            wall += t;
        }
        const double plainMedian = Percentile(plain, 0.5);
        state.SetIterationTime(wall);
        state.counters["play_frame_median_ms"] = plainMedian * 1e3;
        state.counters["portrait_frames_median_ms"] = Percentile(portrait, 0.5) * 1e3;
        // Two frames are spent: what the portrait adds over two plain ones.
        state.counters["portrait_extra_median_ms"] = (Percentile(portrait, 0.5) - 2 * plainMedian) * 1e3;
        state.counters["extra_over_frame"] = plainMedian > 0 ? (Percentile(portrait, 0.5) - 2 * plainMedian) / plainMedian : 0;
        Velbrook::StopEngine();
        fs::remove_all(SaveDir("avatar"));
    }
}

BENCHMARK(BM_AvatarPortraitAgainstPlayFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
