#pragma once

#include <cstddef>
#include <memory>

class TKImage;

// The car-integration library's diagnostics collection: it gathers the car
// session's logs together with a picture of each screen. Simulated: a
// collection only counts itself. Safe from any queue.
class RLDiagnostics final {
public:
    // Blocks until the collection is done; either picture may be missing.
    static void collectDiagnosticsWithScreenshots(const std::shared_ptr<TKImage>& mainScreenshot,
                                                  const std::shared_ptr<TKImage>& carScreenshot);
    static std::size_t collectionCount();
};
