#include "alerts/KSAlertItemsController.h"

#include "foundation/InternalInconsistencyException.h"

#include <gtest/gtest.h>

TEST(KSAlertItemsControllerTests, AlertsPendWhileAnyReasonIsHeldFromBootOn) {
    const auto controller = KSAlertItemsController::sharedInstance();
    EXPECT_EQ(controller->forceAlertsToPendReasons(),
              (std::set<std::string>{"KSForceAlertItemsToPendForBoot"}));

    controller->setForceAlertsToPendForReason(true, "StartupTransition");
    controller->setForceAlertsToPendForReason(true, "StartupTransition");
    controller->setForceAlertsToPendForReason(false, "KSForceAlertItemsToPendForBoot");
    EXPECT_TRUE(controller->forceAlertsToPend());
    controller->setForceAlertsToPendForReason(false, "StartupTransition");
    EXPECT_FALSE(controller->forceAlertsToPend());
    controller->setForceAlertsToPendForReason(false, "NeverHeld");
    EXPECT_FALSE(controller->forceAlertsToPend());

    EXPECT_THROW(controller->setForceAlertsToPendForReason(true, ""), InternalInconsistencyException);
}
