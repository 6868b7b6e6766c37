// The toolkit's per-settle costs: a settle redraws every unit's and hand card's numbers, so an
// unchanged value must cost next to nothing, and composing a large card's text runs on every
// preview.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/clock/Juggler.h"
#include "platform/display/AssetStore.h"
#include "platform/display/Texture.h"
#include "utls/Center_number.h"
#include "utls/Toolkit.h"
#include "utls/card_rules.h"

namespace {

using namespace kolvex;

// Gives the Toolkit a clock and a store for one benchmark. The Toolkit receives pointers into this
// object, so it must be declared before the widgets that use it and must not be copied or moved.
struct World {
    platform::Juggler clock;
    platform::AssetStore store{"asset_manager_2"};
    World() {
        for (const char* c : {"white", "green"})
            for (int d = 0; d < 10; ++d)
                store.add_texture(std::string("number_") + c + "_" + std::to_string(d),
                                  platform::Texture::solid(34, 40, 0xFFFFFF));
        Toolkit::set_clock(&clock);
        // The lookup ignores the name it is asked for, so any store name leads to this one store.
        Toolkit::set_store_lookup([this](std::string_view) { return &store; });
    }
    // The body runs before the members are destroyed, so the reset comes while clock and store
    // still exist.
    ~World() { Toolkit::reset(); }
};

void BM_CenterNumberUnchanged(benchmark::State& state) {
    World w;
    Center_number n(12, "asset_manager_2");
    for (auto _ : state) {
        n.set_number(12, "white", true);
        benchmark::DoNotOptimize(n.num_entries());
    }
}
BENCHMARK(BM_CenterNumberUnchanged);

void BM_CenterNumberChanged(benchmark::State& state) {
    World w;
    Center_number n(12, "asset_manager_2");
    int v = 0;
    for (auto _ : state) {
        // The mask keeps the added part in 0 to 7, so the numbers run from 10 up to 17 and start
        // again at 10: two digits each time, and never the same number twice in a row.
        n.set_number(10 + (v++ & 7), "green", false);
        benchmark::DoNotOptimize(n.num_entries());
    }
}
BENCHMARK(BM_CenterNumberChanged);

void BM_ComposeEffectText(benchmark::State& state) {
    Value skills = Value::array();
    for (int i = 0; i < 500; ++i) skills.push_back(Value::array({"速攻", 0, 0, i % 3 == 0 ? 1 : 0, "Haste"}));
    skills[7] = Value::array({"登場時：_カードを1枚引く。_さらに1ダメージ。", 0, 0, 0, "Shout:_draw@ then 1 damage."});
    // Row 7, the long text, is listed twice; the other rows are multiples of 3, so their fourth
    // value is 1.
    const std::vector<int> list = {3, 6, 9, 7, 12, 7, 15};
    for (auto _ : state) benchmark::DoNotOptimize(card_rules::compose_effect_text(list, skills, false));
}
BENCHMARK(BM_ComposeEffectText);

}  // namespace
