#include "assistant/KSVoiceControlAlert.h"
#include "assistant/KSVoiceControlAlertDisplay.h"

#include "applications/KSDeactivationSettings.h"
#include "assistant/KSVoiceControlAlertTestApi.h"
#include "testsupport/KSTestShell.h"

#include "audio/AudioInputRoutes.h"
#include "audio/SpeechRecognition.h"
#include "audio/SystemSoundServices.h"
#include "dispatch/RunLoop.h"
#include "foundation/Object.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKBackdropViewSettings.h"
#include "toolkit/TKLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::uint32_t> playedSounds() {
    std::vector<std::uint32_t> sounds;
    for (const auto& record : SystemSoundServices::sharedInstance()->playRecords()) {
        sounds.push_back(record.soundID);
    }
    return sounds;
}

// A wired-headset voice control over the launched shell, with its display
// made as the workspace makes it; the headphone route can be picked.
class KSVoiceControlAlertDisplayTests : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.boot());
        const auto routes = AudioInputRoutes::sharedInstance();
        routes->setHeadphoneJack(true, true);
        routes->setPickableRoutes({{"Headphone", "Wired Headphones", false}, {"Speaker", "Built-In Speaker", false}});
        alert = KSVoiceControlAlert::makeFromWiredHeadsetButton();
        ASSERT_NE(alert, nullptr);
        alert->setDisplay(alert->alertDisplayViewWithSize(Size{320, 568}));
        display = KSVoiceControlAlertTestApi::voiceControlDisplay(*alert);
        ASSERT_NE(display, nullptr);
        session = display->session();
        ASSERT_NE(session, nullptr);
        TestEnvironment::logs().clear();
    }

    KSTestShell shell;
    std::shared_ptr<KSVoiceControlAlert> alert;
    std::shared_ptr<KSVoiceControlAlertDisplay> display;
    std::shared_ptr<SpeechRecognitionSession> session;
};

TEST_F(KSVoiceControlAlertDisplayTests, SuggestionsComeInWindowsThatWrapAround) {
    struct Case {
        std::size_t keywords;
        std::vector<std::vector<std::string>> windows;
    };
    for (const Case& testCase : {Case{7, {{"0", "1", "2"}, {"3", "4", "5"}, {"6", "0", "1"}}},
                                 Case{2, {{"0", "1"}, {"0", "1"}}}, Case{0, {{}}}}) {
        SCOPED_TRACE(testCase.keywords);
        std::vector<std::string> keywords;
        for (std::size_t i = 0; i < testCase.keywords; ++i) {
            keywords.push_back(std::to_string(i));
        }
        session->setKeywords(keywords);
        for (const auto& window : testCase.windows) {
            EXPECT_EQ(display->nextSuggestionsWithMaxSuggestions(3), window);
        }
    }
}

TEST_F(KSVoiceControlAlertDisplayTests, SuggestionsShowWhileListeningAndStartAgainWhenTheKeywordsChange) {
    const auto suggestions = display->suggestionsView();
    ASSERT_NE(suggestions, nullptr);
    EXPECT_EQ(suggestions->delegate(), display);
    EXPECT_EQ(suggestions->frame(), (Rect{{0, 0}, {320, 568 - 115}}));
    session->setKeywords({"call", "play", "pause", "next", "previous"});
    EXPECT_FALSE(suggestions->isSuggesting()) << "nothing is suggested before listening";

    display->alertDisplayWillBecomeVisible();
    RunLoop::advance(SystemSoundServices::kPlaybackDuration + 0.1);
    alert->handleHeadsetButtonUpFromActivation(true);
    RunLoop::advance(0.1);
    ASSERT_TRUE(suggestions->isSuggesting());
    EXPECT_EQ(suggestions->suggestions(), (std::vector<std::string>{"call", "play", "pause"}));
    RunLoop::advance(VUSuggestionsView::kSuggestionInterval);
    EXPECT_EQ(suggestions->suggestions(), (std::vector<std::string>{"next", "previous", "call"}));

    session->setKeywords({"home", "lock"});
    EXPECT_TRUE(suggestions->isSuggesting());
    EXPECT_EQ(suggestions->suggestions(), (std::vector<std::string>{"home", "lock"})) << "from the first again";

    session->completeActionWithError(SpeechError{-1, "nothing heard"});
    EXPECT_FALSE(suggestions->isSuggesting()) << "the feedback went away";
    EXPECT_TRUE(suggestions->suggestions().empty());
}

TEST_F(KSVoiceControlAlertDisplayTests, TheLevelViewFollowsTheSessionsInputLevel) {
    const auto flames = display->flamesView();
    ASSERT_NE(flames, nullptr);
    EXPECT_EQ(flames->frame(), (Rect{{0, 568 - 95}, {320, 95}}));
    EXPECT_EQ(flames->mode(), VUFlamesView::Mode::VoiceControl);
    EXPECT_EQ(flames->state(), VUFlamesView::State::Active);
    EXPECT_EQ(flames->fidelity(), 0);
    RunLoop::advance(VUFlamesView::kUpdateInterval * 2);
    EXPECT_EQ(flames->shownLevel(), KSVoiceControlAlertDisplay::kSilentLevel) << "silent while not listening";
    const double resting = flames->barView()->frame().width();

    display->alertDisplayWillBecomeVisible();
    RunLoop::advance(SystemSoundServices::kPlaybackDuration + 0.1);
    alert->handleHeadsetButtonUpFromActivation(true);
    session->inputLevel = -30;
    RunLoop::advance(VUFlamesView::kUpdateInterval * 2);
    ASSERT_TRUE(session->isActivelyRecognizing());
    EXPECT_EQ(flames->shownLevel(), -30);
    flames->layoutIfNeeded();
    EXPECT_GT(flames->barView()->frame().width(), resting);
}

TEST_F(KSVoiceControlAlertDisplayTests, AHeadsetInteractionListensOnlyOnceTheButtonIsReleased) {
    display->alertDisplayWillBecomeVisible();
    EXPECT_TRUE(session->hasDeferredAction()) << "waiting for the start tone";
    EXPECT_EQ(playedSounds(), (std::vector<std::uint32_t>{KSVoiceControlAlertDisplay::kWillRecognizeSound}));
    EXPECT_EQ(AudioInputRoutes::sharedInstance()->pickedRoute()->name, "Headphone");
    RunLoop::advance(SystemSoundServices::kPlaybackDuration + 0.1);
    EXPECT_EQ(session->actionsBegun(), 0) << "the button is still held";
    alert->handleHeadsetButtonUpFromActivation(true);
    EXPECT_EQ(session->actionsBegun(), 1);
    EXPECT_TRUE(session->isActivelyRecognizing());
    EXPECT_FALSE(session->hasDeferredAction());
}

TEST_F(KSVoiceControlAlertDisplayTests, AShortHeadsetPressCancelsWithTheCancelToneAndDismissesJustAfterIt) {
    display->alertDisplayWillBecomeVisible();
    RunLoop::advance(SystemSoundServices::kPlaybackDuration + 0.1);
    alert->handleHeadsetButtonUpFromActivation(false);
    EXPECT_TRUE(session->isCancelled());
    EXPECT_EQ(playedSounds().back(), KSVoiceControlAlertDisplay::kCancelSound);
    RunLoop::advance(SystemSoundServices::kPlaybackDuration + KSVoiceControlAlertDisplay::kDismissDelayAfterCancel -
                     0.05);
    EXPECT_FALSE(display->didDismiss());
    RunLoop::advance(0.1);
    EXPECT_TRUE(display->didDismiss());
}

TEST_F(KSVoiceControlAlertDisplayTests, DismissingTwiceDismissesOnceAndTheLateNoticeChangesNothing) {
    display->dismiss();
    display->dismiss();
    EXPECT_TRUE(display->didDismiss());
    display->alertWillBeDismissed();
    EXPECT_FALSE(session->isCancelled()) << "the shared guard kept the second end out";
}

TEST_F(KSVoiceControlAlertDisplayTests, UnpluggingTheHeadsetEndsTheInteraction) {
    display->alertDisplayWillBecomeVisible();
    EXPECT_FALSE(display->didDismiss());
    AudioInputRoutes::sharedInstance()->setHeadphoneJack(false, false);
    EXPECT_TRUE(display->didDismiss());
}

TEST_F(KSVoiceControlAlertDisplayTests, ADialledCallKeepsTheDisplayWhenTheSessionEndsInvalid) {
    // A URL no application takes: the session hears of the failure.
    const auto error = display->recognitionSessionOpenURL(*session, "nowhere:5551234");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, SpeechError::kOpenURLFailedCode);
    EXPECT_FALSE(alert->boolForDeactivationSetting(kKSDeactivationSettingAlertAfterNextLaunch)) << "no call";
    // A call: the phone application takes it, and the alert stays for after its launch.
    EXPECT_FALSE(display->recognitionSessionOpenURL(*session, "tel:5551234").has_value());
    EXPECT_TRUE(alert->boolForDeactivationSetting(kKSDeactivationSettingAlertAfterNextLaunch));
    session->isFinished = true;
    session->isValid = false;
    display->recognitionSessionDidCompleteActionWithError(*session, std::nullopt);
    EXPECT_FALSE(display->didDismiss());

    // Without the call the same end dismisses.
    alert->setFlagForDeactivationSetting(SWSettingFlagNo, kKSDeactivationSettingAlertAfterNextLaunch);
    display->recognitionSessionDidCompleteActionWithError(*session, std::nullopt);
    EXPECT_TRUE(display->didDismiss());
}

TEST_F(KSVoiceControlAlertDisplayTests, NoMatchAfterListeningIsSpokenAfterItsTone) {
    display->alertDisplayWillBecomeVisible();
    RunLoop::advance(SystemSoundServices::kPlaybackDuration + 0.1);
    alert->handleHeadsetButtonUpFromActivation(true);
    session->completeActionWithError(SpeechError{-1, "nothing heard"});
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Error during session: nothing heard"));
    EXPECT_EQ(playedSounds().back(), KSVoiceControlAlertDisplay::kNoMatchSound);
    EXPECT_TRUE(session->spokenTexts().empty()) << "spoken when the tone ends";
    RunLoop::advance(SystemSoundServices::kPlaybackDuration + 0.1);
    ASSERT_EQ(session->spokenTexts().size(), 1U);
    EXPECT_EQ(session->spokenTexts().front(), "No match found");
}

} // namespace

TEST_F(KSVoiceControlAlertDisplayTests, TheDisplayComesUpOverADeepBlueBackdropAndGoesBackToClear) {
    const auto backdrop = display->backdrop();
    ASSERT_NE(backdrop, nullptr);
    ASSERT_FALSE(display->subviews().empty());
    EXPECT_EQ(display->subviews().front(), backdrop) << "the backdrop lies under everything";
    EXPECT_EQ(backdrop->inputSettings()->style, TKBackdropViewSettings::kPrivateStyleClear);
    EXPECT_EQ(backdrop->tintColor(), nullptr);
    EXPECT_EQ(display->contentView()->alpha(), 0);
    EXPECT_EQ(display->titleText(), "Chorrel") << "the feature's name from its own strings";

    // Portrait baselines: the title's at 126, the status line's at 153, both centred.
    for (const auto& [label, baseline] : {std::pair{display->titleLabel(), 126.0}, std::pair{display->statusLabel(), 153.0}}) {
        SCOPED_TRACE(baseline);
        EXPECT_NEAR(label->frame().origin.y + label->font()->ascender(), baseline, 0.5);
        EXPECT_EQ(label->textAlignment(), TKTextAlignment::Center);
        EXPECT_EQ(label->frame().size.width, 320);
    }

    display->alertDisplayWillBecomeVisible();
    RunLoop::advance(KSVoiceControlAlertDisplay::kAppearanceDuration);
    EXPECT_GT(backdrop->blurRadius(), 0) << "what lies below is blurred";
    ASSERT_NE(backdrop->tintColor(), nullptr);
    EXPECT_TRUE(ObjectsEqual(backdrop->tintColor(), TKColor::withRedGreenBlueAlpha(8 / 255.0, 67 / 255.0, 143 / 255.0, 1)));
    EXPECT_EQ(display->contentView()->alpha(), 1);

    display->dismiss();
    RunLoop::advance(KSVoiceControlAlertDisplay::kAppearanceDuration);
    EXPECT_EQ(backdrop->inputSettings()->style, TKBackdropViewSettings::kPrivateStyleClear);
    EXPECT_EQ(backdrop->blurRadius(), 0);
    EXPECT_EQ(backdrop->tintColor(), nullptr);
    EXPECT_EQ(display->contentView()->alpha(), 0);
}
