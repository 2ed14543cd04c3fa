/*
 * Checks how KSSetupWiFiScanner turns the country elements of nearby networks into a list of
 * countries. Simulated networks are announced, a scan is begun, and the run loop is emptied so
 * that the answer, if there is one, arrives.
 */
#include "update/KSSetupWiFiScanner.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "simulator/SimulatedNearbyWiFiNetworks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Countries = std::optional<std::vector<std::string>>;

// Replaces the whole simulated state, with one network per element, so nothing carries over from
// an earlier case.
void announce(const std::vector<std::string>& elements, bool scanFails = false) {
    NearbyWiFiNetworksState state;
    for (const auto& element : elements) {
        state.networks.push_back(NearbyWiFiNetwork{"Network", element});
    }
    state.scanFails = scanFails;
    SimulatedNearbyWiFiNetworks::sharedInstance()->setState(state);
}

} // namespace

// The first two letters are the country: DEI and DEO count as two for DE, and both spellings of FR
// as two for FR, so both tie and are returned. Elements shorter than two letters are skipped.
TEST(KSSetupWiFiScannerTests, TheMostAnnouncedCountriesByTheirTwoLettersOnTheScannersOwnQueue) {
    const struct {
        const char* what;
        std::vector<std::string> elements;
        bool scanFails;
        Countries countries;
    } cases[] = {
        {"indoors, outdoors and both are one country", {"DEI", "DEO", "FR ", "FR"}, false,
         std::vector<std::string>{"DE", "FR"}},
        {"one letter names no country", {"D", "", "IT", "IT"}, false, std::vector<std::string>{"IT"}},
        {"no country announced", {"", "X"}, false, std::nullopt},
        {"a failed scan", {"DE"}, true, std::nullopt},
    };
    for (const auto& c : cases) {
        announce(c.elements, c.scanFails);
        KSSetupWiFiScanner scanner;
        // The outer optional tells whether the handler ran, the inner one what it answered;
        // nullopt is a valid answer.
        std::optional<Countries> answer;
        std::string queue;
        scanner.beginScanningWithCompletionHandler([&](const Countries& countries) {
            answer = countries;
            queue = DispatchQueue::currentLabel();
        });
        RunLoop::runUntilIdle();
        ASSERT_TRUE(answer.has_value()) << c.what;
        EXPECT_EQ(*answer, c.countries) << c.what;
        EXPECT_EQ(queue, "com.orvane.Kestrine.GreetelWiFiScanning") << c.what;
    }
}

TEST(KSSetupWiFiScannerTests, ACancelledScanCallsNoBlock) {
    announce({"DE"});
    KSSetupWiFiScanner scanner;
    bool called = false;
    scanner.beginScanningWithCompletionHandler([&](const Countries&) { called = true; });
    // Cancelled before the run loop gets its turn; the handler is then not called even with
    // nullopt.
    scanner.cancel();
    RunLoop::runUntilIdle();
    EXPECT_FALSE(called);
}
