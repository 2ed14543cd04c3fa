#include "update/KSSetupWiFiScanner.h"

#include "dispatch/DispatchQueue.h"
#include "wifi/NearbyWiFiNetworks.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

constexpr std::string_view kScanningQueueLabel = "com.orvane.Kestrine.GreetelWiFiScanning";

// An access point's country element holds at most three bytes: the country's
// two letters and where the rules apply (indoors, outdoors or both). A
// shorter one names no country.
constexpr std::size_t kCountryElementSize = 3;
constexpr std::size_t kCountryCodeSize = 2;

std::optional<std::vector<std::string>> guessedCountries(const NearbyWiFiNetworksState& state) {
    if (state.scanFails) {
        return std::nullopt;
    }
    std::vector<std::pair<std::string, int>> counts;
    for (const auto& network : state.networks) {
        const std::string element = network.countryCode.substr(0, kCountryElementSize);
        if (element.size() < kCountryCodeSize) {
            continue;
        }
        const std::string country = element.substr(0, kCountryCodeSize);
        const auto found =
            std::find_if(counts.begin(), counts.end(), [&](const auto& entry) { return entry.first == country; });
        if (found != counts.end()) {
            ++found->second;
        } else {
            counts.emplace_back(country, 1);
        }
    }
    if (counts.empty()) {
        return std::nullopt;
    }
    int most = 0;
    for (const auto& entry : counts) {
        most = std::max(most, entry.second);
    }
    std::vector<std::string> countries;
    for (const auto& entry : counts) {
        if (entry.second == most) {
            countries.push_back(entry.first);
        }
    }
    return countries;
}

} // namespace

KSSetupWiFiScanner::KSSetupWiFiScanner()
    : _queue(DispatchQueue::serial(std::string(kScanningQueueLabel))) {}

void KSSetupWiFiScanner::beginScanningWithCompletionHandler(Completion completion) {
    KS_ASSERT_MAIN_THREAD();
    cancel();
    const auto networks = NearbyWiFiNetworks::current()->state();
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    _scanning = cancelled;
    _queue->async([networks, cancelled, completion = std::move(completion)] {
        const auto countries = guessedCountries(networks);
        if (!cancelled->exchange(true) && completion) {
            completion(countries);
        }
    });
}

void KSSetupWiFiScanner::cancel() {
    if (_scanning) {
        _scanning->store(true);
        _scanning = nullptr;
    }
}
