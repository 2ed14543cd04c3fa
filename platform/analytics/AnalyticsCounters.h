#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The device's analytics counters: scalar values accumulated under string
// keys ("com.orvane.prox.reset.all") and distributions of the values pushed
// under a key. Counters live for the process; a key never added reads 0 (an
// empty distribution). A singleton of the registry; any thread.
class AnalyticsCounters final : public Object {
public:
    static std::shared_ptr<AnalyticsCounters> sharedInstance();

    void addValueForScalarKey(const std::string& key, std::int64_t value);
    void setValueForScalarKey(const std::string& key, std::int64_t value);
    std::int64_t valueForScalarKey(const std::string& key) const;
    void pushValueForDistributionKey(const std::string& key, double value);
    // In the order pushed.
    std::vector<double> valuesForDistributionKey(const std::string& key) const;

private:
    mutable std::mutex _mutex;
    std::map<std::string, std::int64_t> _scalars;
    std::map<std::string, std::vector<double>> _distributions;
};

// The call the shell makes: adds `value` to the counter under `key`.
void AnalyticsAddValueForScalarKey(const std::string& key, std::int64_t value);
