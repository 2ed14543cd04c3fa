/*
 * Checks two list controllers by giving their views a fixed size and reading back the plates they
 * show, sorted by position. Changes common to both lists come from one table, which states the
 * titles in sight afterwards and which plates need drawing again. The clearing tests put the full
 * list in a window and send it injected touches; its delegate removes what is cleared, so the
 * effect can be read from the list itself. After a touch the run loop is advanced before anything
 * is checked.
 */
#include "usernotifications/NCNotificationListViewController.h"
#include "usernotifications/NCNotificationPlateView.h"
#include "usernotifications/NCNotificationPriorityListViewController.h"

#include "dispatch/RunLoop.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

NCNotificationRequestRef request(const std::string& identifier, const std::string& title = "",
                                 const std::string& section = "com.example.mail") {
    NCMutableNotificationRequest fields;
    fields.notificationIdentifier = identifier;
    fields.sectionIdentifier = section;
    // Without a title the identifier serves as one, so a plate can be recognized by its text:
    // request("c") shows "c", request("c", "c again") shows "c again".
    fields.content.title = title.empty() ? identifier : title;
    fields.content.message = "message";
    return NCNotificationRequest::withMutableRequest(std::move(fields));
}

// The plates a list shows, top to bottom, by their titles, and which of them
// must draw again (their title changed since the list was last drawn).
struct Shown {
    std::vector<std::string> titles;
    std::vector<std::string> redrawn;
};

Shown shownPlates(const std::vector<std::shared_ptr<NCNotificationPlateView>>& plates) {
    // Sorts a copy by the upper edge, since the order in which plates are handed over need not be
    // their order on the screen.
    auto ordered = plates;
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a->frame().minY() < b->frame().minY(); });
    Shown shown;
    for (const auto& plate : ordered) {
        shown.titles.push_back(plate->titleLabel()->text());
        // Tells something only after draw(): a label never drawn still needs display, and every
        // plate would be listed as redrawn.
        if (plate->titleLabel()->needsDisplay()) shown.redrawn.push_back(plate->titleLabel()->text());
    }
    return shown;
}

// The rendered surface is dropped. The call matters for its side effect: labels drawn here no
// longer need display, so those touched by a later change stand out.
void draw(const std::shared_ptr<TKView>& view) { TKRenderer::surfaceWithLayerScale(view->layer(), 1); }

// One change of a list of a, b, c, d (d newest) and what it shows then.
struct Change {
    std::string name;
    // The operations are passed in as functions, so one table serves both controllers, whatever
    // their types.
    std::function<void(const std::function<void(const NCNotificationRequestRef&)>& insert,
                       const std::function<void(const NCNotificationRequestRef&)>& modify,
                       const std::function<void(const NCNotificationRequestRef&)>& remove)>
        apply;
    // Holds only the rows in sight, three in either fixture, not the whole content of the list.
    std::vector<std::string> titles;
    std::vector<std::string> redrawn;
};

// Each change draws the one plate it concerns, if any; the others keep their
// drawing and only move.
const std::vector<Change>& changes() {
    // Every entry starts with d, c, b in sight and a below them. Inserting e pushes b out;
    // removing c lets a in, which is the one plate to draw; updating c leaves it in its place.
    // Reposting b moves a plate already drawn with the same title, so nothing is drawn again.
    static const std::vector<Change> table{
        {"insert", [](auto insert, auto, auto) { insert(request("e")); }, {"e", "d", "c"}, {"e"}},
        {"remove", [](auto, auto, auto remove) { remove(request("c")); }, {"d", "b", "a"}, {"a"}},
        {"update", [](auto, auto modify, auto) { modify(request("c", "c again")); }, {"d", "c again", "b"},
         {"c again"}},
        {"repost moves to the top", [](auto insert, auto, auto) { insert(request("b")); }, {"b", "d", "c"}, {}},
    };
    return table;
}

class NCNotificationPriorityListTests : public testing::Test {
protected:
    void SetUp() override {
        // Rows start at 0, 80 and 160, so the third is cut off at 200 and the fourth, at 240, is
        // out of sight. Another height changes the number of cells the tests expect.
        list->view()->setFrame(Rect::make(0, 0, 375, 200));
        list->view()->layoutIfNeeded();
    }
    std::vector<std::shared_ptr<NCNotificationPlateView>> plates() const {
        std::vector<std::shared_ptr<NCNotificationPlateView>> shown;
        for (const auto& request : list->requests()) {
            // A request whose row is out of sight has no cell and yields null, so only the rows in
            // sight are collected.
            if (const auto cell = list->cellViewControllerForNotificationRequest(request)) {
                shown.push_back(std::dynamic_pointer_cast<NCNotificationPlateView>(cell->view()));
            }
        }
        return shown;
    }

    std::shared_ptr<NCNotificationPriorityListViewController> list =
        std::make_shared<NCNotificationPriorityListViewController>();
};

class NCNotificationListTests : public testing::Test {
protected:
    void SetUp() override {
        // Rows start at 44, 128 and 212; the third runs to 288 and is partly in sight, while the
        // fourth would start at 296.
        list->view()->setFrame(Rect::make(0, 0, 375, 250));
        list->view()->layoutIfNeeded();
    }
    std::vector<std::shared_ptr<NCNotificationPlateView>> plates() const {
        std::vector<std::shared_ptr<NCNotificationPlateView>> shown;
        for (const auto& view : list->collectionView()->subviews()) {
            // The header's labels are subviews too, and the cast filters them out. A plate left
            // behind after its row went out of sight would be counted here and upset the expected
            // titles.
            if (auto plate = std::dynamic_pointer_cast<NCNotificationPlateView>(view)) shown.push_back(plate);
        }
        return shown;
    }

    std::shared_ptr<NCNotificationListViewController> list = std::make_shared<NCNotificationListViewController>();
};

// Clears as the dispatcher does: what the user clears leaves the list.
class ClearingDestination final : public NCNotificationListViewControllerDestinationDelegate {
public:
    void notificationListViewControllerRequestPermissionToExecuteAction(NCNotificationListViewController&,
                                                                        const NCNotificationActionRef&,
                                                                        const NCNotificationRequestRef&, const Value&,
                                                                        const std::function<void(bool)>&) override {}
    // Records the request only; the completion handler is not called. Tests read `tapped` to see
    // whether a touch opened a row.
    void notificationListViewControllerRequestsExecuteAction(NCNotificationListViewController&,
                                                             const NCNotificationActionRef&,
                                                             const NCNotificationRequestRef& request, const Value&,
                                                             const std::function<void(bool)>&) override {
        tapped.push_back(request->notificationIdentifier());
    }
    void notificationListViewControllerRequestsClearingNotificationRequests(
        NCNotificationListViewController& list, const std::vector<NCNotificationRequestRef>& requests) override {
        for (const auto& cleared : requests) {
            // `this->` is needed because the loop variable hides the member of the same name.
            this->cleared.push_back(cleared->notificationIdentifier());
            list.removeNotificationRequest(cleared);
        }
    }
    void notificationListViewControllerRequestsClearingNotificationRequestsInSections(
        NCNotificationListViewController& list, const std::set<std::string>& sections) override {
        clearedSections = sections;
        // Walks a copy, because each removal changes the list's own requests during the loop.
        for (const auto& listed : std::vector<NCNotificationRequestRef>(list.notificationRequests())) {
            if (sections.contains(listed->sectionIdentifier())) list.removeNotificationRequest(listed);
        }
    }
    bool notificationListViewControllerShowSupplementaryActionsForNotificationRequest(
        NCNotificationListViewController&, const NCNotificationRequestRef&) override {
        return true;
    }
    std::optional<NCNotificationContent> notificationListViewControllerStaticContentForNotificationRequest(
        NCNotificationListViewController&, const NCNotificationRequestRef&) override {
        return std::nullopt;
    }

    std::vector<std::string> tapped;
    std::vector<std::string> cleared;
    std::set<std::string> clearedSections;
};

// A list of a, b, c (c on top) in a window, with the finger on the screen:
// the header of 36 points, then rows of 76 every 84 points from y = 44.
class NCNotificationListClearTests : public testing::Test {
protected:
    void SetUp() override {
        window->makeKeyAndVisible();
        list->setDestinationDelegate(destination);
        list->view()->setFrame(Rect::make(0, 0, 375, 400));
        window->addSubview(list->view());
        // "a" alone belongs to another section, so a test can hide or clear one section and see
        // the other unaffected. Each insertion goes on top, which makes c row 0, b row 1 and a row
        // 2.
        list->insertNotificationRequest(request("a", "", "com.example.notes"));
        list->insertNotificationRequest(request("b"));
        list->insertNotificationRequest(request("c"));
        // Comes last so that rows and labels have their frames before a test aims a touch at them.
        list->view()->layoutIfNeeded();
    }
    static TKEventInjector& injector() { return *TKEventInjector::sharedInstance(); }
    // 44 is the top of the first row, 84 the step from row to row and 38 half a row's height: row
    // 0 gives 82, row 2 gives 250. Holds only while the list is not scrolled.
    static double middleOfRow(int row) { return 44 + 84 * row + 38; }
    // A finger pulls the row leftwards by `distance` over 0.3 s and lifts.
    void pullRow(int row, double distance) {
        // A failed ASSERT leaves only this helper, not the calling test, which goes on to its own
        // checks.
        ASSERT_TRUE(injector().swipe({300, middleOfRow(row)}, {300 - distance, middleOfRow(row)}, 0.3, 10));
        // Lets what the touch set off run its course, so the tests see the settled state and not a
        // row halfway.
        RunLoop::advance(1);
    }
    void tap(const Point& point) {
        injector().tap(point);
        RunLoop::advance(1);
    }
    std::vector<std::string> titles() const {
        std::vector<std::shared_ptr<NCNotificationPlateView>> plates;
        for (const auto& view : list->collectionView()->subviews()) {
            if (auto plate = std::dynamic_pointer_cast<NCNotificationPlateView>(view)) plates.push_back(plate);
        }
        return shownPlates(plates).titles;
    }
    // The shown labels of the list's own (not those of its plates), by their texts.
    std::vector<std::string> shownTexts() const {
        // The texts come in the order of the subviews, not sorted by position, and the expected
        // lists follow that order. Hidden labels are skipped, so a label counts as gone whether it
        // was hidden or removed.
        std::vector<std::string> texts;
        for (const auto& view : list->collectionView()->subviews()) {
            const auto label = std::dynamic_pointer_cast<TKLabel>(view);
            if (label && !label->isHidden()) texts.push_back(label->text());
        }
        return texts;
    }
    std::shared_ptr<TKLabel> shownLabel(const std::string& text) const {
        for (const auto& view : list->collectionView()->subviews()) {
            const auto label = std::dynamic_pointer_cast<TKLabel>(view);
            if (label && !label->isHidden() && label->text() == text) return label;
        }
        return nullptr;
    }
    Point middleOf(const std::string& text) const {
        const auto label = shownLabel(text);
        // If no such label is shown, the point lies outside the list, so a tap there misses and
        // the test fails at its expectations instead of on a null pointer. The label's frame
        // serves directly as the point to touch, which works because the list sits at the window's
        // origin and is not scrolled.
        return label ? Point{label->frame().midX(), label->frame().midY()} : Point{-1, -1};
    }

    std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>();
    std::shared_ptr<NCNotificationListViewController> list = std::make_shared<NCNotificationListViewController>();
    std::shared_ptr<ClearingDestination> destination = std::make_shared<ClearingDestination>();
};

} // namespace

// 200 points hold three cells of 72 and their spacing of 8.
TEST_F(NCNotificationPriorityListTests, OnlyTheRowsInSightHaveCellsWhichTheScrollTakesUp) {
    for (int index = 0; index < 50; ++index) list->insertNotificationRequest(request(std::to_string(index)));
    EXPECT_EQ(shownPlates(plates()).titles, (std::vector<std::string>{"49", "48", "47"}));
    // plates() asks by request and would not notice a leftover cell, so the subviews are counted
    // as well.
    EXPECT_EQ(list->collectionView()->subviews().size(), 3u);
    // 50 cells of 72 and 49 gaps of 8 make 3992; no gap follows the last cell.
    EXPECT_EQ(list->collectionView()->contentSize().height, 50 * 80 - 8);

    // Holding the cells here keeps them alive, so an equal pointer after the scroll means the very
    // same cell and not a new one at a freed address.
    std::set<std::shared_ptr<NCNotificationViewController>> cells;
    for (const char* name : {"49", "48", "47"}) cells.insert(list->cellViewControllerForNotificationRequest(request(name)));
    // 800 points are ten rows of 80, so the top row goes from 49 to 39.
    list->collectionView()->setContentOffset({0, 800});
    list->view()->layoutIfNeeded();
    EXPECT_EQ(shownPlates(plates()).titles, (std::vector<std::string>{"39", "38", "37"}));
    EXPECT_EQ(list->collectionView()->subviews().size(), 3u);
    EXPECT_EQ(list->cellViewControllerForNotificationRequest(request("49")), nullptr);
    for (const char* name : {"39", "38", "37"}) {
        EXPECT_TRUE(cells.contains(list->cellViewControllerForNotificationRequest(request(name))))
            << name << ": the cells gone out of sight are taken up again";
    }
}

TEST_F(NCNotificationPriorityListTests, AChangeDrawsOnlyTheCellItConcerns) {
    for (const Change& change : changes()) {
        // Starts each entry from an empty list, so the changes do not build on one another.
        list->clearAll();
        for (const char* name : {"a", "b", "c", "d"}) list->insertNotificationRequest(request(name));
        // Must come after the insertions and before the change; what needs display afterwards is
        // then due to the change alone.
        draw(list->view());
        change.apply([this](const auto& r) { list->insertNotificationRequest(r); },
                     [this](const auto& r) { list->modifyNotificationRequest(r); },
                     [this](const auto& r) { list->removeNotificationRequest(r); });
        // No layout is requested after the change, so the list has to place its plates as part of
        // the change itself.
        const Shown shown = shownPlates(plates());
        EXPECT_EQ(shown.titles, change.titles) << change.name;
        EXPECT_EQ(shown.redrawn, change.redrawn) << change.name;
    }
}

// 250 points hold the header of 36, the margin of 8 and three rows of 76 and their spacing of 8.
TEST_F(NCNotificationListTests, OnlyTheRowsInSightHavePlatesWhichTheScrollTakesUp) {
    for (int index = 0; index < 50; ++index) list->insertNotificationRequest(request(std::to_string(index)));
    EXPECT_EQ(shownPlates(plates()).titles, (std::vector<std::string>{"49", "48", "47"}));
    // Counts every request whose section is shown, in sight or scrolled away, unlike the plates.
    EXPECT_EQ(list->visibleNotificationRequests().size(), 50u);
    // The oldest request has no plate at this point, yet its content must still be available.
    EXPECT_EQ(list->displayedContentForNotificationRequest(request("0")).title, "0");
    EXPECT_EQ(list->collectionView()->contentSize().height, 44 + 50 * 84);

    // Row 10 starts at 44 + 840 = 884, and this offset of 876 is exactly where row 9 ends, so 38
    // to 36 below it would need more height: the view reaches to 1126, just into row 12.
    list->collectionView()->setContentOffset({0, 36 + 840});
    list->view()->layoutIfNeeded();
    EXPECT_EQ(shownPlates(plates()).titles, (std::vector<std::string>{"39", "38", "37"}));
}

TEST_F(NCNotificationListTests, AChangeDrawsOnlyThePlateItConcerns) {
    for (const Change& change : changes()) {
        for (const auto& listed : std::vector<NCNotificationRequestRef>(list->notificationRequests())) {
            list->removeNotificationRequest(listed);
        }
        for (const char* name : {"a", "b", "c", "d"}) list->insertNotificationRequest(request(name));
        draw(list->view());
        change.apply([this](const auto& r) { list->insertNotificationRequest(r); },
                     [this](const auto& r) { list->modifyNotificationRequest(r); },
                     [this](const auto& r) { list->removeNotificationRequest(r); });
        const Shown shown = shownPlates(plates());
        EXPECT_EQ(shown.titles, change.titles) << change.name;
        EXPECT_EQ(shown.redrawn, change.redrawn) << change.name;
    }
}

TEST_F(NCNotificationListClearTests, ARowPulledLeftOpensOnClearWhichClearsItAlone) {
    // 20 points are too few to open the row, the 150 further down are enough; the same row is
    // used, so a short pull must leave nothing behind.
    pullRow(0, 20);
    EXPECT_EQ(list->swipedOpenRequest(), nullptr) << "a short pull springs back";
    EXPECT_EQ(shownLabel("Clear"), nullptr);

    pullRow(0, 150);
    ASSERT_NE(list->swipedOpenRequest(), nullptr);
    EXPECT_EQ(list->swipedOpenRequest()->notificationIdentifier(), "c");
    const auto action = shownLabel("Clear");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->frame().width(), NCNotificationListViewController::kClearActionWidth);
    EXPECT_EQ(action->frame().maxX(), 375 - 8) << "at the row's trailing end";
    EXPECT_TRUE(destination->tapped.empty()) << "the pull is no tap";

    // A tap beside the action closes the row and clears nothing.
    tap({100, middleOfRow(0)});
    EXPECT_EQ(list->swipedOpenRequest(), nullptr);
    EXPECT_TRUE(destination->cleared.empty());
    EXPECT_TRUE(destination->tapped.empty());

    // Opens the middle row, so that clearing the top one by mistake would show: only b may go,
    // with c and a staying in order.
    pullRow(1, 150);
    tap(middleOf("Clear"));
    EXPECT_EQ(destination->cleared, std::vector<std::string>{"b"});
    EXPECT_EQ(titles(), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(list->swipedOpenRequest(), nullptr);
    EXPECT_EQ(shownLabel("Clear"), nullptr);
}

TEST_F(NCNotificationListClearTests, TheHeadersButtonAsksOnceThenClearsEveryShownSection) {
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"Notifications", "x"}));
    tap(middleOf("x"));
    EXPECT_TRUE(destination->clearedSections.empty()) << "the first tap only asks";
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"Notifications", "Clear"}));
    // Lands on a row on purpose: while the button is asking, the tap only cancels and must not
    // reach the row's request.
    tap({100, middleOfRow(2)});
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"Notifications", "x"})) << "a tap elsewhere takes it back";
    EXPECT_TRUE(destination->tapped.empty()) << "and opens nothing";

    // Hides the section of "a". The button then clears the sections with shown rows only, so "a"
    // remains in the list although no row shows it, hence the count of 1 at the end.
    list->hideRequestsForNotificationSectionIdentifier("com.example.notes", "");
    tap(middleOf("x"));
    tap(middleOf("Clear"));
    EXPECT_EQ(destination->clearedSections, std::set<std::string>{"com.example.mail"}) << "a hidden section stays";
    EXPECT_TRUE(titles().empty());
    EXPECT_EQ(list->notificationRequests().size(), 1u);
}

TEST_F(NCNotificationListClearTests, HoldingTheHeadersButtonClearsAtOnce) {
    const auto finger = injector().touchDown(middleOf("x"));
    ASSERT_TRUE(finger);
    // The finger stays down while time passes, which makes this a hold and not a tap; no "Clear"
    // has to be confirmed.
    RunLoop::advance(1);
    // The injector is shared by the tests, so a finger put down has to be lifted again.
    injector().touchUp(*finger);
    RunLoop::advance(1);
    EXPECT_EQ(destination->clearedSections, (std::set<std::string>{"com.example.mail", "com.example.notes"}));
    EXPECT_TRUE(list->notificationRequests().empty());
}

TEST_F(NCNotificationListClearTests, WithNoRowTheListSaysSoAndHasNoHeader) {
    const auto empty = std::vector<std::string>{"No Notifications"};
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"Notifications", "x"}));
    for (const auto& listed : std::vector<NCNotificationRequestRef>(list->notificationRequests())) {
        list->removeNotificationRequest(listed);
    }
    EXPECT_EQ(shownTexts(), empty);
    list->insertNotificationRequest(request("d", "", "com.example.notes"));
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"Notifications", "x"}));
    // The request itself stays in the list; what decides between the header and the empty text is
    // whether a row is shown.
    list->hideRequestsForNotificationSectionIdentifier("com.example.notes", "");
    EXPECT_EQ(shownTexts(), empty) << "a hidden section's requests show no row";
}
