/*
 * Counts collections in one process-wide atomic, so calls from several threads lose no increment;
 * the pictures are ignored.
 */
#include "roadlink/RLDiagnostics.h"

#include <atomic>

namespace {

std::atomic<std::size_t> collections{0};

} // namespace

void RLDiagnostics::collectDiagnosticsWithScreenshots(const std::shared_ptr<TKImage>&,
                                                      const std::shared_ptr<TKImage>&) {
    ++collections;
}

std::size_t RLDiagnostics::collectionCount() {
    return collections.load();
}
