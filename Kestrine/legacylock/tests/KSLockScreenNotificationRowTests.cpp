/*
 * Exercises the lock screen's notification rows from the list items up to the banners: how items
 * merge and order bulletins, how the cells size, label and mirror themselves, how a snoozed alarm
 * counts down, and which actions and banners the factories hand out. Small helpers build bulletins
 * and items with fixed defaults, and a test then changes just the fields it cares about. Two
 * recorder classes store callbacks in vectors and counters, which the tests read after driving the
 * code. The countdown test moves time on through RunLoop::advance, while the banner tests take
 * their factory from the current KSShellServices.
 */
#include "base/KSShellServices.h"
#include "legacylock/KSAwayBulletinListItem.h"
#include "legacylock/KSAwaySystemAlertItem.h"
#include "legacylock/KSLockScreenBulletinCell.h"
#include "legacylock/KSLockScreenNotificationBannerItemFactory.h"
#include "legacylock/KSLockScreenNotificationBulletinBannerItem.h"
#include "legacylock/KSLockScreenNotificationScrollView.h"
#include "legacylock/KSLockScreenSnoozedAlarmCell.h"
#include "legacylock/KSLockScreenSystemAlertCell.h"
#include "legacylock/KSNotificationRowActionFactory.h"
#include "legacylock/KSSnoozedAlarmDateLabel.h"
#include "legacylock/KSSnoozedAlarmListItem.h"
#include "legacylock/KSTableViewCellActionButton.h"
#include "legacylock/KSTableViewCellDismissActionButton.h"
#include "lock/KSLockScreenActionHandler.h"
#include "workspace/KSLockScreenActionContext.h"

#include "dispatch/RunLoop.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelSurface.h"
#include "simulator/SimulatedTimerManager.h"
#include "toolkit/TKBackdropOverlay.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each call returns a new bulletin with the same section and title, so a test that needs another
// application or a priority sets it afterwards. The message carries the identifier, which lets a
// test tell which bulletin a row is showing: "only" gives "Message only".
std::shared_ptr<TDBulletin> bulletin(const std::string& identifier, const std::string& topic = {},
                                     double interrupt = 0) {
    auto made = std::make_shared<TDBulletin>();
    made->bulletinID = identifier;
    made->sectionID = "com.example.messages";
    made->title = "Ada";
    made->message = "Message " + identifier;
    made->topic = topic;
    made->lastInterruptDate = Date::withTimeIntervalSinceReferenceDate(interrupt);
    // Both dates are the same moment, so an expected date holds whichever of the two an item
    // reads.
    made->date = made->lastInterruptDate;
    return made;
}

// Needs at least one bulletin, because front() on an empty vector is undefined. The first creates
// the item, without an observer, and the others are added in the order given, which matters to
// tests whose bulletins share a date.
std::shared_ptr<KSAwayBulletinListItem> itemWith(const std::vector<std::shared_ptr<TDBulletin>>& bulletins) {
    auto item = KSAwayBulletinListItem::withBulletinAndObserver(bulletins.front(), nullptr);
    // Starts at 1 because the factory call has already taken bulletin 0.
    for (std::size_t index = 1; index < bulletins.size(); ++index)
        item->addBulletin(bulletins[index]);
    return item;
}

// The title doubles as the identifier, so an identifier passed to a row action handler can be
// compared with the title on the button.
TDBulletinAction actionWithTitle(const std::string& title) {
    TDBulletinAction action;
    action.identifier = title;
    action.appearance = TDBulletinAction::Appearance{title, std::nullopt, {}, 0};
    return action;
}

// Plays both the unlock action handler and the banner delegate, so a single object sees both
// results of a tap.
class RecordingActionHandler final : public Object,
                                     public KSLockScreenActionHandler,
                                     public KSLockScreenNotificationBannerItemDelegate {
public:
    void
    handleLockScreenActionWithContext(const std::shared_ptr<KSLockScreenActionContext>& context) override {
        // A null context is stored as well, so the vector's size counts calls and an entry may be
        // empty.
        contexts.push_back(context);
    }
    void bannerItemWasTapped(KSLockScreenNotificationBannerItem&) override { ++taps; }
    std::vector<std::shared_ptr<KSLockScreenActionContext>> contexts;
    int taps = 0;
};

class RecordingDateLabelDelegate final : public Object, public KSDateLabelDelegate {
public:
    // Stores the text as it stands during the callback, since the next tick changes the label. One
    // entry per change makes the size a count of ticks.
    void dateLabelDidChange(TKLabel& label) override { texts.push_back(label.text()); }
    std::vector<std::string> texts;
};

} // namespace

// A repeated topic is listed once with its count in brackets, and a topic that occurs once gets no
// count: Work, Home, Home becomes "Work and Home (2)".
TEST(KSAwayBulletinListItemTests, CoalescedBulletinsAreSummedUpByTopic) {
    struct Case {
        std::vector<std::string> topics;
        // No value means that the item has no message at all, as when several bulletins carry no
        // topic.
        std::optional<std::string> message;
    };
    const std::vector<Case> cases = {
        {{"Work", "Work"}, "Work (2)"},
        {{"Work", "Home", "Club"}, "Work, Home and Club"},
        {{"Work", "Home", "Home"}, "Work and Home (2)"},
        {{"", ""}, std::nullopt},
    };
    for (const auto& testCase : cases) {
        std::vector<std::shared_ptr<TDBulletin>> bulletins;
        // The interrupt times run 100, 99, 98, so the sorted order equals the order in the table
        // and the expected text can list topics as written.
        for (std::size_t index = 0; index < testCase.topics.size(); ++index) {
            // The first sorts first: it interrupted last.
            bulletins.push_back(bulletin("b" + std::to_string(index), testCase.topics[index], 100.0 - index));
        }
        EXPECT_EQ(itemWith(bulletins)->message(), testCase.message) << testCase.topics.front();
    }
}

TEST(KSAwayBulletinListItemTests, TheActiveBulletinIsTheHighestPriorityThenTheLatest) {
    auto older = bulletin("older", {}, 10);
    auto newer = bulletin("newer", {}, 20);
    // The older bulletin goes in first, so the order of adding and the order by date disagree
    // about which one leads.
    const auto item = itemWith({older, newer});
    EXPECT_EQ(item->activeBulletin(), newer);
    EXPECT_EQ(item->sortDate(), Date::withTimeIntervalSinceReferenceDate(20));

    // Its time, 5, is earlier than 10 and 20, so nothing but the priority can make it the active
    // bulletin. The priority is set before the bulletin is added, so it is in place when the item
    // takes it in.
    auto urgent = bulletin("urgent", {}, 5);
    urgent->subtypePriority = 3;
    item->addBulletin(urgent);
    EXPECT_EQ(item->activeBulletin(), urgent);
}

TEST(KSAwayBulletinListItemTests, RemovingTheOnlyBulletinKeepsWhatTheRowShowed) {
    const auto only = bulletin("only");
    const auto item = itemWith({only});
    // Removing a bulletin the item does not hold must change nothing, so the size stays 1.
    item->removeBulletin(bulletin("someone else's"));
    EXPECT_EQ(item->bulletins().size(), 1u);
    item->removeBulletin(only);
    EXPECT_TRUE(item->bulletins().empty());
    // With no bulletins left, the item still answers with the last one's title, message and date,
    // so a row that outlives its bulletin has something to show. The date is 0 because the
    // helper's default interrupt time is 0.
    EXPECT_EQ(item->title(), "Ada");
    EXPECT_EQ(item->message(), "Message only");
    EXPECT_EQ(item->date(), Date::withTimeIntervalSinceReferenceDate(0));
}

TEST(KSAwayBulletinListItemTests, APrivateBulletinShowsItsTopicAndNoSubtitle) {
    auto hidden = bulletin("hidden", "Work");
    // The subtitle is filled in so that its absence below can come from the privacy flag alone.
    // The topic likewise takes the place of the helper's "Message hidden".
    hidden->subtitle = "Subject";
    hidden->suppressesMessageForPrivacy = true;
    const auto item = itemWith({hidden});
    EXPECT_EQ(item->message(), "Work");
    EXPECT_FALSE(item->subtitle());
}

TEST(KSAwayBulletinListItemTests, TheSamePersonIsFoundByRecordThenByNumberThenByText) {
    struct Case {
        std::int32_t record;
        std::string mine;
        std::int32_t theirRecord;
        std::string theirs;
        bool same;
    };
    // Real record numbers settle the matter by themselves: 7 and 7 match despite different texts,
    // 7 and 8 differ despite equal ones. With -1 on both sides the contact text decides. A phone
    // number is compared without its punctuation, so "+1 (555) 010-2000" equals "15550102000", but
    // text with a name in front of the digits is not reduced to the number.
    const std::vector<Case> cases = {
        {7, "x", 7, "y", true},
        {7, "x", 8, "x", false},
        {-1, "+1 (555) 010-2000", -1, "15550102000", true},
        {-1, "ada@example.com", -1, "ada@example.com", true},
        {-1, "Ada 5550102000", -1, "5550102000", false},
    };
    for (const auto& testCase : cases) {
        auto mine = bulletin("mine");
        mine->addressBookRecordID = testCase.record;
        mine->contactInfo = testCase.mine;
        TDBulletin theirs;
        theirs.addressBookRecordID = testCase.theirRecord;
        theirs.contactInfo = testCase.theirs;
        EXPECT_EQ(itemWith({mine})->hasSamePersonAsBulletin(theirs), testCase.same) << testCase.mine;
    }
}

TEST(KSAwayBulletinListItemTests, OnlyBulletinsThatCoalesceWhenLockedJoinAnItem) {
    auto first = bulletin("first");
    first->contactInfo = "ada@example.com";
    first->coalescesWhenLocked = true;
    const auto item = itemWith({first});
    // Same section and same contact as the first, so the flag is the one thing that keeps it out
    // at this point.
    auto second = bulletin("second");
    second->contactInfo = "ada@example.com";
    EXPECT_FALSE(item->canCoalesceWithBulletin(*second));
    second->coalescesWhenLocked = true;
    EXPECT_TRUE(item->canCoalesceWithBulletin(*second));
    // Person and flags still agree here, so the refusal comes from the section alone.
    second->sectionID = "com.example.mail";
    EXPECT_FALSE(item->canCoalesceWithBulletin(*second)) << "another application";
}

TEST(KSAwayListItemTests, SnoozedAlarmsSortAboveSystemAlertsAboveBulletins) {
    KSSnoozedAlarmListItem alarm;
    // Built without an alert behind it, which is enough here because the order between kinds does
    // not depend on an alert's content.
    KSAwaySystemAlertItem alert(nullptr);
    const auto late = itemWith({bulletin("late", {}, 50)});
    const auto early = itemWith({bulletin("early", {}, 10)});
    EXPECT_TRUE(KSAwayListItemSortsBefore(alarm, alert));
    EXPECT_TRUE(KSAwayListItemSortsBefore(alert, *late));
    // Within one kind the later date comes first: 50 sorts before 10.
    EXPECT_TRUE(KSAwayListItemSortsBefore(*late, *early));
    // A snoozed alarm is still pending, so neither unlocking nor opening the notification centre
    // may clear its row.
    EXPECT_FALSE(alarm.canBeRemovedByUnlock());
    EXPECT_FALSE(alarm.canBeRemovedByNotificationCenterPresentation());
}

TEST(KSAwayListItemTests, SnoozedRequestsAreToldApartByTheirFlag) {
    // The mark is a true value under kClockAlarmIsFromSnoozeKey in the request's dictionary. Both
    // requests have the same title, so that cannot be what tells them apart.
    const UserNotificationRequest snoozed(
        "a", "Alarm", "", Value(Value::Dictionary{{std::string(kClockAlarmIsFromSnoozeKey), Value(true)}}),
        std::nullopt);
    // An empty Value in place of the dictionary has to read as "not from snooze" and must not
    // fail.
    const UserNotificationRequest plain("b", "Alarm", "", Value(), std::nullopt);
    EXPECT_TRUE(KSSnoozedAlarmListItem::isFromSnooze(snoozed));
    EXPECT_FALSE(KSSnoozedAlarmListItem::isFromSnooze(plain));
}

TEST(KSLockScreenNotificationCellTests, RowHeightsFollowTheirContent) {
    const double scale = KSNotificationCellScreenScale();
    // Two device pixels expressed in points: 1 point at scale 2, about 0.67 at scale 3.
    const double pixels = 2 / scale;
    // An attachment sets the height whatever the texts say.
    const std::string longBody(2000, 'x');
    const double withAttachment = KSLockScreenBulletinCell::
        rowHeightForTitleSubtitleBodyMaxLinesAttachmentSizeSecondaryContentSizeDatesVisibleRowWidthIncludeUnlockActionText(
            "Title", "Subtitle", longBody, 10, {60, 40}, {}, true, 320, true);
    // The 40 is the attachment's height, and the unlock line's offset is added because the last
    // argument was true. At scale 2 the sum is that offset + 40 + 35 + 1, rounded to whole pixels.
    EXPECT_DOUBLE_EQ(withAttachment,
                     RoundToScale(KSLockScreenNotificationCell::unlockLineBaselineOffsetFromPreviousLine() +
                                      40 + 35 + pixels,
                                  scale));
    // With no text, attachment or dates, the height falls back to the minimum and never to zero.
    const double small = KSLockScreenBulletinCell::
        rowHeightForTitleSubtitleBodyMaxLinesAttachmentSizeSecondaryContentSizeDatesVisibleRowWidthIncludeUnlockActionText(
            std::nullopt, std::nullopt, std::nullopt, 0, {}, {}, false, 320, false);
    EXPECT_DOUBLE_EQ(small, KSLockScreenBulletinCell::kMinimumRowHeight);
    const double oneLine = KSLockScreenBulletinCell::
        rowHeightForTitleSubtitleBodyMaxLinesAttachmentSizeSecondaryContentSizeDatesVisibleRowWidthIncludeUnlockActionText(
            "Title", std::nullopt, "Body", 4, {}, {}, false, 320, false);
    // The 2000-character body would need far more than three lines at this width, so the limit of
    // 3 is what sets the height. "Body" above stays on one line although 4 are allowed.
    const double threeLines = KSLockScreenBulletinCell::
        rowHeightForTitleSubtitleBodyMaxLinesAttachmentSizeSecondaryContentSizeDatesVisibleRowWidthIncludeUnlockActionText(
            "Title", std::nullopt, longBody, 3, {}, {}, false, 320, false);
    EXPECT_GT(threeLines, oneLine) << "the body's line limit bounds its height";

    const double alertHeight =
        KSLockScreenSystemAlertCell::rowHeightForTitleBodyRowWidth("Low Battery", std::nullopt, 320);
    // A screen of scale 2 or more can show half a point, so 45.5 is kept there, while scale 1
    // gives a whole 45. The snoozed alarm row below expects the same heights.
    EXPECT_DOUBLE_EQ(alertHeight, scale >= 2 ? 45.5 : 45.0);
    EXPECT_GT(KSLockScreenSystemAlertCell::rowHeightForTitleBodyRowWidth("Low Battery", "20% remaining", 320),
              alertHeight);
    EXPECT_DOUBLE_EQ(KSLockScreenSnoozedAlarmCell::rowHeight(), scale >= 2 ? 45.5 : 45.0);
}

TEST(KSLockScreenNotificationCellTests, LabelsExistOnlyWhileTheyHaveText) {
    const auto cell =
        TKTableViewCell::make<KSLockScreenBulletinCell>(TKTableViewCellStyle::Default, "BulletinCell");
    cell->setPrimaryText("Ada");
    // Holding the first label keeps it alive after the cell drops it. Its superview can then be
    // checked, and the new label cannot reuse its address, which would spoil the comparison
    // further down.
    const auto first = cell->primaryLabel();
    ASSERT_TRUE(first);
    // Marks the old label, so that black text after "Grace" would reveal it had been reused.
    first->setTextColor(TKColor::blackColor());
    // An empty string counts as no text: the label leaves the cell and is not kept blank.
    cell->setPrimaryText("");
    EXPECT_FALSE(cell->primaryLabel());
    EXPECT_FALSE(first->superview());
    cell->setPrimaryText("Grace");
    ASSERT_TRUE(cell->primaryLabel());
    EXPECT_NE(cell->primaryLabel(), first);
    EXPECT_EQ(*cell->primaryLabel()->textColor(), *TKColor::whiteColor())
        << "a fresh label in the row's colour";
}

TEST(KSLockScreenNotificationCellTests, OnlyTheTopRowWithAnActionShowsTheUnlockLine) {
    const auto cell =
        TKTableViewCell::make<KSLockScreenBulletinCell>(TKTableViewCellStyle::Default, "BulletinCell");
    cell->setPrimaryText("Ada");
    auto context = std::make_shared<KSLockScreenActionContext>();
    context->setLockLabel("slide to reply");
    cell->setLockScreenActionContext(context);
    EXPECT_FALSE(cell->unlockTextLabel()) << "not the top row";
    // Swiping depends on the row having an action context, not on its being at the top, so it is
    // already enabled here.
    EXPECT_TRUE(cell->contentScrollView()->isScrollEnabled());
    EXPECT_EQ(cell->contentScrollView()->associatedCell(), cell);
    cell->setIsTopCell(true);
    ASSERT_TRUE(cell->unlockTextLabel());
    EXPECT_EQ(cell->unlockTextLabel()->text(), "slide to reply");
    cell->setIsTopCell(false);
    EXPECT_FALSE(cell->unlockTextLabel());
    // The row is made the top one again first, so that the label vanishing next is due to the lost
    // context.
    cell->setIsTopCell(true);
    cell->setLockScreenActionContext(nullptr);
    EXPECT_FALSE(cell->unlockTextLabel());
    EXPECT_FALSE(cell->contentScrollView()->isScrollEnabled());
    // The scroll view's link to its cell ends together with the context.
    EXPECT_FALSE(cell->contentScrollView()->associatedCell());

    const auto alertCell =
        TKTableViewCell::make<KSLockScreenSystemAlertCell>(TKTableViewCellStyle::Default, "SystemAlertCell");
    // Both conditions that bring up the line in a bulletin row are met here, so its absence comes
    // from the kind of row.
    alertCell->setIsTopCell(true);
    alertCell->setLockScreenActionContext(context);
    EXPECT_FALSE(alertCell->unlockTextLabel()) << "system alert rows never show it";
}

TEST(KSLockScreenNotificationCellTests, TheSwipePageRestsOnTheSecondPage) {
    const auto cell =
        TKTableViewCell::make<KSLockScreenBulletinCell>(TKTableViewCellStyle::Default, "BulletinCell");
    cell->setFrame(Rect::make(0, 0, 320, 80));
    cell->setContentScrollViewWidth(320);
    cell->resetScrollView();
    cell->layoutIfNeeded();
    // A page is wider than the row by the passcode scroll threshold. The content is two such
    // pages, and an offset of one page puts the second in view.
    const double page = 320 + KSLockScreenNotificationScrollView::scrollThresholdForPasscodeScroll();
    EXPECT_DOUBLE_EQ(cell->contentScrollView()->contentOffset().x, page);
    EXPECT_DOUBLE_EQ(cell->contentScrollView()->contentSize().width, 2 * page);
    // The two touches differ only in x: at 100 the hint plays, at 200 it does not.
    EXPECT_TRUE(cell->shouldAnimateHintForTouchInCell({100, 10}));
    EXPECT_FALSE(cell->shouldAnimateHintForTouchInCell({200, 10}));
}

TEST(KSLockScreenNotificationCellTests, RightToLeftTheRowMirrorsAndTheSwipePageRestsAtTheStart) {
    struct Case {
        const char* name;
        TKSemanticContentAttribute attribute;
        bool mirrored;
    };
    for (const Case& expected : {Case{"left to right", TKSemanticContentAttribute::ForceLeftToRight, false},
                                 Case{"right to left", TKSemanticContentAttribute::ForceRightToLeft, true}}) {
        SCOPED_TRACE(expected.name);
        const auto cell =
            TKTableViewCell::make<KSLockScreenBulletinCell>(TKTableViewCellStyle::Default, "BulletinCell");
        // Forcing the direction on the cell keeps the result independent of the language of the
        // device running the test.
        cell->setSemanticContentAttribute(expected.attribute);
        cell->setFrame(Rect::make(0, 0, 320, 80));
        cell->setIcon(TKImage::imageWithPixelSurfaceScaleOpaque(*TKPixelSurface::surfaceWithPixelSize(20, 20), 1, true));
        cell->setPrimaryText("Lunch at one");
        cell->setContentScrollViewWidth(320);
        cell->resetScrollView();
        cell->layoutIfNeeded();
        const double page = 320 + KSLockScreenNotificationScrollView::scrollThresholdForPasscodeScroll();
        // Mirrored, the pages lie in the opposite order, so the resting page is the one at offset
        // 0.
        EXPECT_DOUBLE_EQ(cell->contentScrollView()->contentOffset().x, expected.mirrored ? 0 : page);
        ASSERT_TRUE(cell->iconView());
        const double middle = cell->bounds().midX();
        // Comparing the outcome with the flag checks both directions in one line. The middle is
        // 160, so the icon must lie right of it when mirrored and must not otherwise.
        EXPECT_EQ(cell->iconView()->frame().midX() > middle, expected.mirrored) << "the icon leads the row";
        ASSERT_TRUE(cell->primaryLabel());
        // Mirrored, the title has to end at or before the icon's left edge; left to right it must
        // reach beyond that edge.
        EXPECT_EQ(cell->primaryLabel()->frame().maxX() <= cell->iconView()->frame().minX(), expected.mirrored)
            << "the title follows the icon";
    }
}

TEST(KSLockScreenSnoozedAlarmCellTests, TheCountdownTicksEverySecondUntilTheDateGoes) {
    const auto cell = TKTableViewCell::make<KSLockScreenSnoozedAlarmCell>(TKTableViewCellStyle::Default,
                                                                          "SnoozedAlarmCell");
    // 300 seconds from now makes the label start at 5:00.
    cell->setFireDate(Date::now().dateByAddingTimeInterval(300));
    // The test keeps the label so that it can still be examined once the cell has let it go.
    const auto label = cell->countdownLabel();
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->isCountingDown());
    const std::string atFive = label->text();
    EXPECT_NE(atFive.find("5:00"), std::string::npos) << atFive;

    const auto delegate = std::make_shared<RecordingDateLabelDelegate>();
    // Attached after the first text was set, so the count starts with the ticks: one second gives
    // one entry, "4:59", and two more seconds bring the total to 3.
    label->setDelegate(delegate);
    RunLoop::advance(1);
    ASSERT_EQ(delegate->texts.size(), 1u);
    EXPECT_NE(delegate->texts.front().find("4:59"), std::string::npos) << delegate->texts.front();
    RunLoop::advance(2);
    EXPECT_EQ(delegate->texts.size(), 3u);

    // Clearing the date removes the label and ends its countdown. The delegate is still attached,
    // so any further tick would push the count past 3.
    cell->setFireDate(std::nullopt);
    EXPECT_FALSE(cell->countdownLabel());
    EXPECT_FALSE(label->isCountingDown());
    RunLoop::advance(2);
    EXPECT_EQ(delegate->texts.size(), 3u) << "a label let go stops ticking";
}

TEST(KSTableViewCellActionButtonTests, TitlesWrapOnlyWithTwoWordsAndBackgroundsDoNotPileUp) {
    const auto button = KSTableViewCellActionButton::actionButtonWithStyle(2);
    button->setTitleForState("Reply", TKControlStateNormal);
    EXPECT_EQ(button->titleLabel()->numberOfLines(), 1);
    // The same button is retitled, so the line limit must follow the current title and not the
    // first one.
    button->setTitleForState("Mark as Read", TKControlStateNormal);
    EXPECT_EQ(button->titleLabel()->numberOfLines(), 2);
    EXPECT_DOUBLE_EQ(button->titleLabel()->minimumScaleFactor(), 0.6875);
    // The width is the fixed button width, whatever the title's length or the 200 on offer.
    EXPECT_DOUBLE_EQ(button->sizeThatFits({200, 80}).width, KSBulletinCellButtonWidth);

    button->setBackgroundColorWithBlendMode(TKColor::whiteColor(), TKBackdropOverlayPlusLighter);
    // A second colour must replace the first background view and not add another on top.
    button->setBackgroundColorWithBlendMode(TKColor::blackColor(), TKBackdropOverlayPlusLighter);
    long backgrounds = 0;
    for (const auto& subview : button->subviews())
        backgrounds += subview == button->backgroundView() ? 1 : 0;
    // The background has to be the rearmost subview, or it would cover the title.
    EXPECT_EQ(button->subviews().front(), button->backgroundView());
    EXPECT_EQ(backgrounds, 1);
    // The colour belongs to the background view, and the button itself stays clear so that the
    // blend is not painted over.
    EXPECT_EQ(*button->backgroundColor(), *TKColor::clearColor());
    // The background draws as a backdrop overlay with the blend mode given.
    EXPECT_EQ(button->backgroundView()->layer()->compositingFilter(), TKCompositingFilterPlusLighter);
    button->setBackgroundColorWithBlendMode(TKColor::blackColor(), TKBackdropOverlayNone);
    EXPECT_TRUE(button->backgroundView()->layer()->compositingFilter().empty());
}

TEST(KSNotificationRowActionFactoryTests, ABulletinGetsThreeActionsAndADismissButton) {
    auto withActions = bulletin("actions");
    for (const char* title : {"Reply", "Archive", "Flag", "Later"})
        withActions->supplementaryActions.push_back(actionWithTitle(title));
    // The handler captures this vector by reference, so it has to outlive the actions that call
    // it.
    std::vector<std::string> chosen;
    const auto factory = KSNotificationRowActionFactory::lockScreenRowActionFactory();
    const auto actions = factory->rowActionsForBulletinIsFirstIsLastHandler(
        withActions, true, false,
        [&](const TDBulletinAction& action, const TKIndexPath&) { chosen.push_back(action.identifier); });
    // Four actions are offered but three are used, so "Later" gets no button and the fourth place
    // goes to dismiss.
    ASSERT_EQ(actions.size(), 4u);
    const auto primary = std::dynamic_pointer_cast<KSTableViewCellActionButton>(actions[0]->button());
    const auto secondary = std::dynamic_pointer_cast<KSTableViewCellActionButton>(actions[1]->button());
    ASSERT_TRUE(primary && secondary);
    EXPECT_EQ(primary->titleForState(TKControlStateNormal), "Reply");
    EXPECT_FALSE(primary->backgroundView()) << "primary: a plain blue background";
    EXPECT_GT(primary->backgroundColor()->blue(), 0.9);
    ASSERT_TRUE(secondary->backgroundView()) << "secondary: the separator colour, blended";
    const auto dismiss = std::dynamic_pointer_cast<KSTableViewCellDismissActionButton>(actions[3]->button());
    ASSERT_TRUE(dismiss);
    EXPECT_TRUE(dismiss->drawsTopSeparator()) << "the first row on the lock screen";
    EXPECT_TRUE(dismiss->drawsBottomSeparator());
    EXPECT_DOUBLE_EQ(dismiss->sizeThatFits({0, 70}).width, KSBulletinCellButtonWidth);

    actions[1]->performForIndexPath({0, 0});
    // Dismiss reports through the same handler as the bulletin's own actions, which is why two
    // entries are expected.
    actions[3]->performForIndexPath({0, 0});
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0], "Archive");
}

TEST(KSNotificationRowActionFactoryTests, TheNotificationCentreNarrowsALonelyDismissButton) {
    const auto factory = KSNotificationRowActionFactory::notificationCenterRowActionFactory();
    // This bulletin has no supplementary actions, so dismiss stands alone and takes the narrow
    // width. The handler may be null because no action is performed.
    const auto lonely =
        factory->rowActionsForBulletinIsFirstIsLastHandler(bulletin("plain"), true, true, nullptr);
    ASSERT_EQ(lonely.size(), 1u);
    const auto dismiss = std::dynamic_pointer_cast<KSTableViewCellDismissActionButton>(lonely[0]->button());
    ASSERT_TRUE(dismiss);
    EXPECT_DOUBLE_EQ(dismiss->sizeThatFits({0, 70}).width, KSTableViewCellDismissActionButton::kNarrowWidth);
    // Being the first row adds no top separator here, unlike on the lock screen.
    EXPECT_FALSE(dismiss->drawsTopSeparator());
    EXPECT_FALSE(dismiss->drawsBottomSeparator()) << "the last row";
    // Without a bulletin or a request there is nothing to act on, so the list is empty and lacks
    // even the dismiss button.
    EXPECT_TRUE(factory->rowActionsForBulletinIsFirstIsLastHandler(nullptr, true, true, nullptr).empty());
    EXPECT_TRUE(
        factory
            ->rowActionsForSnoozedAlarmNotificationRequestIsFirstIsLastHandler(nullptr, true, true, nullptr)
            .empty());
}

TEST(KSLockScreenNotificationBannerItemTests, OnlyBulletinsAndSystemAlertsBecomeBanners) {
    const auto factory = KSShellServices::current().lock().lockScreenNotificationBannerItemFactory();
    auto alarm = bulletin("alarm");
    alarm->wantsFullscreenPresentation = true;
    // Both bulletins have the interrupt time 0, so the order of adding decides: with the alarm
    // last the item is refused, with the plain one last it is accepted.
    const auto earlierPlain = itemWith({bulletin("plain"), alarm});
    EXPECT_FALSE(factory->supportsAwayListItem(earlierPlain)) << "the latest bulletin wants the full screen";
    EXPECT_TRUE(factory->supportsAwayListItem(itemWith({alarm, bulletin("plain")})));
    EXPECT_FALSE(factory->supportsAwayListItem(std::make_shared<KSSnoozedAlarmListItem>()));
    EXPECT_TRUE(factory->supportsAwayListItem(std::make_shared<KSAwaySystemAlertItem>(nullptr)));
    // No list item gives a null banner, so a caller has to check the result.
    EXPECT_FALSE(factory->bannerItemWithAwayListItemUnlockActionHandlerDelegate(nullptr, nullptr, nullptr));
}

TEST(KSLockScreenNotificationBannerItemTests, TappingABannerTellsItsDelegateAndHandsOverItsAction) {
    int opened = 0;
    auto withAction = bulletin("a");
    TDBulletinAction open;
    open.identifier = "open";
    // Runs for origin 4 alone. The && stops before the increment for any other value, so opened
    // reaches 1 only if the action was run with the lock screen's origin.
    open.handler = [&opened](std::int64_t origin) { return origin == 4 && ++opened > 0; };
    withAction->defaultAction = open;
    const auto item = itemWith({withAction});
    // Differs from the bulletin's own date of 0, so the banner's sort date of 42 can come only
    // from the item's timestamp.
    item->setTimestamp(Date::withTimeIntervalSinceReferenceDate(42));
    const auto recorder = std::make_shared<RecordingActionHandler>();
    const auto banner = KSShellServices::current()
                            .lock().lockScreenNotificationBannerItemFactory()
                            ->bannerItemWithAwayListItemUnlockActionHandlerDelegate(item, recorder, recorder);
    ASSERT_TRUE(std::dynamic_pointer_cast<KSLockScreenNotificationBulletinBannerItem>(banner));
    EXPECT_EQ(banner->title(), "Ada");
    EXPECT_EQ(banner->message(), "Message a");
    EXPECT_EQ(banner->sortDate(), Date::withTimeIntervalSinceReferenceDate(42));
    EXPECT_TRUE(banner->canShowWhileLocked());
    // action() returns a callable, and the second pair of brackets runs it, here with null
    // arguments.
    banner->action()(nullptr, nullptr);
    EXPECT_EQ(recorder->taps, 1);
    ASSERT_EQ(recorder->contexts.size(), 1u);
    ASSERT_TRUE(recorder->contexts.front());
    // The banner passes the action on inside a context, and the test runs it in the place of a
    // real unlock handler.
    recorder->contexts.front()->action()();
    EXPECT_EQ(opened, 1) << "the active bulletin's action, from the lock screen";

    // The base kind has no action of its own, and still tells both.
    const auto plain = std::make_shared<KSLockScreenNotificationBannerItem>(item);
    // This constructor takes the item alone, so the handler and the delegate are set separately.
    plain->setUnlockActionHandler(recorder);
    plain->setDelegate(recorder);
    plain->action()(nullptr, nullptr);
    // The recorder is shared with the first banner, so its counts carry on from 1.
    EXPECT_EQ(recorder->taps, 2);
    ASSERT_EQ(recorder->contexts.size(), 2u);
    // The handler is called even without an action, with a null context, so implementations must
    // be ready for one.
    EXPECT_FALSE(recorder->contexts.back());
}
