// Rendering a full phone screen (375 x 667 points at scale 2, 750 x 1334
// pixels) of 30 layers: 15 rounded cards, each with a label.

#include "graphics/TKColor.h"
#include "graphics/TKPixelSurface.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKView.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kPhoneScale = 2;

struct PhoneScreen {
    std::shared_ptr<TKView> root;
    std::vector<std::shared_ptr<TKLabel>> labels;
};

PhoneScreen makePhoneScreen() {
    PhoneScreen screen;
    screen.root = std::make_shared<TKView>(Rect::make(0, 0, 375, 667));
    screen.root->setBackgroundColor(TKColor::withRedGreenBlueAlpha(0.95, 0.95, 0.97, 1));
    for (int index = 0; index < 15; ++index) {
        auto card = std::make_shared<TKView>(Rect::make(12, 12 + index * 43.0, 351, 38));
        card->setBackgroundColor(TKColor::withRedGreenBlueAlpha(0.2 + index * 0.04, 0.5, 0.8, 1));
        card->layer()->setCornerRadius(10);
        auto label = std::make_shared<TKLabel>(Rect::make(12, 6, 327, 26));
        label->setText("Notification " + std::to_string(index + 1) + ": a message that fills the line");
        label->setTextColor(TKColor::whiteColor());
        card->addSubview(label);
        screen.root->addSubview(card);
        screen.labels.push_back(label);
    }
    return screen;
}

// Compositing the screen with the labels' text already drawn (as on most frames).
void BM_RenderPhoneScreen(benchmark::State& state) {
    PhoneScreen screen = makePhoneScreen();
    TKRenderer::surfaceWithLayerScale(screen.root->layer(), kPhoneScale);
    for (auto _ : state) {
        benchmark::DoNotOptimize(TKRenderer::surfaceWithLayerScale(screen.root->layer(), kPhoneScale));
    }
}
BENCHMARK(BM_RenderPhoneScreen)->Unit(benchmark::kMillisecond);

// The same with every label's text drawn again (a frame after all of them changed).
void BM_RenderPhoneScreenRedrawingText(benchmark::State& state) {
    PhoneScreen screen = makePhoneScreen();
    for (auto _ : state) {
        for (const auto& label : screen.labels) {
            label->setNeedsDisplay();
        }
        benchmark::DoNotOptimize(TKRenderer::surfaceWithLayerScale(screen.root->layer(), kPhoneScale));
    }
}
BENCHMARK(BM_RenderPhoneScreenRedrawingText)->Unit(benchmark::kMillisecond);

} // namespace
