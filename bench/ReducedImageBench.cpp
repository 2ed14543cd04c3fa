// One large picture drawn at rest below three quarters of its size with the
// good filter (a 1500 x 2000 snapshot at 0.6, as a switcher card lands): the
// renderer's own filter against cairo painting the same bytes.

#include "graphics/TKReducedImage.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>

namespace {

constexpr int kWidth = 1500;
constexpr int kHeight = 2000;
constexpr double kScale = 0.6;
// Target pixels: the picture at 0.6 from a fractional offset.
constexpr int kBoxWidth = 900;
constexpr int kBoxHeight = 1200;

struct Picture {
    cairo_surface_t* image;
    cairo_pattern_t* pattern;
    cairo_matrix_t targetToPixels;

    Picture() : image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight)) {
        unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        std::uint32_t seed = 1;
        for (int y = 0; y < kHeight; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
            for (int x = 0; x < kWidth; ++x) {
                seed = seed * 1664525u + 1013904223u;
                row[x] = seed | 0xff000000u;
            }
        }
        cairo_surface_mark_dirty(image);
        pattern = cairo_pattern_create_for_surface(image);
        cairo_matrix_init(&targetToPixels, 1 / kScale, 0, 0, 1 / kScale, -3.25 / kScale, -1.5 / kScale);
        cairo_pattern_set_matrix(pattern, &targetToPixels);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    }
    ~Picture() {
        cairo_pattern_destroy(pattern);
        cairo_surface_destroy(image);
    }
};

void BM_ReducedImage(benchmark::State& state) {
    Picture picture;
    for (auto _ : state) {
        cairo_surface_t* copy =
            TKCreateReducedImageSurface(picture.pattern, picture.targetToPixels, 3, 1, kBoxWidth, kBoxHeight);
        benchmark::DoNotOptimize(copy);
        cairo_surface_destroy(copy);
    }
}
BENCHMARK(BM_ReducedImage)->Unit(benchmark::kMillisecond);

// The same copy painted by cairo, as the renderer painted it before.
void BM_ReducedImageByCairo(benchmark::State& state) {
    Picture picture;
    for (auto _ : state) {
        cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3 + kBoxWidth, 1 + kBoxHeight);
        cairo_t* cairo = cairo_create(copy);
        cairo_rectangle(cairo, 3, 1, kBoxWidth, kBoxHeight);
        cairo_clip(cairo);
        cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
        cairo_set_source(cairo, picture.pattern);
        cairo_paint(cairo);
        cairo_destroy(cairo);
        cairo_surface_flush(copy);
        benchmark::DoNotOptimize(copy);
        cairo_surface_destroy(copy);
    }
}
BENCHMARK(BM_ReducedImageByCairo)->Unit(benchmark::kMillisecond);

} // namespace
