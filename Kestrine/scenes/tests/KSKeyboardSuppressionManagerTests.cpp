#include "base/KSShellServices.h"
#include "scenes/KSKeyboardSuppressionManager.h"

#include <gtest/gtest.h>

namespace {

TEST(KSKeyboardSuppressionManagerTests, ReasonsAreHeldIndependentlyAndOnceEach) {
    const auto manager = KSShellServices::current().scenes().keyboardSuppressionManager();
    manager->stopSuppressingKeyboardWithReason("LockScreenToAppZoomIn");
    EXPECT_FALSE(manager->isSuppressingKeyboard()) << "a stop without a start changes nothing";

    manager->startSuppressingKeyboardWithReasonPredicate("KSSuppressKeyboardForUILock", nullptr);
    manager->startSuppressingKeyboardWithReasonPredicate("KSSuppressKeyboardForUILock", nullptr);
    manager->startSuppressingKeyboardWithReasonPredicate("KSSuppressKeyboardForMainAppSwitcher", nullptr);
    EXPECT_NE(manager->description().find(
                  "suppression reasons: (KSSuppressKeyboardForMainAppSwitcher, KSSuppressKeyboardForUILock)"),
              std::string::npos)
        << manager->description();

    manager->stopSuppressingKeyboardWithReason("KSSuppressKeyboardForUILock");
    EXPECT_FALSE(manager->isSuppressingKeyboardWithReason("KSSuppressKeyboardForUILock"))
        << "one stop releases it";
    EXPECT_TRUE(manager->isSuppressingKeyboard());
    manager->stopSuppressingKeyboardWithReason("KSSuppressKeyboardForMainAppSwitcher");
    EXPECT_FALSE(manager->isSuppressingKeyboard());
}

} // namespace
