#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKAlertController.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKTextField.h"
#include "toolkit/TKWindow.h"

#include "graphics/TKAttributedString.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"
#include "graphics/TKPixelSurface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A shown window whose root view controller presents the alert.
class TKAlertControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }

    std::shared_ptr<TKAlertController> presentAlert(std::vector<std::string> titles) {
        auto alert = std::make_shared<TKAlertController>("Title", "A message");
        for (const std::string& title : titles) {
            alert->addAction(std::make_shared<TKAlertAction>(title, TKAlertActionStyle::Default,
                                                             [this](TKAlertAction& action) {
                                                                 log.push_back(action.title());
                                                             }));
        }
        root->presentViewControllerAnimatedCompletion(alert, false, nullptr);
        alert->view()->layoutIfNeeded();
        return alert;
    }

    void tap(const std::shared_ptr<TKView>& view) {
        const Rect frame = view->convertRectToView(view->bounds(), nullptr);
        const Point center{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
        RunLoop::advance(1);
        const std::optional<long> finger = TKEventInjector::sharedInstance()->touchDown(center);
        ASSERT_TRUE(finger);
        TKEventInjector::sharedInstance()->touchUp(*finger);
    }

    std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>();
    std::shared_ptr<TKViewController> root = std::make_shared<TKViewController>();
    std::vector<std::string> log;
};

class RecordingPerformer final : public Object, public TKAlertControllerActionPerforming {
public:
    void _performActionForAlertControllerInvokeActionBlockDismissControllerBlock(
        TKAlertController&, const std::function<void()>& invokeActionBlock,
        const std::function<void()>&) override {
        ++performed;
        invokeActionBlock();
    }
    int performed = 0;
};

} // namespace

TEST_F(TKAlertControllerTest, TappedButtonDismissesThenRunsItsHandler) {
    auto alert = presentAlert({"One", "Two", "Three"});
    ASSERT_EQ(alert->_actionViews().size(), 3u);
    // Three buttons stack in a column, the platter centred on the screen.
    const Rect platter = alert->_platterView()->frame();
    EXPECT_NEAR(platter.origin.x + platter.size.width / 2, window->bounds().size.width / 2, 0.5);
    EXPECT_LT(alert->_actionViews()[0]->frame().origin.y, alert->_actionViews()[1]->frame().origin.y);

    tap(alert->_actionViews()[1]);
    RunLoop::advance(TKViewController::kDefaultPresentationTransitionDuration);
    EXPECT_EQ(log, (std::vector<std::string>{"Two"}));
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(TKAlertControllerTest, TwoButtonsShareOneRowAndADisabledOneDoesNothing) {
    auto alert = presentAlert({"Left", "Right"});
    const auto buttons = alert->_actionViews();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->frame().origin.y, buttons[1]->frame().origin.y);
    EXPECT_LT(buttons[0]->frame().origin.x, buttons[1]->frame().origin.x);

    alert->actions()[0]->setEnabled(false);
    alert->_performAction(alert->actions()[0]);
    // An action of another controller is not this one's to perform.
    alert->_performAction(std::make_shared<TKAlertAction>("Stranger", TKAlertActionStyle::Default, nullptr));
    RunLoop::advance(1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(root->presentedViewController(), alert);
}

TEST_F(TKAlertControllerTest, PerformerDecidesWhatATapDoes) {
    auto alert = presentAlert({"OK"});
    auto performer = std::make_shared<RecordingPerformer>();
    alert->_setActionPerformer(performer);
    tap(alert->_actionViews()[0]);
    RunLoop::advance(1);
    EXPECT_EQ(performer->performed, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"OK"}));
    // The performer did not run the dismissal.
    EXPECT_EQ(root->presentedViewController(), alert);
}

TEST_F(TKAlertControllerTest, PreferredActionMustBeOwnAndActionsAreAddedOnce) {
    auto alert = std::make_shared<TKAlertController>();
    auto action = std::make_shared<TKAlertAction>("OK", TKAlertActionStyle::Cancel, nullptr);
    EXPECT_THROW(alert->setPreferredAction(action), InternalInconsistencyException);
    alert->addAction(action);
    EXPECT_THROW(alert->addAction(action), InternalInconsistencyException);
    alert->setPreferredAction(action);
    EXPECT_EQ(alert->preferredAction(), action);
}

// A shown alert's actions replaced at once: its buttons follow, a preferred
// action that went is no longer preferred, and a repeated action is refused.
TEST_F(TKAlertControllerTest, ReplacedActionsReplaceTheButtons) {
    auto alert = presentAlert({"Cancel", "Next"});
    alert->setPreferredAction(alert->actions()[0]);
    const auto next = alert->actions()[1];
    const auto emergency = std::make_shared<TKAlertAction>("Emergency", TKAlertActionStyle::Cancel, nullptr);
    alert->_setActions({emergency, next});
    EXPECT_EQ(alert->actions(), (std::vector<std::shared_ptr<TKAlertAction>>{emergency, next}));
    EXPECT_EQ(alert->preferredAction(), nullptr);
    alert->view()->layoutIfNeeded();
    EXPECT_EQ(alert->_actionViews().size(), 2u);
    tap(alert->_actionViews()[1]);
    RunLoop::advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Next"}));
    EXPECT_THROW(alert->_setActions({next, next}), InternalInconsistencyException);
}

TEST_F(TKAlertControllerTest, TextFieldsShowTextPlaceholderOrBullets) {
    auto alert = std::make_shared<TKAlertController>("Sign in");
    alert->addTextFieldWithConfigurationHandler([](TKTextField& field) { field.setPlaceholder("Name"); });
    alert->addTextFieldWithConfigurationHandler([](TKTextField& field) {
        field.setSecureTextEntry(true);
        field.setText("pässword");
        field.setKeyboardAppearance(TKKeyboardAppearance::Dark);
    });
    ASSERT_EQ(alert->textFields().size(), 2u);
    EXPECT_EQ(alert->textFields()[0]->displayedText(), "Name");
    EXPECT_EQ(alert->textFields()[1]->displayedText(), "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022");
    EXPECT_EQ(alert->textFields()[1]->text(), "pässword");
    EXPECT_EQ(alert->textFields()[1]->keyboardAppearance(), TKKeyboardAppearance::Dark);
}

TEST_F(TKAlertControllerTest, RendersItsPlatterOverTheDimmedScreen) {
    auto alert = presentAlert({"OK"});
    auto content = std::make_shared<TKViewController>();
    content->view()->setFrame(Rect::make(0, 0, 100, 40));
    alert->setContentViewController(content);
    alert->view()->layoutIfNeeded();
    EXPECT_EQ(content->parentViewController(), alert);
    EXPECT_TRUE(content->view()->isDescendantOfView(alert->_platterView()));

    const auto surface = TKRenderer::surfaceWithWindowScale(window, 1);
    ASSERT_TRUE(surface);
    const Rect platter = alert->_platterView()->frame();
    const TKPixel inside = surface->pixelBuffer().pixelAt(int(platter.origin.x + 4), int(platter.origin.y + 20));
    const TKPixel outside = surface->pixelBuffer().pixelAt(2, 2);
    EXPECT_GT(inside.red, 200);
    EXPECT_EQ(outside.alpha, 102);

    alert->setContentViewController(nullptr);
    EXPECT_EQ(content->parentViewController(), nullptr);
    EXPECT_EQ(content->view()->superview(), nullptr);
}

TEST_F(TKAlertControllerTest, AnAttributedTitleEndsWithItsPictureOnItsLastLine) {
    auto alert = presentAlert({"OK"});
    auto pixels = std::make_shared<TKPixelBuffer>(12, 12);
    pixels->fill({0, 0, 0, 255});
    const auto picture = TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, 1, TKImageOrientation::Up,
                                                                                TKImageAlphaInfo::None);
    const auto font = TKFont::boldSystemFontOfSize(17);
    struct Case {
        const char* name;
        std::string title;
    };
    for (const auto& [name, text] : {Case{"one line", "Mail\u00A0"},
                                     Case{"wrapped", "A title long enough to wrap over two lines or more\u00A0"}}) {
        SCOPED_TRACE(name);
        const auto title = std::make_shared<TKAttributedString>(
            text, TKTextAttributes{.font = font, .foregroundColor = TKColor::blackColor()});
        alert->_setAttributedTitle(title, picture);
        alert->view()->setNeedsLayout();
        alert->view()->layoutIfNeeded();
        EXPECT_EQ(alert->title(), text);
        ASSERT_NE(alert->_titleView(), nullptr);
        EXPECT_EQ(alert->_titleView()->attributedText(), title);
        const auto& attachment = alert->_titleAttachmentView();
        ASSERT_NE(attachment, nullptr);
        EXPECT_EQ(attachment->image(), picture);
        const Rect label = alert->_titleView()->frame();
        const Rect image = attachment->frame();
        // After the text, within the platter, centred on the last line.
        EXPECT_DOUBLE_EQ(image.origin.x, label.origin.x + label.size.width);
        EXPECT_LE(image.origin.x + image.size.width, alert->_platterView()->bounds().size.width);
        const double lastLineMiddle = label.origin.y + label.size.height - font->lineHeight() / 2;
        EXPECT_NEAR(image.origin.y + image.size.height / 2, lastLineMiddle, 0.5);
        // The pair is centred in the platter.
        EXPECT_NEAR(label.origin.x + (label.size.width + image.size.width) / 2,
                    alert->_platterView()->bounds().size.width / 2, 0.5);
    }
    // A plain title takes the attributed one's place, picture and all.
    alert->setAlertTitle("Plain");
    alert->view()->setNeedsLayout();
    alert->view()->layoutIfNeeded();
    EXPECT_EQ(alert->_attributedTitle(), nullptr);
    EXPECT_EQ(alert->_titleAttachmentView(), nullptr);
    EXPECT_EQ(alert->_titleView()->text(), "Plain");
}
