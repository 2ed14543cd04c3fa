#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// One record of the diagnostics-metrics service: named fields, each a bool,
// a signed or unsigned integer, a string or a list of nested records, kept in
// the order they were first set.
class DiagnosticsMetricRecord {
public:
    using Value =
        std::variant<bool, std::int64_t, std::uint64_t, std::string, std::vector<DiagnosticsMetricRecord>>;

    // Replaces the field's value when it is already set.
    void setValue(const std::string& field, Value value);
    // nullptr when the field is not set.
    const Value* valueForField(const std::string& field) const;
    bool hasField(const std::string& field) const { return valueForField(field) != nullptr; }

    // The field's value when it is set and of type T.
    template <class T> std::optional<T> get(const std::string& field) const {
        const Value* value = valueForField(field);
        if (value && std::holds_alternative<T>(*value)) {
            return std::get<T>(*value);
        }
        return std::nullopt;
    }

private:
    std::vector<std::pair<std::string, Value>> _fields;
};

// The device's diagnostics-metrics service: records posted under numeric
// metric identifiers, kept in the order posted for the life of the process.
// A singleton of the registry; any thread.
class DiagnosticsMetrics final : public Object {
public:
    struct PostedMetric {
        std::uint32_t identifier = 0;
        DiagnosticsMetricRecord record;
    };

    static std::shared_ptr<DiagnosticsMetrics> sharedInstance();

    void postMetric(std::uint32_t identifier, DiagnosticsMetricRecord record);
    // Every record posted so far, oldest first.
    std::vector<PostedMetric> postedMetrics() const;
    // The records posted under `identifier`, oldest first.
    std::vector<DiagnosticsMetricRecord> postedRecords(std::uint32_t identifier) const;

private:
    mutable std::mutex _mutex;
    std::vector<PostedMetric> _posted;
};
