#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

// The shell's analytics counters: named scalars that only ever grow, read
// back by whoever reports them. Made on first use; main thread only.
class KSAnalytics final : public Object {
public:
    static std::shared_ptr<KSAnalytics> create();

    KSAnalytics() = default;

    void addValueForScalarKey(std::int64_t value, std::string_view key);
    // 0 for a key never counted.
    std::int64_t valueForScalarKey(std::string_view key) const;

private:
    std::map<std::string, std::int64_t, std::less<>> _scalars;
};
