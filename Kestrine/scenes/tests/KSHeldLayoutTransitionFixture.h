#pragma once

#include "scenes/tests/KSSceneLayoutTesting.h"

#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

// The scene-layout fixture with one layout transition performed and held
// before it completes, as a transition animation sees it; tear-down lets it
// complete.
class KSHeldLayoutTransitionFixture : public KSSceneLayoutTesting::Fixture {
protected:
    // Begins a layout transition for the request and holds it once it has performed.
    void holdLayoutTransitionForRequest(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
        auto transaction = std::make_shared<KSSceneLayoutWorkspaceTransaction>(request);
        transaction->setDelegate(delegate);
        delegate->holdsCompletion = true;
        transaction->begin();
        for (int i = 0; i < 50 && !delegate->pendingCompletion; ++i) RunLoop::advance(0.1);
        ASSERT_TRUE(delegate->pendingCompletion) << "the layout transition never performed";
        held = transaction;
    }
    void TearDown() override {
        if (delegate->pendingCompletion) {
            std::exchange(delegate->pendingCompletion, nullptr)();
            RunLoop::advance(5);
        }
    }

    std::shared_ptr<KSSceneLayoutWorkspaceTransaction> held;
};
