#include "switcher/KSSwitchAppSystemGestureRecognizer.h"

#include "base/KSSystemGestureOrientationLock.h"
#include "testsupport/KSTestShell.h"

#include <gtest/gtest.h>

#include <memory>

// Sideways either way with the default hands; the whole gesture is the
// tablet's width across the interface, 40 points in from either side.
TEST(KSSwitchAppSystemGestureRecognizerTests, PansSidewaysOverTheScreenAcrossTheInterface) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("tablet")));
    const auto recognizer = std::make_shared<KSSwitchAppSystemGestureRecognizer>(nullptr, [](TKGestureRecognizer&) {});
    EXPECT_EQ(recognizer->templates().size(), KSTouchTemplatePanGestureRecognizer::defaultTemplates().size());
    EXPECT_TRUE(recognizer->recognizesHorizontalPanning());
    EXPECT_FALSE(recognizer->recognizesVerticalPanning());
    EXPECT_EQ(recognizer->requiredDirectionality(), 0) << "either way";
    EXPECT_EQ(recognizer->animationDistance(), 768 - 80) << "portrait: across the width";
    KSSystemGestureSetLockedOrientation(TKInterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(recognizer->animationDistance(), 1024 - 80) << "landscape: across the height";
    KSSystemGestureUnlockOrientation();
}
