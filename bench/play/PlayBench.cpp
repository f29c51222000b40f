/*
 * Starts the game without a window on an emptied save folder, steps it by hand until play is under
 * way, and measures what the work costs. Options comes first, since it picks and empties the
 * folder, and its result is handed to StartToPlay. The engine may still be running when
 * StartToPlay returns false, so the caller stops it in both cases. The CPU clocks are running
 * totals: read one before and after the work, subtract, and pass the collected differences to
 * Percentile.
 */
#include "bench/play/PlayBench.h"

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

namespace fs = std::filesystem;

namespace PlayBench {

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The id is packed into a clock id: thread 1000 gives -8002, the inverted id above the low three
// bits, which hold 6. An id of zero or less, or a clock that cannot be read, gives 0.
double ThreadCpuSeconds(int tid) {
    if (tid <= 0) return 0;
    // The kernel's clock of one thread of this process by its id (what pthread_getcpuclockid gives
    // for threads of our own): its scheduler time.
    const clockid_t clock = static_cast<clockid_t>((~static_cast<unsigned>(tid) << 3) | 6u);
    timespec t{};
    if (clock_gettime(clock, &t) != 0) return 0;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The process id keeps two runs at the same time apart, while the same name within one process
// gives the same folder again.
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

// A missing game controller counts as not playing, so this can be asked before the first scene has
// loaded.
bool Playing() {
    auto* game = Pellow::ServiceLocator::Service<Pellow::GameController>::Get();
    return game && game->IsGameInProgress();
}

bool StartToPlay(const Velbrook::CommandLine& options) {
    // Each start here stands for a new process: the hosted services' once-per-process check with it.
    Brightloop::BLFirebaseDependencyChecker::ResetForTests();
    if (!Velbrook::StartEngine(options, false)) return false;
    vb::SceneManager::LoadSceneAsync(vb::SceneManager::GetSceneNameByBuildIndex(0));
    // At most 600 frames are stepped. Playing is asked before each one, and once more after the
    // loop, so play that begins on the last step still counts.
    for (int i = 0; i < 600 && !Playing(); ++i) vb::Engine::Step(vb::Engine::kHeadlessFrameTime);
    return Playing();
}

// Takes the nearest sample by rank, without interpolating, and sorts its own copy, so the caller's
// order is kept. For 41 samples and p = 0.5 the index is 0.5 * 40 + 0.5 = 20.5, cut to 20, the
// middle one; for four it is 2, the upper of the middle pair.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// Kept out of line so that the function stays a symbol of its own, which a profiler can pick out
// by name.
[[gnu::noinline]] void OffscreenFrame() {
    vb::Engine::Step(vb::Engine::kHeadlessFrameTime);
    // Reading a pixel back waits for the rasteriser: the frame is drawn, not only queued.
    benchmark::DoNotOptimize(vb::Renderer::ReadScreenPixel(0, 0));
}

}  // namespace PlayBench
