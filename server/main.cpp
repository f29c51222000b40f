// velbrook-server: the game's own backend and messaging server.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <exception>
#include <pthread.h>
#include <thread>

#include "server/GameServer.h"
#include "server/ServerOptions.h"

int main(int argc, char** argv) {
    using namespace velbrook::server;
    ServerOptions options;
    if (auto error = ServerOptions::Parse(argc, argv, options); !error.empty()) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), ServerOptions::Usage());
        return 2;
    }
    // Every thread started from here on has SIGTERM and SIGINT blocked; one thread waits for them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    try {
        GameServer server(options);
        std::thread waiter([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            server.Stop();
            if (signal == SIGUSR1) return;  // the server never started
            // Requests under way finish; idle keep-alive connections are not waited for. Every
            // committed transaction is already in the database's log.
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (server.ActiveRequests() > 0 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::fflush(stdout);
            std::fflush(stderr);
            std::_Exit(0);
        });
        bool served = server.Run();
        if (!served) {
            std::fprintf(stderr, "cannot listen on %s:%d\n", options.ListenHost.c_str(), options.ListenPort);
            pthread_kill(waiter.native_handle(), SIGUSR1);
        }
        waiter.join();
        return served ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velbrook-server: %s\n", error.what());
        return 1;
    }
}
