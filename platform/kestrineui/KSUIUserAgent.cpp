/*
 * Keeps the shell's user agent in one process-wide slot. Setting replaces the earlier agent, while
 * callers that already fetched it still share ownership of it.
 */
#include "kestrineui/KSUIUserAgent.h"

#include "foundation/SingletonRegistry.h"

namespace {

struct InstalledUserAgent {
    std::shared_ptr<KSUIUserAgent> agent;
};

std::shared_ptr<InstalledUserAgent> installedUserAgent() {
    return SharedInstance<InstalledUserAgent>::get([] { return std::make_shared<InstalledUserAgent>(); });
}

} // namespace

void KSUISetUserAgent(std::shared_ptr<KSUIUserAgent> agent) {
    installedUserAgent()->agent = std::move(agent);
}

std::shared_ptr<KSUIUserAgent> KSUIGetUserAgent() {
    return installedUserAgent()->agent;
}
