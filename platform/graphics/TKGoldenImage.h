#pragma once

#include "graphics/TKPixelBuffer.h"

#include <cstdint>
#include <string>

// Golden-image checks for tests that draw: compares rendered pixels with a
// PNG kept beside the tests, within a small tolerance, so that a picture
// that drifts fails its test with the evidence at hand.
//
// On a mismatch (or with no golden file yet) the actual picture and a
// difference picture (pixels beyond the tolerance in red over a faint grey
// copy of the golden) are written as "<name>-actual.png" and
// "<name>-difference.png" into failureOutputDirectory(), and the message
// names them. With KS_UPDATE_GOLDENS=1 in the environment every comparison
// writes the actual picture as the new golden file and passes:
//
//   KS_UPDATE_GOLDENS=1 ctest --preset dev -R graphics_tests
class TKGoldenImage {
public:
    struct Tolerance {
        // The largest difference of any component (0...255) that still matches.
        int maximumComponentDifference = 2;
        // How many pixels may differ by more and still match.
        std::int64_t maximumDifferingPixels = 0;
    };

    struct Comparison {
        bool matches = false;
        // What was found: for a failure, what differs and where the pictures went.
        std::string message;
        std::string actualPath;
        std::string differencePath;
    };

    static Comparison compareWithGoldenFile(const TKPixelBuffer& actual, const std::string& goldenPath,
                                            const Tolerance& tolerance);
    static Comparison compareWithGoldenFile(const TKPixelBuffer& actual, const std::string& goldenPath) {
        return compareWithGoldenFile(actual, goldenPath, Tolerance{});
    }

    // $KS_GOLDEN_OUTPUT_DIR when set, else "kestrine-golden-failures" in
    // $TMPDIR (or /tmp).
    static std::string failureOutputDirectory();
    // True when KS_UPDATE_GOLDENS is "1".
    static bool isUpdatingGoldens();
};
