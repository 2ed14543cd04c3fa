// A notification's banner with a title of one long word (any application can
// post one): its text laid out, measured and drawn as the banner shows it,
// 343 x 60 points at scale 2, for titles of 1,000 to 70,000 letters. The time
// should hardly grow with the title's length: only what one line can show is
// laid out.

#include "banners/KSDefaultBannerTextView.h"

#include "toolkit/TKRenderer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

void BM_BannerWithALongTitle(benchmark::State& state) {
    const std::string title(static_cast<std::size_t>(state.range(0)), 'W');
    for (auto _ : state) {
        auto view = std::make_shared<KSDefaultBannerTextView>(Rect::make(0, 0, 343, 60));
        view->setPrimaryText(title);
        view->setSecondaryText(title);
        benchmark::DoNotOptimize(view->sizeThatFits(view->bounds().size));
        benchmark::DoNotOptimize(TKRenderer::surfaceWithLayerScale(view->layer(), 2));
    }
}
BENCHMARK(BM_BannerWithALongTitle)->Arg(1000)->Arg(10000)->Arg(70000)->Unit(benchmark::kMillisecond);

} // namespace
