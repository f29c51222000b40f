// bench_play: an avatar portrait against a frame of play.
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
// At 540x960 offscreen during play: the median frame, and the median extra time of the frame that
// renders a portrait of the local player (the portrait scene loaded as tests and the harness load it).
void BM_AvatarPortraitAgainstPlayFrame(benchmark::State& state) {
    for (auto _ : state) {
        Velbrook::CommandLine options = Options("avatar");
        options.width = 540;
        options.height = 960;
        options.screenshot = (SaveDir("avatar") / "unused.png").string();
        // Pixels are asked about only once play has started, as the condition stops at a failed
        // start. Without drawing, both medians would leave out the rendering they are meant to
        // compare.
        if (!StartToPlay(options) || !vb::Renderer::drawsPixels()) {
            state.SkipWithError("no offscreen play");
            break;
        }
        auto* avatars = Pellow::ServiceLocator::Service<Pellow::AvatarService>::Get();
        // The routine has no owner and moves on only as the engine steps, so the loop below steps
        // up to 60 frames and ends as soon as the generator is there. With no avatar service
        // neither line does anything, and the check after them skips the run.
        if (avatars) vb::StartRoutine(nullptr, Pellow::LoadingController::LoadAvatarGenerator());
        for (int i = 0; i < 60 && avatars && !avatars->Generator(); ++i) vb::Engine::Step(vb::Engine::kHeadlessFrameTime);
        if (!avatars || !avatars->Generator()) {
            state.SkipWithError("no portrait generator");
            break;
        }
        // One step and its cost in seconds. The pixel is read back before the clock is read again,
        // so the time also holds the read and any drawing it has to wait for.
        auto frame = [] {
            auto t0 = Clock::now();
            vb::Engine::Step(vb::Engine::kHeadlessFrameTime);
            benchmark::DoNotOptimize(vb::Renderer::ReadScreenPixel(0, 0));
            return std::chrono::duration<double>(Clock::now() - t0).count();
        };
        std::vector<double> plain, portrait;
        double wall = 0;
        // Plain and portrait frames alternate, so a slow change in the load of play falls on both
        // sets: 100 plain samples against 20 portrait ones.
        for (int round = 0; round < 20; ++round) {
            for (int i = 0; i < 5; ++i) plain.push_back(frame());
            bool done = false;
            avatars->ForceRenderOfAvatar(Pellow::ClientPlayerInfo::TitlePlayerID(), [&done](auto) { done = true; });
            // The set-up frame and the frame that draws the portrait.
            double t = 0;
            // Adds up whole frames until the callback has run, four at most; a portrait done in
            // the second frame gives the sum of two.
            for (int i = 0; i < 4 && !done; ++i) t += frame();
            portrait.push_back(t);
            wall += t;
        }
        const double plainMedian = Percentile(plain, 0.5);
        // The reported time is the sum of the portrait frames alone; plain frames and the start-up
        // show only in the counters.
        state.SetIterationTime(wall);
        state.counters["play_frame_median_ms"] = plainMedian * 1e3;
        state.counters["portrait_frames_median_ms"] = Percentile(portrait, 0.5) * 1e3;
        // Two frames are spent: what the portrait adds over two plain ones.
        state.counters["portrait_extra_median_ms"] = (Percentile(portrait, 0.5) - 2 * plainMedian) * 1e3;
        // With a plain median of 4 ms and a portrait median of 10 ms, the extra is 2 ms and this
        // ratio 0.5. A zero median gives 0 instead of a division by zero.
        state.counters["extra_over_frame"] = plainMedian > 0 ? (Percentile(portrait, 0.5) - 2 * plainMedian) / plainMedian : 0;
        Velbrook::StopEngine();
        fs::remove_all(SaveDir("avatar"));
    }
}

// One iteration is enough, as the body starts play once and takes its own repeated samples.
BENCHMARK(BM_AvatarPortraitAgainstPlayFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
