// Play with the bot, headless and offscreen:
// - a whole level attempt: the wall-clock cost of every frame (physics and all game logic, no
//   drawing), its median and 99th percentile, and simulated seconds per wall-clock second
//   (goal: at most 0.25 ms a frame on one core, over 60 times faster than real time);
// - start-up to the first frame of play, as a child process (goal: under 0.5 s);
// - offscreen frames per second during play at 540x960 and 1080x1920 (goal: 60 at 540x960);
// - peak memory (maximum resident set) of a headless campaign run as a child process (goal: under
//   200 MB).
// Run with SDL_VIDEODRIVER=offscreen when there is no display.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <cstdlib>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/src/Autoplay.h"
#include "app/src/CommandLine.h"
#include "app/src/EngineSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"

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

void BM_LevelAttemptHeadless(benchmark::State& state) {
    for (auto _ : state) {
        Velbrook::CommandLine options = Options("attempt");
        if (!StartToPlay(options)) {
            state.SkipWithError("play never began");
            break;
        }
        Velbrook::Autoplay bot("gold", 1);
        std::vector<double> frames, cpu;
        double wall = 0;
        // One level, from the first touch to the press on continue (or a frame limit of 2 minutes).
        for (int i = 0; i < 7200 && !bot.finished(); ++i) {
            bot.BeforeFrame();
            auto t0 = Clock::now();
            double c0 = ThreadCpuSeconds();
            vb::Engine::Step(vb::Engine::kHeadlessFrameTime);
            cpu.push_back(ThreadCpuSeconds() - c0);
            double dt = std::chrono::duration<double>(Clock::now() - t0).count();
            frames.push_back(dt);
            wall += dt;
        }
        state.SetIterationTime(wall);
        state.counters["frames"] = static_cast<double>(frames.size());
        state.counters["median_ms"] = Percentile(frames, 0.5) * 1e3;
        state.counters["p99_ms"] = Percentile(frames, 0.99) * 1e3;
        state.counters["cpu_median_ms"] = Percentile(cpu, 0.5) * 1e3;
        state.counters["cpu_p99_ms"] = Percentile(cpu, 0.99) * 1e3;
        state.counters["sim_per_wall"] = static_cast<double>(frames.size()) * vb::Engine::kHeadlessFrameTime / wall;
        state.counters["won"] = !bot.reports().empty() && bot.reports().front().won ? 1 : 0;
        Velbrook::StopEngine();
        fs::remove_all(options.saveDir);
    }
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
        auto t0 = Clock::now();
        int shadowed = 0;
        for (int i = 0; i < kFrames; ++i) {
            bot.BeforeFrame();
            vb::Light* sun = vb::RenderSettings::sun();
            if (sun && shadows) sun->SetShadows(*shadows);
            shadowed += sun && sun->shadows() != vb::LightShadows::None ? 1 : 0;
            vb::Engine::Step(vb::Engine::kHeadlessFrameTime);
        }
        double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        state.counters["shadowed_frames"] = shadowed;
        state.SetIterationTime(wall);
        state.counters["fps"] = kFrames / wall;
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
}

void BM_CampaignRunPeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        fs::path dir = SaveDir("campaign");
        fs::remove_all(dir);
        auto t0 = Clock::now();
        ChildRun run = RunChild({"--headless", "--autoplay", "--levels", std::to_string(state.range(0)), "--data-dir",
                                 VB_SOURCE_DATA_DIR, "--save-dir", dir.string()},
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
    }
}

BENCHMARK(BM_LevelAttemptHeadless)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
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
BENCHMARK(BM_CampaignRunPeakMemory)->Arg(8)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
