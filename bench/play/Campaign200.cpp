// bench_play: the main campaign for 200 levels, headless.
//
// The bot plays 200 levels from a fresh save in this process (the tutorial, then the main campaign
// round and round, with the bonus levels of the offers it takes on the way; it flies for bronze, the
// medal that opens the next level): the wall time, the frames, the game seconds simulated per
// wall-clock second, the median and 99th percentile frame and the peak resident memory of the run
// (goals: median frame at most 0.20 ms, peak at most 64 MB).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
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

#include "bench/play/PlayBench.h"

namespace fs = std::filesystem;
using namespace PlayBench;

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

}  // namespace
