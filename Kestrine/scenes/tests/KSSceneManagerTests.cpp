#include "scenes/KSSceneLayoutWindow.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKDisplayManager.h"

#include <gtest/gtest.h>

TEST(KSSceneManagerTests, TheMainDisplaysSceneLayoutWindowIsMadeOnceHiddenAndClear) {
    const auto manager = KSSceneManagerCoordinator::sharedInstance()->mainDisplaySceneManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->display(), WKDisplayManager::sharedInstance()->mainDisplay());

    const std::shared_ptr<KSSceneLayoutWindow> window = manager->window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(manager->window(), window);
    EXPECT_EQ(window->_debugName(), "KSSceneLayoutWindow-Main");
    EXPECT_EQ(window->screen(), TKScreen::mainScreen());
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(window->windowLevel(), TKWindowLevelNormal);
    ASSERT_NE(window->backgroundColor(), nullptr);
    EXPECT_TRUE(window->backgroundColor()->isEqual(*TKColor::clearColor()));
    EXPECT_TRUE(window->_isSecure());
    EXPECT_FALSE(window->ks_autorotates());
}

TEST(KSSceneManagerTests, AskingForTheWindowWithoutAScreenIsAProgrammingError) {
    KSSceneManager manager(WKDisplayManager::sharedInstance()->mainDisplay(), nullptr);
    EXPECT_THROW(manager.window(), InternalInconsistencyException);
}
