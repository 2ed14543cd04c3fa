/*
 * Compares a drawn picture with a stored PNG, pixel by pixel, and leaves pictures to look at when
 * they differ. A comparison either records the golden and stops, or goes through reading,
 * decoding, the size check and the pixel loop, where the first step that fails decides the result.
 * Failure works out the output paths once and is used on both outcomes: to write the pictures, or
 * to remove those of an earlier run.
 */
#include "graphics/TKGoldenImage.h"

#include "foundation/FileManager.h"
#include "foundation/Logger.h"
#include "graphics/PNGCodec.h"

#include <algorithm>
#include <cstdlib>
#include <fmt/format.h>
#include <optional>

namespace {

Logger& goldenLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.graphics", "Golden");
    return logger;
}

// The error text, or none when the pixels were written.
std::optional<std::string> writePNG(const TKPixelBuffer& pixels, const std::string& path) {
    auto encoded = PNGCodec::encode(pixels, true);
    if (auto* reason = std::get_if<std::string>(&encoded)) {
        return *reason;
    }
    return FileManager::writeAtomically(path, std::get<PNGCodec::Bytes>(encoded));
}

// The largest difference over the four components, not their sum: (10, 20, 30, 255) against (12,
// 20, 25, 255) gives 5.
int largestDifference(const TKPixel& a, const TKPixel& b) {
    return std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue),
                     std::abs(a.alpha - b.alpha)});
}

std::string baseName(const std::string& goldenPath) {
    std::string name = FileManager::lastPathComponent(goldenPath);
    // Cuts at the last dot only, so "button.dark.png" gives "button.dark". Folders are dropped:
    // goldens of the same name in two folders share their output files.
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Constructing one writes nothing; it only settles the paths. It refers to the actual picture
// without copying it, so it must not outlive that buffer.
class Failure {
public:
    Failure(const TKPixelBuffer& actual, const std::string& goldenPath)
        : _actual(actual),
          _base(FileManager::join(TKGoldenImage::failureOutputDirectory(), baseName(goldenPath))) {}

    TKGoldenImage::Comparison withActual(const std::string& what) const {
        TKGoldenImage::Comparison comparison;
        // The path is filled in even when the write below fails; the message tells which happened.
        // `matches` keeps its default of false.
        comparison.actualPath = _base + "-actual.png";
        comparison.message = what;
        if (auto error = writePNG(_actual, comparison.actualPath)) {
            comparison.message += fmt::format("; the actual picture could not be written: {}", *error);
        } else {
            comparison.message += fmt::format("; actual: {}", comparison.actualPath);
        }
        return comparison;
    }

    TKGoldenImage::Comparison withDifference(const std::string& what, const TKPixelBuffer& difference) const {
        // Builds on withActual, so a mismatch of pixels writes both pictures, while the failures
        // found earlier write just the actual one.
        TKGoldenImage::Comparison comparison = withActual(what);
        comparison.differencePath = _base + "-difference.png";
        if (auto error = writePNG(difference, comparison.differencePath)) {
            comparison.message += fmt::format("; the difference could not be written: {}", *error);
        } else {
            comparison.message += fmt::format("; difference: {}", comparison.differencePath);
        }
        return comparison;
    }

    // A previous failure's pictures would only mislead once the test passes.
    void removeStaleOutput() const {
        FileManager::removeItem(_base + "-actual.png");
        FileManager::removeItem(_base + "-difference.png");
    }

private:
    const TKPixelBuffer& _actual;
    std::string _base;
};

} // namespace

std::string TKGoldenImage::failureOutputDirectory() {
    // A variable that is set but empty counts as unset, here and for TMPDIR below.
    if (const char* directory = std::getenv("KS_GOLDEN_OUTPUT_DIR"); directory && *directory) {
        return directory;
    }
    const char* temporary = std::getenv("TMPDIR");
    return FileManager::join(temporary && *temporary ? temporary : "/tmp", "kestrine-golden-failures");
}

bool TKGoldenImage::isUpdatingGoldens() {
    const char* update = std::getenv("KS_UPDATE_GOLDENS");
    return update && std::string(update) == "1";
}

TKGoldenImage::Comparison TKGoldenImage::compareWithGoldenFile(const TKPixelBuffer& actual,
                                                               const std::string& goldenPath,
                                                               const Tolerance& tolerance) {
    const Failure failure(actual, goldenPath);
    // Comes before the golden is read, so that a missing, unreadable or wrongly sized golden can
    // be recorded anew.
    if (isUpdatingGoldens()) {
        if (auto error = writePNG(actual, goldenPath)) {
            return {false, fmt::format("cannot write the golden picture {}: {}", goldenPath, *error), {}, {}};
        }
        goldenLog().log("Updated the golden picture %s", goldenPath);
        failure.removeStaleOutput();
        return {true, fmt::format("updated {}", goldenPath), {}, {}};
    }
    const std::optional<FileManager::Bytes> data = FileManager::readFile(goldenPath, StoredFileKind::Other);
    if (!data) {
        return failure.withActual(
            fmt::format("no golden picture at {} (run with KS_UPDATE_GOLDENS=1 to record it)", goldenPath));
    }
    auto decoded = PNGCodec::decode(*data);
    if (auto* reason = std::get_if<std::string>(&decoded)) {
        return failure.withActual(
            fmt::format("the golden picture {} is unreadable: {}", goldenPath, *reason));
    }
    const TKPixelBuffer& golden = std::get<PNGCodec::DecodedImage>(decoded).pixels;
    // The loop below reads both pictures at the same coordinates, so equal sizes must be settled
    // first.
    if (golden.width() != actual.width() || golden.height() != actual.height()) {
        return failure.withActual(
            fmt::format("the golden picture {} is {} x {} pixels, the actual one {} x {}", goldenPath,
                        golden.width(), golden.height(), actual.width(), actual.height()));
    }
    TKPixelBuffer difference(actual.width(), actual.height());
    std::int64_t differing = 0;
    int worst = 0;
    int worstX = 0;
    int worstY = 0;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const TKPixel expected = golden.pixelAt(x, y);
            const int delta = largestDifference(expected, actual.pixelAt(x, y));
            // Tracks the worst pixel even within the tolerance, for the message of a pass. The
            // strict comparison keeps the first such pixel in row order; identical pictures leave
            // 0.
            if (delta > worst) {
                worst = delta;
                worstX = x;
                worstY = y;
            }
            // The limit itself still matches: with the default of 2, a difference of 2 passes and
            // 3 counts.
            if (delta > tolerance.maximumComponentDifference) {
                ++differing;
                difference.setPixelAt(x, y, {255, 0, 0, 255});
            } else {
                // The sum is at most 765, and 765 / 12 is 63, so the grey runs from 64 for black
                // to 127 for white. It fits a byte and stays dull beside the red.
                const auto faint =
                    static_cast<std::uint8_t>(64 + (expected.red + expected.green + expected.blue) / 12);
                difference.setPixelAt(x, y, {faint, faint, faint, 255});
            }
        }
    }
    // Again the limit itself passes; with the default of 0, one differing pixel fails.
    if (differing > tolerance.maximumDifferingPixels) {
        return failure.withDifference(
            fmt::format("{} pixels differ from {} by more than {} (the largest difference, {}, at ({}, {}))",
                        differing, goldenPath, tolerance.maximumComponentDifference, worst, worstX, worstY),
            difference);
    }
    failure.removeStaleOutput();
    return {true, fmt::format("matches {} (largest difference {})", goldenPath, worst), {}, {}};
}
