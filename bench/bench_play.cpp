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

extern char** environ;

namespace fs = std::filesystem;

#include "bench/play/PlayBench.h"

using namespace PlayBench;

namespace {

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
        std::vector<double> frames, cpu, work, driver;
        const int driverThread = vb::GLBackend::DriverThreadId();
        double wall = 0;
        for (int i = 0; i < kFrames; ++i) {
            bot.BeforeFrame();
            vb::Light* sun = vb::RenderSettings::sun();
            if (sun && shadows) sun->SetShadows(*shadows);
            shadowed += sun && sun->shadows() != vb::LightShadows::None ? 1 : 0;
            auto t0 = Clock::now();
            double c0 = ThreadCpuSeconds(), p0 = ProcessCpuSeconds(), d0 = ThreadCpuSeconds(driverThread);
            OffscreenFrame();
            cpu.push_back(ThreadCpuSeconds() - c0);
            work.push_back(ProcessCpuSeconds() - p0);
            driver.push_back(ThreadCpuSeconds(driverThread) - d0);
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
        if (driverThread) state.counters["driver_thread_cpu_median_ms"] = Percentile(driver, 0.5) * 1e3;
        Velbrook::StopEngine();
        fs::remove_all(SaveDir("render"));
    }
}

void BM_OffscreenPlay(benchmark::State& state) { OffscreenPlay(state, std::nullopt); }
// Arguments: width, height, 0 no sun shadows / 1 hard / 2 soft.
void BM_OffscreenPlayShadows(benchmark::State& state) {
    OffscreenPlay(state, static_cast<vb::LightShadows>(state.range(2)));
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

