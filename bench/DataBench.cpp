/*
 * Times the storage of a list of 10,000 integers and the parsing of CSV text. The list is measured
 * as text encoding, as decoding, and as a read through the preferences of a running engine. Input
 * is prepared before each timed loop, and each result goes to DoNotOptimize so that the work
 * cannot be dropped as unused.
 */
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "engine/serialization/Base64.h"
#include "engine/serialization/NrbfCollections.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/ObjectGraphText.h"
#include "game/data/CsvManager.h"
#include "game/data/ExtendedPreferences.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

std::vector<std::int32_t> TenThousandInts() {
    std::vector<std::int32_t> values(10'000);
    // Spread-out values rather than one repeated number; the largest is 9999 * 37 = 369,963, well
    // within 32 bits.
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::int32_t>(i * 37);
    return values;
}

// Encoding: the object-graph stream and its Base64 text, as SetList stores it.
void BM_NrbfEncode_10k(benchmark::State& state) {
    const auto values = TenThousandInts();
    for (auto _ : state) {
        std::string text = engine::ObjectGraphText::Serialize(values);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_NrbfEncode_10k)->Unit(benchmark::kMicrosecond);

// Decoding: Base64, record stream and list, as GetList reads it.
void BM_NrbfDecode_10k(benchmark::State& state) {
    const std::string text = engine::ObjectGraphText::Serialize(TenThousandInts());
    for (auto _ : state) {
        auto values = engine::ObjectGraphText::Deserialize<std::vector<std::int32_t>>(text);
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(BM_NrbfDecode_10k)->Unit(benchmark::kMicrosecond);

// Through the store: a file database in a temporary data folder.
void BM_GetList_10k(benchmark::State& state) {
    // An array rather than a pointer to a literal, because mkdtemp writes the final name into it.
    char pattern[] = "/tmp/roadwheel-bench-XXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);
    {
        // The inner scope destroys the engine before the folder holding its data is removed.
        engine::EngineOptions options;
        options.assetsRoot = ROADWHEEL_ASSETS_DIR;
        options.dataDir = dir;
        engine::Engine engine(std::move(options));
        // Written once, outside the loop, so only GetList is timed.
        game::ExtendedPreferences::SetList("list", TenThousandInts());
        for (auto _ : state) {
            auto values = game::ExtendedPreferences::GetList<std::int32_t>("list");
            benchmark::DoNotOptimize(values);
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GetList_10k)->Unit(benchmark::kMicrosecond);

void BM_CsvParse_1MB(benchmark::State& state) {
    std::string text = "id,price,name\n";
    // Rows run "0,0,skin", "1,50,skin" and so on, the price wrapping to 0 at row 140. The size is
    // checked before each append, so the text ends at or just past 1 MiB.
    for (int i = 0; text.size() < (1u << 20); ++i) text += std::to_string(i) + "," + std::to_string(i * 50 % 7000) + ",skin\n";
    for (auto _ : state) {
        auto rows = game::CsvManager::CreateRowDataList(text);
        benchmark::DoNotOptimize(rows);
    }
    // Uses the real text size, which may exceed 1 MiB by part of a row, to report throughput.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_CsvParse_1MB)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Done before any benchmark runs, so log output does not disturb the timings or the report.
    engine::Log::SetPrintToStandardError(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
