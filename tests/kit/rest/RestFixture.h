#pragma once
#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/web/WebClient.h"
#include "kit/rest/BLSigningSecret.h"
#include "tests/kit/core/KitFixture.h"

namespace Brightloop::test {

// The kit fixture with a test signing secret and a way to run frames until a request has reported.
class RestFixture : public KitFixture {
protected:
    static constexpr const char* kSecret = "0123456789abcdef";

    void SetUp() override {
        KitFixture::SetUp();
        BLSigningSecret::Override(kSecret);
    }
    void TearDown() override {
        KitFixture::TearDown();
        BLSigningSecret::Reset();
    }
    // Runs frames (with real time passing) until `done` holds or `seconds` passed; true when it held.
    bool StepUntil(const std::function<bool()>& done, double seconds = 5.0) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            vb::Engine::Step();
        }
        return true;
    }
    // Runs at most `frames` frames, letting real time pass for requests, until `done` holds.
    bool StepFramesUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) {
            if (vb::WebClient::pending() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(3));
            auto start = std::chrono::steady_clock::now();
            double cpuStart = ThreadCpuSeconds();
            vb::Engine::Step();
            longestStep = std::max(longestStep, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            longestStepCpu = std::max(longestStepCpu, ThreadCpuSeconds() - cpuStart);
        }
        return done();
    }
    // The longest frame stepped so far (seconds of wall time), to see that no answer freezes one.
    double longestStep = 0;
    // The same frame's work on the calling thread (seconds of its processor time): unlike wall time it
    // does not grow when other programs load the machine.
    double longestStepCpu = 0;
    static double ThreadCpuSeconds() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
};

}  // namespace Brightloop::test
