#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>

// The shell's own bulletin source for trying notifications out on internal
// installs: each publish adds the next numbered test bulletin ("Notification
// 1", "Notification 2", ...) with the actions "Ripe" and "Rotten" to the
// lock screen, the notification list and the banners (feeds 14). Publishing
// a number that is already out updates that bulletin instead: a new date and
// its message toggled between one and two " [UPDATE]" marks. One per
// process; main thread only.
class KSTestDataProvider final : public Object {
public:
    static constexpr const char* kSectionIdentifier = "com.orvane.kestrine.testdataprovider";
    static constexpr std::uint64_t kFeeds = 14;

    static std::shared_ptr<KSTestDataProvider> create();

    void publish();
    // The number of the last bulletin published (0 before any).
    std::uint64_t publishedCount() const { return _count; }

private:
    std::uint64_t _count = 0;
};
