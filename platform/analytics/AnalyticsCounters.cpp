/*
 * Keeps integer counters and lists of samples by string key in two separate maps behind one mutex,
 * so a scalar and a distribution may share a key without touching each other. Adding, setting,
 * pushing and reading each hold the lock throughout, so concurrent adds to one key are not lost.
 */
#include "analytics/AnalyticsCounters.h"

#include "foundation/SingletonRegistry.h"

std::shared_ptr<AnalyticsCounters> AnalyticsCounters::sharedInstance() {
    return SharedInstance<AnalyticsCounters>::get([] { return std::make_shared<AnalyticsCounters>(); });
}

void AnalyticsCounters::addValueForScalarKey(const std::string& key, std::int64_t value) {
    std::lock_guard lock(_mutex);
    // The first use of a key inserts 0, so adding 2 and then 3 leaves 5.
    _scalars[key] += value;
}

void AnalyticsCounters::setValueForScalarKey(const std::string& key, std::int64_t value) {
    std::lock_guard lock(_mutex);
    _scalars[key] = value;
}

std::int64_t AnalyticsCounters::valueForScalarKey(const std::string& key) const {
    std::lock_guard lock(_mutex);
    const auto found = _scalars.find(key);
    // Looked up with find, so that reading an unknown key does not create it.
    return found == _scalars.end() ? 0 : found->second;
}

void AnalyticsCounters::pushValueForDistributionKey(const std::string& key, double value) {
    std::lock_guard lock(_mutex);
    _distributions[key].push_back(value);
}

std::vector<double> AnalyticsCounters::valuesForDistributionKey(const std::string& key) const {
    std::lock_guard lock(_mutex);
    const auto found = _distributions.find(key);
    return found == _distributions.end() ? std::vector<double>{} : found->second;
}

void AnalyticsAddValueForScalarKey(const std::string& key, std::int64_t value) {
    AnalyticsCounters::sharedInstance()->addValueForScalarKey(key, value);
}
