/*
 * Keeps one shared record of the last posted content, its action bits, the style overrides and the
 * double-height texts. The static methods all reach it through state(), which asserts the main
 * thread. Only a post of content notifies; the other changes are stored silently for whoever asks
 * next.
 */
#include "toolkit/TKStatusBarServer.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <map>
#include <memory>

namespace {

struct ServerState {
    TKStatusBarData data{};
    std::uint32_t actions = 0;
    int count = 0;
    std::uint32_t styleOverrides = 0;
    std::map<long, std::string> doubleHeightStatusStrings;
    int doubleHeightStatusStringPostCount = 0;
};

ServerState& state() {
    KS_ASSERT_MAIN_THREAD();
    return *SharedInstance<ServerState>::get([] { return std::make_shared<ServerState>(); });
}

} // namespace

void TKStatusBarServer::postStatusBarData(const TKStatusBarData& data, std::uint32_t actions) {
    // The record is filled before the notification goes out, so an observer reading it back gets
    // this post.
    auto& server = state();
    server.data = data;
    server.actions = actions;
    ++server.count;
    NotificationCenter::defaultCenter()->post(kDidPostStatusBarDataNotification);
}

const TKStatusBarData& TKStatusBarServer::lastPostedData() {
    return state().data;
}

std::uint32_t TKStatusBarServer::lastPostedActions() {
    return state().actions;
}

int TKStatusBarServer::postCount() {
    return state().count;
}

void TKStatusBarServer::addStyleOverrides(std::uint32_t overrides) {
    state().styleOverrides |= overrides;
}

void TKStatusBarServer::removeStyleOverrides(std::uint32_t overrides) {
    // Bits are not counted: one added twice goes with a single removal. Removing 2 from 6 leaves
    // 4.
    state().styleOverrides &= ~overrides;
}

std::uint32_t TKStatusBarServer::styleOverrides() {
    return state().styleOverrides;
}

void TKStatusBarServer::postDoubleHeightStatusStringForStyle(const std::string& statusString, long style) {
    auto& server = state();
    // A later text for the same style replaces the earlier one, but the count still rises.
    server.doubleHeightStatusStrings[style] = statusString;
    ++server.doubleHeightStatusStringPostCount;
}

int TKStatusBarServer::doubleHeightStatusStringPostCount() {
    return state().doubleHeightStatusStringPostCount;
}

std::optional<std::string> TKStatusBarServer::getDoubleHeightStatusStringForStyle(long style) {
    const auto& strings = state().doubleHeightStatusStrings;
    const auto entry = strings.find(style);
    if (entry == strings.end()) {
        return std::nullopt;
    }
    return entry->second;
}
