// The recalculation pass on its own, over every channel position and every page caption, fed as
// the window feeds it: the position text that the stepper writes and the row the previous pass
// carried. One iteration is one pass.

#include "calc/channels.h"
#include "calc/recalculation.h"
#include "choice/stepping.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::array<std::string_view, 5> Captions = {
    "3-рамка", "2-рамка", "Волн. канал", "Z-АНТЕНА", "КАНАЛЫ",
};

struct Input {
    std::string channelText;
    std::string_view caption;
};

std::vector<Input> inputs(int captionIndex)
{
    std::vector<Input> all;
    for (std::size_t c = 0; c < Captions.size(); ++c) {
        if (captionIndex >= 0 && int(c) != captionIndex)
            continue;
        for (int position = 1; position <= calc::ChannelCount; ++position)
            all.push_back({choice::positionText(position), Captions[c]});
    }
    return all;
}

void run(benchmark::State &state, const std::vector<Input> &all)
{
    int row = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        const Input &in = all[i];
        calc::Recalculation r = calc::recalculate(in.channelText, in.caption, row);
        row = r.AntennaRow;
        benchmark::DoNotOptimize(r);
        if (++i == all.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

// All 58 positions under all 5 captions, one pass an iteration.
void BM_RecalculationPass(benchmark::State &state) { run(state, inputs(-1)); }
BENCHMARK(BM_RecalculationPass);

// The same per page, to tell whether one design costs more (the channels page hides every size).
void BM_RecalculationPassOnPage(benchmark::State &state)
{
    state.SetLabel(std::string(Captions[state.range(0)]));
    run(state, inputs(int(state.range(0))));
}
BENCHMARK(BM_RecalculationPassOnPage)->DenseRange(0, int(Captions.size()) - 1);

} // namespace

BENCHMARK_MAIN();
