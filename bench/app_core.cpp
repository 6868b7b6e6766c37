// App core speed: the start-up parse of the embedded tables (or of a generated card table of the
// shipped size while none is embedded) and draws of the battle generator.
#include <benchmark/benchmark.h>

#include <string>

#include "core/S_d.h"
#include "core/TableParser.h"
#include "data/embedded.h"
#include "platform/log/Log.h"
#include "utls/Sfmt.h"

namespace {

// A card table of 400 rows in the table text form.
std::string generated_card_table() {
    std::string text = "\xEF\xBB\xBFh\r\nh\r\nh\r\n";
    for (int id = 0; id < 400; ++id) {
        text += std::to_string(id) + ",カード" + std::to_string(id) + ",red,monster,3,Card,0,1.2.3,2,3,0," +
                std::to_string(id) + ",4,5,0.1,";
        text += std::to_string(id) + ",1,0,0,0,0,0,2,メモ\r\n";
    }
    return text;
}

void BM_ParseEmbeddedTables(benchmark::State& state) {
    kolvex::platform::LogCapture quiet;
    for (auto _ : state) {
        kolvex::S_d::parse_tables();
        benchmark::DoNotOptimize(kolvex::S_d::card_data().size());
    }
}
BENCHMARK(BM_ParseEmbeddedTables)->Unit(benchmark::kMicrosecond);

void BM_ParseCardTable400(benchmark::State& state) {
    const std::string text = generated_card_table();
    const auto& layout = *kolvex::TableParser::find_layout("C_card_data");
    for (auto _ : state) benchmark::DoNotOptimize(kolvex::TableParser::parse(layout, text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseCardTable400)->Unit(benchmark::kMicrosecond);

void BM_NextInt(benchmark::State& state) {
    kolvex::Sfmt generator(1234);
    for (auto _ : state) benchmark::DoNotOptimize(generator.nextInt(25));
    state.SetItemsProcessed(state.iterations());  // draws per second
}
BENCHMARK(BM_NextInt);

void BM_SeedAndFirstDraw(benchmark::State& state) {
    int seed = 0;
    for (auto _ : state) {
        kolvex::Sfmt generator(seed++ % 10000);
        benchmark::DoNotOptimize(generator.nextMt());
    }
}
BENCHMARK(BM_SeedAndFirstDraw);

}  // namespace
