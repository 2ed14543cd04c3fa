#include "welkin/WKDisplayIdentifiers.h"

#include "welkin/WKSDisplay.h"

#include <map>
#include <mutex>
#include <string>

std::uint32_t WKDisplayIdForDisplay(const WKSDisplay& display) {
    if (display.isMainDisplay()) {
        return 1;
    }
    static std::mutex mutex;
    static std::map<std::string, std::uint32_t> numbers;
    std::lock_guard lock(mutex);
    const auto [entry, added] =
        numbers.try_emplace(display.identifier(), static_cast<std::uint32_t>(numbers.size()) + 2);
    return entry->second;
}
