#include "update/KSSetupWiFiScanner.h"

#include "dispatch/DispatchQueue.h"
#include "wifi/NearbyWiFiNetworks.h"

#include <algorithm>
#include <utility>

namespace {

std::optional<std::vector<std::string>> guessedCountries(const NearbyWiFiNetworksState& state) {
    if (state.scanFails) {
        return std::nullopt;
    }
    std::vector<std::pair<std::string, int>> counts;
    for (const auto& network : state.networks) {
        if (network.countryCode.empty()) {
            continue;
        }
        const auto found = std::find_if(counts.begin(), counts.end(), [&](const auto& entry) {
            return entry.first == network.countryCode;
        });
        if (found != counts.end()) {
            ++found->second;
        } else {
            counts.emplace_back(network.countryCode, 1);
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
    : _queue(DispatchQueue::serial("com.orvane.Kestrine.setupWiFiScanner")) {}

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
