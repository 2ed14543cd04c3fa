/*
 * Keeps running totals by name, added to on the main thread and read back by key.
 */
#include "base/KSAnalytics.h"

#include "base/KSShellServices.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSAnalytics> KSAnalytics::create() {
    KS_ASSERT_MAIN_THREAD();
    return std::make_shared<KSAnalytics>();
}

std::shared_ptr<KSAnalytics> KSBaseServices::analytics() {
    return _made(_analytics, &KSAnalytics::create);
}

void KSAnalytics::addValueForScalarKey(std::int64_t value, std::string_view key) {
    KS_ASSERT_MAIN_THREAD();
    // The map's transparent comparison looks up the view directly; a string is built only for a
    // new key.
    const auto found = _scalars.find(key);
    if (found == _scalars.end()) {
        _scalars.emplace(std::string(key), value);
    } else {
        // Adding 3 and then 4 leaves 7.
        found->second += value;
    }
}

std::int64_t KSAnalytics::valueForScalarKey(std::string_view key) const {
    // find, unlike operator[], adds no entry for an unknown key.
    const auto found = _scalars.find(key);
    return found == _scalars.end() ? 0 : found->second;
}
