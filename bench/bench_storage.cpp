// Cost of the stored settings' writes and of Save, on a store in a temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/storage/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

class TempStore {
public:
    TempStore() : _dir(fs::temp_directory_path() / ("vb-bench-settings-" + std::to_string(getpid()))) {
        fs::remove_all(_dir);
        _store.Open(_dir / "settings.db");
    }
    ~TempStore() {
        _store.Close();
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    vb::SettingsStore& Store() { return _store; }

private:
    fs::path _dir;
    vb::SettingsStore _store;
};

void BM_SetInt(benchmark::State& state) {
    TempStore temp;
    int32_t value = 0;
    // A new value each time: unchanged values never reach the disk and would measure nothing.
    for (auto _ : state) temp.Store().SetInt("coins", ++value);
}
BENCHMARK(BM_SetInt);

void BM_SetString(benchmark::State& state) {
    TempStore temp;
    std::string text(static_cast<size_t>(state.range(0)), 'x');
    int64_t n = 0;
    for (auto _ : state) {
        text[static_cast<size_t>(n++) % text.size()]++;
        temp.Store().SetString("profile", text);
    }
}
BENCHMARK(BM_SetString)->Arg(64)->Arg(4096);

void BM_Save(benchmark::State& state) {
    TempStore temp;
    int32_t value = 0;
    for (auto _ : state) {
        state.PauseTiming();
        temp.Store().SetInt("coins", ++value);
        state.ResumeTiming();
        temp.Store().Save();
    }
}
BENCHMARK(BM_Save);

}  // namespace

BENCHMARK_MAIN();
