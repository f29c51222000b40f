#include "app/src/DriveRun.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/src/DriveCommand.h"
#include "app/src/DriveInput.h"
#include "app/src/DriveSession.h"
#include "app/src/EngineSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace Velbrook {

int RunDrive(const CommandLine& options) {
    std::atomic<int> errors{0}, warnings{0};
    int listener = vb::Log::AddListener([&](const vb::LogEntry& e) {
        if (e.level == vb::LogLevel::Error) ++errors;
        if (e.level == vb::LogLevel::Warning) ++warnings;
    });
    const bool started = StartEngine(options, false);
    std::string first = started ? vb::SceneManager::GetSceneNameByBuildIndex(0) : "";
    if (!first.empty()) vb::SceneManager::LoadSceneAsync(first);
    bool finished = false;
    if (!first.empty()) {
        DriveInput input(STDIN_FILENO, DriveCommand::cMaxLineBytes);
        DriveSession session(!options.backend.empty(), [](const std::string& line) {
            std::fputs(line.c_str(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        }, [&] { return std::pair<int, int>{errors.load(), warnings.load()}; });
        using Clock = std::chrono::steady_clock;
        constexpr std::chrono::duration<double> kFrame(1.0 / 60.0);
        auto last = Clock::now();
        for (int frame = 0; !vb::Engine::quitRequested(); ++frame) {
            if (options.frames >= 0 && frame >= options.frames) break;
            const auto frameStart = Clock::now();
            // Only a few lines at a time: the rest wait in the input, however many were sent.
            while (session.Waiting() < 16)
                if (auto line = input.Next()) session.Feed(*line);
                else break;
            if (input.Ended()) session.EndOfInput();
            session.Update();
            if (session.Finished()) {
                finished = true;
                break;
            }
            const float dt = std::chrono::duration<float>(frameStart - last).count();
            last = frameStart;
            // The first frame, and a stall, step as one frame's share, never as one huge step.
            vb::Engine::Step(frame == 0 ? static_cast<float>(kFrame.count()) : std::clamp(dt, 0.0001f, 0.1f));
            std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(kFrame));
        }
    }
    StopEngine();
    vb::Log::RemoveListener(listener);
    if (!started || first.empty()) return 1;
    // Some of the game's diagnostics are errors by design (the backend's reply lines): the count goes
    // with the answer to quit and here, and the exit says only whether the commands were all taken.
    std::fprintf(stderr, "velbrook: driven run ended: %d error(s), %d warning(s) logged\n", errors.load(), warnings.load());
    return finished ? 0 : 1;
}

}  // namespace Velbrook
