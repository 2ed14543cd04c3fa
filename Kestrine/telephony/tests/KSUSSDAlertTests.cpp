#include "base/KSShellServices.h"
#include "telephony/KSUSSDAlertDisplayTestApi.h"
#include "telephony/tests/KSTelephonyTesting.h"

#include "alerts/KSAlertItemsController.h"
#include "audio/SystemSoundServices.h"
#include "foundation/SystemNotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "telephony/KSCallPermissionAlertItem.h"
#include "telephony/KSMobilityManagementAlert.h"
#include "telephony/KSNetworkReselectionAlert.h"
#include "telephony/KSNetworkReselectionAlertItem.h"
#include "telephony/KSPhoneAlertItem.h"
#include "telephony/KSPrefsNotifications.h"
#include "telephony/KSSMSClass0AboutViewController.h"
#include "telephony/KSSMSClass0Alert.h"
#include "telephony/KSSMSClass0AlertView.h"
#include "telephony/KSUSSDAlert.h"
#include "telephony/KSUSSDAlertDisplay.h"
#include "toolkit/TKLabel.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKButton.h"
#include "toolkit/TKTextField.h"

#include "alerts/KSAlertController.h"
#include "telephony/RadlSupplementaryServices.h"

namespace {

class KSUSSDAlertTests : public KSTelephonyTestCase {
protected:
    void SetUp() override {
        KSTelephonyTestCase::SetUp();
        start();
        sessions = KSUSSDSessions::create();
    }
    void received(const std::string& string, bool responseRequested = false,
                  std::optional<bool> outgoing = {}) {
        Value info{{std::string(Radl::KeyUSSDString), Value(string)},
                   {std::string(Radl::KeyUSSDResponseRequested), Value(responseRequested)}};
        if (outgoing) {
            info.set(std::string(Radl::KeyUSSDStringIsOutgoing), Value(*outgoing));
        }
        server->post(Radl::USSDStringReceived, info);
    }
    static void carrierPatterns(std::vector<std::string> always, std::vector<std::string> sometimes) {
        const auto carrier = UserDefaults::forDomain("com.orvane.carrier");
        Value a = Value(Value::Array());
        for (auto& p : always) {
            a.append(Value(p));
        }
        Value s = Value(Value::Array());
        for (auto& p : sometimes) {
            s.append(Value(p));
        }
        carrier->setObjectForKey(a, "USSDFilterPatterns");
        carrier->setObjectForKey(s, "USSDFilterSometimesPatterns");
    }
    bool filtered(const std::string& string) {
        bool replace = false;
        return sessions->shouldFilterString(string, replace);
    }

    std::shared_ptr<KSUSSDSessions> sessions;
};

} // namespace

TEST_F(KSUSSDAlertTests, ASessionShowsItsStringsAndEndsWithItsResults) {
    server->post(Radl::USSDSessionBegin);
    ASSERT_EQ(sessions->sessionAlerts().size(), 1u);
    const auto alert = sessions->sessionAlerts().back();
    received("Balance: 12.00", true);
    EXPECT_TRUE(alert->allowsResponse());
    EXPECT_EQ(alert->objectForKey("KSUSSDString").stringValue(), "Balance: 12.00");

    server->post(Radl::SSSaveSuccess,
                 Value{{std::string(Radl::KeySSSettingType), Value(std::string(Radl::SSSettingPIN))}});
    server->post(Radl::SSRequestSuccess,
                 Value{{std::string(Radl::KeySSSettingType), Value(std::string(Radl::SSSettingCallWaiting))},
                       {std::string(Radl::KeySSCallClass), Value(std::string(Radl::SSCallClassVoice))},
                       {std::string(Radl::KeySSEnabled), Value(true)}});
    server->post(Radl::USSDSessionError, Value{{std::string(Radl::KeyUSSDErrorString), Value("E42")}});
    EXPECT_TRUE(sessions->sessionAlerts().empty());
    EXPECT_EQ(alert->objectForKey("KSUSSDString").stringValue(),
              "The request could not be completed.\nE42\n\nSetting PIN Succeeded\n\nSetting Interrogation SucceededVoice Call "
              "Waiting\nEnabled");
    EXPECT_FALSE(alert->allowsResponse());
}

TEST_F(KSUSSDAlertTests, ASessionEndingWithoutAStringGoesAwayAfterActivation) {
    server->post(Radl::USSDSessionBegin);
    const auto alert = sessions->sessionAlerts().back();
    server->post(Radl::USSDSessionEnd);
    EXPECT_TRUE(sessions->sessionAlerts().empty());
    EXPECT_FALSE(alert->receivedString());
}

TEST_F(KSUSSDAlertTests, StringsOutsideASessionAreFilteredByTheCarrierPatterns) {
    carrierPatterns({"Promo.*"}, {"Rate ([0-9.]+) of ([0-9.]+)"});
    EXPECT_TRUE(filtered(""));
    EXPECT_TRUE(filtered("Promo today"));
    EXPECT_FALSE(filtered("Your code is 1234"));
    // A pattern matches only the whole string.
    EXPECT_FALSE(filtered("xPromo"));

    bool replace = false;
    EXPECT_FALSE(sessions->shouldFilterString("Rate 1 of 3", replace));
    EXPECT_TRUE(replace);
    struct Case {
        const char* string;
        double after;
        bool filtered;
    };
    const Case cases[] = {
        {"Rate 1 of 3", 10, true},   // within 180 s, 2 <= b < 5.01
        {"Rate 5 of 9", 10, false},  // a > 4.99
        {"Rate 1 of 1", 10, false},  // b < 2
        {"Rate 1 of 6", 10, true},   // b >= 5.01
        {"Rate 1 of 3", 181, false}, // more than 180 s since the last shown
        {"Rate 1 of 6", 301, false}, // more than 300 s
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.string);
        TestEnvironment::clock().jumpWallClock(c.after);
        EXPECT_EQ(sessions->shouldFilterString(c.string, replace), c.filtered);
        EXPECT_EQ(replace, !c.filtered);
    }
}

TEST_F(KSUSSDAlertTests, APatternThatCouldStallTheMatcherMatchesNothing) {
    const std::string hostileText = std::string(40, 'a') + "!";
    struct Case {
        std::string pattern;
        std::string text;
        bool matches;
    };
    const std::vector<Case> cases{
        {"Balance: ([0-9]+)", "Balance: 42", true},
        {"(ab)+c", "ababc", true},
        {"(a+)+b", hostileText, false},
        {"((a|aa)*)*b", hostileText, false},
        {"(a{1,3}){2,}b", hostileText, false},
        {std::string(300, 'a'), std::string(300, 'a'), false},
        {".*", std::string(600, 'x'), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sessions->stringMatchesCachedPattern(c.pattern, c.text, nullptr), c.matches) << c.pattern;
    }
}

TEST_F(KSUSSDAlertTests, OneOrThreeCaptureGroupsFilterEveryMatchSoonAfterAShownOne) {
    carrierPatterns({}, {"Note (.*)"});
    EXPECT_FALSE(filtered("Note a"));
    EXPECT_TRUE(filtered("Note b"));
    // A new SIM forgets the last shown time.
    NotificationCenter::defaultCenter()->post("KSNewSIMNotification");
    EXPECT_FALSE(filtered("Note c"));
}

TEST_F(KSUSSDAlertTests, AShownOccasionalMatchIsReplaceableUntilItGoes) {
    carrierPatterns({}, {"Note (.*)"});
    received("Note a");
    const auto shown = sessions->replaceableAlert();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->objectForKey("KSUSSDString").stringValue(), "Note a");
    shown->deactivate();
    EXPECT_FALSE(sessions->replaceableAlert());
}

TEST_F(KSUSSDAlertTests, DroppedSessionsNoLongerFollowTheNetwork) {
    const std::weak_ptr<KSUSSDSessions> dropped = sessions;
    sessions.reset();
    EXPECT_TRUE(dropped.expired());
    server->post(Radl::USSDSessionBegin);
    received("Balance: 12.00");
    NotificationCenter::defaultCenter()->post(std::string(KSTelephonyDaemonRestartNotification));
}

TEST_F(KSUSSDAlertTests, AnOutsideStringAskingForAReplyIsShownEvenIfFiltered) {
    carrierPatterns({".*"}, {});
    received("Reply 1 for yes", true, false);
    received("Chatter");
    EXPECT_TRUE(sessions->sessionAlerts().empty());
    const auto& plays = SystemSoundServices::sharedInstance()->playRecords();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].soundID, 1050u);
}

TEST_F(KSUSSDAlertTests, LeavingAnAlertThatExpectsAReplyCancelsTheSession) {
    server->post(Radl::USSDSessionBegin);
    const auto alert = sessions->sessionAlerts().back();
    received("Reply?", true);
    alert->deactivate();
    EXPECT_EQ(server->ussdCancels, 1);
}

TEST_F(KSUSSDAlertTests, TheDismissButtonCancelsOnlyWhileAReplyIsExpected) {
    const auto alert = std::make_shared<KSUSSDAlert>();
    const auto display =
        std::dynamic_pointer_cast<KSUSSDAlertDisplay>(alert->alertDisplayViewWithSize({320, 568}));
    alert->setDisplay(display);
    alert->USSDStringAvailableAllowsResponse("Your balance is 3.00", false);
    EXPECT_FALSE(display->hasReplyButton());
    display->dismissButton()->sendActionsForControlEvents(TKControlEventTouchUpInside);
    EXPECT_EQ(server->ussdCancels, 0);

    alert->USSDStringAvailableAllowsResponse("1 yes, 2 no", true);
    ASSERT_TRUE(display->hasReplyButton());
    display->layoutSubviews();
    EXPECT_DOUBLE_EQ(display->dismissButton()->frame().size.width,
                     display->replyButton()->frame().size.width);
    display->dismissButton()->sendActionsForControlEvents(TKControlEventTouchUpInside);
    EXPECT_EQ(server->ussdCancels, 1);
    EXPECT_TRUE(alert->sentResponse());
}

TEST_F(KSUSSDAlertTests, TheReplyIsLimitedTo182CharactersUnlessTheEditBeganBelow) {
    const auto alert = std::make_shared<KSUSSDAlert>();
    const auto display =
        std::dynamic_pointer_cast<KSUSSDAlertDisplay>(alert->alertDisplayViewWithSize({320, 568}));
    alert->setDisplay(display);
    display->alertDisplayWillBecomeVisible();
    EXPECT_TRUE(display->isShowingProgress());
    alert->USSDStringAvailableAllowsResponse("Name?", true);
    EXPECT_TRUE(display->hasReplyButton());
    KSUSSDAlertDisplayTestApi::replyClicked(*display);
    display->responseField()->setText(std::string(181, 'a'));
    display->_textChanged();
    EXPECT_EQ(display->charsRemainingText(), "1 character remaining");
    EXPECT_TRUE(display->textFieldShouldInsertTextReplacingRange(0, 5));
    display->responseField()->setText(std::string(182, 'a'));
    display->_textChanged();
    EXPECT_EQ(display->charsRemainingText(), "0 characters remaining");
    EXPECT_FALSE(display->textFieldShouldInsertTextReplacingRange(0, 1));
    EXPECT_TRUE(display->textFieldShouldInsertTextReplacingRange(1, 1));
    display->responseField()->setText(std::string(185, 'a'));
    display->_textChanged();
    EXPECT_EQ(display->charsRemainingText(), "-3 characters remaining");
    KSUSSDAlertDisplayTestApi::okayClicked(*display);
    EXPECT_EQ(server->ussdResponses, (std::vector<std::string>{std::string(185, 'a')}));
    EXPECT_TRUE(alert->sentResponse());
}

// --- Supplementary-service texts

TEST(KSPrefsNotificationsTests, ResultsReadAsTheirHeadingAndBody) {
    const auto pref = [](std::string_view name, Value info) {
        Value list;
        ks_addPrefNotificationWithUserInfo(list, name, info);
        return list;
    };
    struct Case {
        const char* name;
        Value list;
        const char* expected;
    };
    const Case cases[] = {
        {"forwarding without a number",
         pref(Radl::SSRequestSuccess,
              Value{{std::string(Radl::KeySSSettingType), Value(std::string(Radl::SSSettingCallForwarding))},
                    {std::string(Radl::KeySSCallClass), Value(std::string(Radl::SSCallClassVoice))},
                    {std::string(Radl::KeySSForwardingReason), Value(std::string(Radl::SSForwardingBusy))},
                    {std::string(Radl::KeySSEnabled), Value(false)}}),
         "Setting Interrogation SucceededVoice Call Forwarding\nWhen Busy\nDisabled"},
        {"forwarding with a number",
         pref(Radl::SSSaveError,
              Value{{std::string(Radl::KeySSSettingType), Value(std::string(Radl::SSSettingCallForwarding))},
                    {std::string(Radl::KeySSCallClass), Value(std::string(Radl::SSCallClassData))},
                    {std::string(Radl::KeySSForwardingReason),
                     Value(std::string(Radl::SSForwardingUnconditional))},
                    {std::string(Radl::KeySSForwardingNumber), Value("5550100")},
                    {std::string(Radl::KeySSMMIProcedure), Value(std::string(Radl::SSProcedureRegistration))},
                    {std::string(Radl::KeySSEnabled), Value(true)}}),
         "Setting Registration FailedData Call Forwarding\nOn All Calls\nForwards to 5550100\nEnabled"},
        {"fixed dialling without the flag",
         pref(Radl::SSRequestError,
              Value{{std::string(Radl::KeySSSettingType), Value(std::string(Radl::SSSettingFixedDialing))},
                    {std::string(Radl::KeySSCallClass), Value(std::string(Radl::SSCallClassFax))}}),
         "Setting Interrogation FailedFax Fixed Dialing"},
        {"a saved PIN",
         pref(Radl::SSSaveSuccess,
              Value{{std::string(Radl::KeySSSettingType), Value(std::string(Radl::SSSettingPIN))}}),
         "Setting PIN Succeeded"},
        {"unknown values",
         pref(Radl::SSRequestSuccess,
              Value{{std::string(Radl::KeySSSettingType), Value(std::string(Radl::SSSettingCallBarring))},
                    {std::string(Radl::KeySSCallClass), Value("Telex")}}),
         "Setting Interrogation Succeeded Call Barring\n\n"},
        {"a password without a type",
         pref(Radl::SSRequestSuccess,
              Value{{std::string(Radl::KeySSSettingType), Value(std::string(Radl::SSSettingPassword))}}),
         "Setting Interrogation SucceededSupplementary Service Password\nNo Service Specified"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ks_prefsNotificationsAlertString(c.list), c.expected);
    }
    EXPECT_EQ(ks_prefsNotificationsAlertString(Value()), "");
}

// --- Class-0 messages

TEST_F(KSUSSDAlertTests, Class0MessagesWaitForTheInCallAlertButNotLongerThan300Seconds) {
    const auto messages = KSSMSClass0Messages::create();
    const auto system = SystemNotificationCenter::sharedInstance();
    system->setState("MediaInCallAlertStateChangeNotification", 1);
    server->post(Radl::Class0Message, Value{{std::string(Radl::KeyMessageText), Value("")}});
    EXPECT_EQ(messages->pendingMessageCount(), 0u);
    server->post(Radl::Class0Message, Value{{std::string(Radl::KeyMessageText), Value("First")}});
    RunLoop::advance(100);
    server->post(Radl::Class0Message, Value{{std::string(Radl::KeyMessageText), Value("Second")}});
    EXPECT_EQ(messages->pendingMessageCount(), 2u);
    // The forced flush of the first message shows the later one too.
    RunLoop::advance(200.5);
    EXPECT_EQ(messages->pendingMessageCount(), 0u);

    server->post(Radl::Class0Message, Value{{std::string(Radl::KeyMessageText), Value("Third")}});
    system->setState("MediaInCallAlertStateChangeNotification", 0);
    system->post("MediaInCallAlertStateChangeNotification");
    RunLoop::runUntilIdle();
    EXPECT_EQ(messages->pendingMessageCount(), 0u);
}

TEST_F(KSUSSDAlertTests, DroppedClass0MessagesNoLongerFollowTheNetwork) {
    auto messages = KSSMSClass0Messages::create();
    SystemNotificationCenter::sharedInstance()->setState("MediaInCallAlertStateChangeNotification", 1);
    server->post(Radl::Class0Message, Value{{std::string(Radl::KeyMessageText), Value("Waiting")}});
    ASSERT_EQ(messages->pendingMessageCount(), 1u);
    const std::weak_ptr<KSSMSClass0Messages> dropped = messages;
    messages.reset();
    EXPECT_TRUE(dropped.expired());
    // Neither the network nor the forced flush after the longest wait reaches it.
    server->post(Radl::Class0Message, Value{{std::string(Radl::KeyMessageText), Value("Later")}});
    RunLoop::advance(KSSMSClass0Alert::kLongestWait + 1);
}

TEST_F(KSUSSDAlertTests, TheSenderLineShowsOnlyWhenTheCarrierAsks) {
    const auto messages = KSSMSClass0Messages::create();
    auto alert = std::make_shared<KSSMSClass0Alert>("Hello", messages);
    EXPECT_EQ(alert->objectForKey("KSSMSClass0String").stringValue(), "Hello");
    EXPECT_TRUE(alert->receivedString());
    EXPECT_FALSE(alert->allowsResponse());
    EXPECT_THROW(messages->alertWithStringAddress("Hi", ""), InternalInconsistencyException);
}

// --- Network reselection and mobility management

TEST_F(KSUSSDAlertTests, OneReselectionItemStaysUntilServiceReturnsWithoutAReselection) {
    KSNetworkReselectionAlert::registerForAlerts();
    const auto alerts = KSShellServices::current().alerts().alertItemsController();
    server->post(Radl::NetworkReselect);
    server->post(Radl::NetworkReselect);
    EXPECT_EQ(alerts->alertItemsOfClass<KSNetworkReselectionAlertItem>().size(), 1u);
    server->networkReselectionNeeded = true;
    report(Radl::RegistrationStatusHome);
    EXPECT_EQ(alerts->alertItemsOfClass<KSNetworkReselectionAlertItem>().size(), 1u);
    server->networkReselectionNeeded = false;
    report(Radl::RegistrationStatusHome);
    EXPECT_TRUE(alerts->alertItemsOfClass<KSNetworkReselectionAlertItem>().empty());

    const auto item = std::make_shared<KSNetworkReselectionAlertItem>();
    server->registrationCauseCode = 3;
    item->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(false, false);
    EXPECT_EQ(item->alertController()->title(), "Network Restricted");
    EXPECT_EQ(item->alertController()->message(), "The network has refused service to this phone. You can choose "
                                                  "another network in Carrier settings.");
    ASSERT_EQ(item->alertController()->actions().size(), 2u);
    EXPECT_EQ(item->alertController()->preferredAction(), item->alertController()->actions()[1]);
}

TEST_F(KSUSSDAlertTests, OnlyMobilityCausesTwoToSixRaiseAnAlert) {
    KSMobilityManagementAlert::registerForAlerts();
    for (const int code : {1, 5, 6, 7}) {
        server->post(Radl::RegistrationCauseCode, Value{{std::string(Radl::KeyCauseCode), Value(code)}});
    }
    std::vector<std::string> bodies;
    for (const auto& item :
         KSShellServices::current().alerts().alertItemsController()->alertItemsOfClass<KSPhoneAlertItem>()) {
        bodies.push_back(item->alertTitle() + "/" + item->alertMessage());
    }
    EXPECT_EQ(bodies, (std::vector<std::string>{"Network Registration Error 5/Phone not allowed",
                                                "Network Registration Error 6/Phone not allowed"}));
}

// --- Call permission

TEST(KSCallPermissionAlertItemTests, TheCompletionRunsOnceWithTheAnswer) {
    std::vector<bool> answers;
    const auto item = std::make_shared<KSCallPermissionAlertItem>(
        "tel:5551234567", [&](bool allowed) { answers.push_back(allowed); });
    item->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(false, false);
    EXPECT_EQ(item->alertController()->title(), "(555) 123-4567");
    const auto actions = item->alertController()->actions();
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0]->title(), "Cancel");
    EXPECT_EQ(actions[1]->title(), "Call");
    actions[1]->invokeHandler();
    actions[0]->invokeHandler();
    EXPECT_EQ(answers, (std::vector<bool>{true}));
}

TEST(KSVideoPermissionAlertItemTests, TheButtonsComeFromTheConferenceTable) {
    const auto item = std::make_shared<KSVideoPermissionAlertItem>("vidlink:5551234567", [](bool) {});
    item->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(false, false);
    EXPECT_EQ(item->alertController()->title(), "(555) 123-4567");
    const auto byAddress = std::make_shared<KSVideoPermissionAlertItem>("vidlink://ada@example.com?x=1", [](bool) {});
    byAddress->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(false, false);
    EXPECT_EQ(byAddress->alertController()->title(), "ada@example.com") << "an address, as it is";
    const auto actions = item->alertController()->actions();
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0]->title(), "Cancel");
    EXPECT_EQ(actions[1]->title(), "Call");
}

TEST(KSSMSClass0AboutViewControllerTests, TheAboutTextNamesBothKindsOfMessageInOrder) {
    EXPECT_EQ(KSSMSClass0AboutViewController::formattedAboutText(),
              "A class 0 message, also called a flash message, is a text message that the network asks to show at "
              "once. It is shown on the screen and is not saved on this device.");
}

TEST(KSSMSClass0AlertViewTests, ALongMessageIsCutToTheRoomBetweenTitleAndButtons) {
    const auto view = KSSMSClass0AlertView::withFrame(Rect{{0, 0}, {320, 568}});
    const auto fitting = [&] { return view->messageTextLabel()->sizeThatFits({230, 568}).height; };
    view->setMessageString("Short");
    view->layoutSubviews();
    EXPECT_DOUBLE_EQ(view->messageTextLabel()->frame().size.height, fitting());

    std::string longMessage;
    for (int i = 0; i < 200; ++i) {
        longMessage += "flash ";
    }
    view->setMessageString(longMessage);
    view->layoutSubviews();
    const Rect message = view->messageTextLabel()->frame();
    EXPECT_LT(message.size.height, fitting());
    EXPECT_GT(message.size.height, 0);
    EXPECT_LE(message.origin.y + message.size.height + 24 + 44, 568 - 32);
}
