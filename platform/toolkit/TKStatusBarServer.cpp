#include "toolkit/TKStatusBarServer.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"

#include <memory>

namespace {

struct ServerState {
    TKStatusBarData data{};
    std::uint32_t actions = 0;
    int count = 0;
};

ServerState& state() {
    KS_ASSERT_MAIN_THREAD();
    return *SharedInstance<ServerState>::get([] { return std::make_shared<ServerState>(); });
}

} // namespace

void TKStatusBarServer::postStatusBarData(const TKStatusBarData& data, std::uint32_t actions) {
    auto& server = state();
    server.data = data;
    server.actions = actions;
    ++server.count;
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
