// Headless start-up time, from starting the `velbrook` process to the log line that says loading has
// ended, with a fresh save folder (first launch: records and settings written) and with the folder a
// previous run left (records read back). The program runs as a child process, so the time includes
// process start, library loading, data reading and the whole loading sequence. Goal: under 0.5 s.
// Online (`--backend` to a velbrook-server on 127.0.0.1, started here with the shipped server title
// data and its two title files), each start-up is a new account's: login, records, title data and
// the two files. Goal: at most 300 ms more than the offline fresh start-up's median. Each repetition
// starts its own server just before the game, as `scripts/play` does, so a server that is slow to come
// up (or busy coming up) counts against the start-up.
// A fresh folder is asked for consent: without a script the headless run agrees by itself; the
// scripted case answers with a tap on Agree, as a player would.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "server/testing/LocalServer.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* kLoadingEnded = "[LoadingController] Loading ended";

fs::path VelbrookBinary() {
    // The benchmark programs are built beside the game's program.
    return fs::read_symlink("/proc/self/exe").parent_path() / "velbrook";
}

fs::path SaveRoot() { return fs::temp_directory_path() / ("vb-bench-startup-" + std::to_string(getpid())); }

// Runs one headless start-up; the seconds until loading ended, or a negative value when it never did
// (or when `before` is given and was not logged before loading ended).
double TimeStartUp(const fs::path& saveDir, const std::vector<std::string>& extra = {}, const char* before = nullptr) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::string binary = VelbrookBinary().string(), save = saveDir.string(), data = VB_SOURCE_DATA_DIR;
    std::vector<std::string> args = {binary, "--headless", "--frames", "120", "--data-dir", data, "--save-dir", save};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    int spawned = posix_spawn(&child, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return -1;
    }
    double seconds = -1;
    std::string output;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        output.append(buffer, static_cast<size_t>(n));
        if (seconds < 0 && output.find(kLoadingEnded) != std::string::npos) {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const size_t ended = output.find(kLoadingEnded);
            if (before && output.rfind(before, ended) == std::string::npos) seconds = -2;
        }
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return seconds;
}

void BM_StartUpFreshSaveFolder(benchmark::State& state) {
    fs::path dir = SaveRoot() / "fresh";
    for (auto _ : state) {
        fs::remove_all(dir);
        double seconds = TimeStartUp(dir);
        if (seconds < 0) {
            state.SkipWithError("the start-up did not report that loading ended");
            break;
        }
        state.SetIterationTime(seconds);
    }
    fs::remove_all(dir);
}

void BM_StartUpExistingSaveFolder(benchmark::State& state) {
    fs::path dir = SaveRoot() / "existing";
    fs::remove_all(dir);
    if (TimeStartUp(dir) < 0) {
        state.SkipWithError("the first start-up did not report that loading ended");
        return;
    }
    for (auto _ : state) {
        double seconds = TimeStartUp(dir);
        if (seconds < 0) {
            state.SkipWithError("the start-up did not report that loading ended");
            break;
        }
        state.SetIterationTime(seconds);
    }
    fs::remove_all(SaveRoot());
}

// The consent popup's Agree at the default 720x1280 screen (origin bottom-left), pressed once it shows.
void BM_StartUpFreshSaveFolderScriptedConsent(benchmark::State& state) {
    fs::path dir = SaveRoot() / "scripted";
    fs::create_directories(SaveRoot());
    fs::path script = SaveRoot() / "agree.txt";
    if (FILE* f = std::fopen(script.c_str(), "w")) {
        std::fputs("frame 20 tap 360 493\n", f);
        std::fclose(f);
    }
    for (auto _ : state) {
        fs::remove_all(dir);
        double seconds = TimeStartUp(dir, {"--input", script.string()});
        if (seconds < 0) {
            state.SkipWithError("the start-up did not report that loading ended");
            break;
        }
        state.SetIterationTime(seconds);
    }
    fs::remove_all(dir);
}

void BM_StartUpOnlineFreshSaveFolder(benchmark::State& state) {
    fs::path root = SaveRoot() / "online";
    fs::remove_all(root);
    fs::create_directories(root / "server");
    const std::string source = fs::path(VB_SOURCE_DATA_DIR).parent_path().string();
    velbrook::server::testing::LaunchedServer server;
    try {
        server = velbrook::server::testing::LaunchServer(
            VB_SERVER_BIN, (root / "server").string(),
            {"--title-data", source + "/server/data/titledata.json", "--content", source + "/server/data/content",
             "--catalog", std::string(VB_SOURCE_DATA_DIR) + "/config/catalog", "--quiet"});
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const std::string address = "http://127.0.0.1:" + std::to_string(server.Port);
    // Headless frames do not wait for the network, so the online start-up takes more of them: the
    // run is long enough for loading to end (the time is taken there, not at the last frame). The
    // loading's wait for online mode counts frames, so a start-up whose chain had not ended when
    // loading did measured less than it should: that run fails the benchmark.
    int run = 0;
    for (auto _ : state) {
        double seconds = TimeStartUp(root / ("save-" + std::to_string(run++)), {"--backend", address, "--frames", "900"},
                                     "Connected to all services complete!");
        if (seconds == -2) {
            state.SkipWithError("loading ended before the online chain had");
            break;
        }
        if (seconds < 0) {
            state.SkipWithError("the start-up did not report that loading ended");
            break;
        }
        state.SetIterationTime(seconds);
    }
    velbrook::server::testing::EndServer(server.Pid);
    fs::remove_all(root);
}

BENCHMARK(BM_StartUpFreshSaveFolder)->UseManualTime()->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpFreshSaveFolderScriptedConsent)->UseManualTime()->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpExistingSaveFolder)->UseManualTime()->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpOnlineFreshSaveFolder)->UseManualTime()->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
