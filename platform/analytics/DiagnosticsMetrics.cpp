/*
 * Builds metric records as ordered lists of named fields and collects posted records in one list
 * under a mutex. A caller fills a record on its own, without a lock, and hands it to postMetric();
 * both readers return copies, so a result can be walked while other threads post.
 */
#include "analytics/DiagnosticsMetrics.h"

#include "foundation/SingletonRegistry.h"

#include <algorithm>

void DiagnosticsMetricRecord::setValue(const std::string& field, Value value) {
    // A linear search over a vector keeps the fields in order: setting a, b and then a again
    // leaves a first, with its new value.
    const auto found =
        std::find_if(_fields.begin(), _fields.end(), [&](const auto& entry) { return entry.first == field; });
    if (found != _fields.end()) {
        found->second = std::move(value);
    } else {
        _fields.emplace_back(field, std::move(value));
    }
}

const DiagnosticsMetricRecord::Value* DiagnosticsMetricRecord::valueForField(const std::string& field) const {
    const auto found =
        std::find_if(_fields.begin(), _fields.end(), [&](const auto& entry) { return entry.first == field; });
    // The pointer leads into the record's own storage, so a later setValue() that adds a field may
    // invalidate it.
    return found == _fields.end() ? nullptr : &found->second;
}

std::shared_ptr<DiagnosticsMetrics> DiagnosticsMetrics::sharedInstance() {
    return SharedInstance<DiagnosticsMetrics>::get([] { return std::make_shared<DiagnosticsMetrics>(); });
}

void DiagnosticsMetrics::postMetric(std::uint32_t identifier, DiagnosticsMetricRecord record) {
    std::lock_guard lock(_mutex);
    _posted.push_back({identifier, std::move(record)});
}

std::vector<DiagnosticsMetrics::PostedMetric> DiagnosticsMetrics::postedMetrics() const {
    std::lock_guard lock(_mutex);
    return _posted;
}

std::vector<DiagnosticsMetricRecord> DiagnosticsMetrics::postedRecords(std::uint32_t identifier) const {
    std::lock_guard lock(_mutex);
    std::vector<DiagnosticsMetricRecord> records;
    for (const auto& metric : _posted) {
        if (metric.identifier == identifier) {
            records.push_back(metric.record);
        }
    }
    return records;
}
