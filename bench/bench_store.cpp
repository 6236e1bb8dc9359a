// The settings store on a real file: one committed write, one read, and the open with its
// integrity check, on a file holding about as many keys as the game writes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/sqlite/SqliteStore.h"

namespace {

namespace fs = std::filesystem;

// A temporary folder with a settings file of `keys` entries; removed when done.
class StoreFolder {
  public:
    explicit StoreFolder(int keys = 60) {
        std::string pattern = (fs::temp_directory_path() / "bk-bench-store-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        auto store = engine::SqliteStore::open(path());
        for (int i = 0; i < keys; ++i) store->setString("key" + std::to_string(i), "NULL");
    }
    ~StoreFolder() { fs::remove_all(dir_); }
    std::string path() const { return (dir_ / "settings.sqlite3").string(); }

  private:
    fs::path dir_;
};

void BM_StoreWrite(benchmark::State& state) {
    StoreFolder folder;
    auto store = engine::SqliteStore::open(folder.path());
    int i = 0;
    for (auto _ : state) store->setInt("load", ++i);
}
BENCHMARK(BM_StoreWrite);

void BM_StoreRead(benchmark::State& state) {
    StoreFolder folder;
    auto store = engine::SqliteStore::open(folder.path());
    store->setBool("MoreAppClick", true);
    for (auto _ : state) benchmark::DoNotOptimize(store->getBool("MoreAppClick", false));
}
BENCHMARK(BM_StoreRead);

void BM_StoreOpen(benchmark::State& state) {
    StoreFolder folder;
    for (auto _ : state) benchmark::DoNotOptimize(engine::SqliteStore::open(folder.path()));
}
BENCHMARK(BM_StoreOpen);

}  // namespace
