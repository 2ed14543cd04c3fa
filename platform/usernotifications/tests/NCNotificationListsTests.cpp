#include "usernotifications/NCNotificationListViewController.h"
#include "usernotifications/NCNotificationPlateView.h"
#include "usernotifications/NCNotificationPriorityListViewController.h"

#include "toolkit/TKLabel.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKScrollView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

NCNotificationRequestRef request(const std::string& identifier, const std::string& title = "") {
    NCMutableNotificationRequest fields;
    fields.notificationIdentifier = identifier;
    fields.sectionIdentifier = "com.example.mail";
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
    auto ordered = plates;
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a->frame().minY() < b->frame().minY(); });
    Shown shown;
    for (const auto& plate : ordered) {
        shown.titles.push_back(plate->titleLabel()->text());
        if (plate->titleLabel()->needsDisplay()) shown.redrawn.push_back(plate->titleLabel()->text());
    }
    return shown;
}

void draw(const std::shared_ptr<TKView>& view) { TKRenderer::surfaceWithLayerScale(view->layer(), 1); }

// One change of a list of a, b, c, d (d newest) and what it shows then.
struct Change {
    std::string name;
    std::function<void(const std::function<void(const NCNotificationRequestRef&)>& insert,
                       const std::function<void(const NCNotificationRequestRef&)>& modify,
                       const std::function<void(const NCNotificationRequestRef&)>& remove)>
        apply;
    std::vector<std::string> titles;
    std::vector<std::string> redrawn;
};

// Each change draws the one plate it concerns, if any; the others keep their
// drawing and only move.
const std::vector<Change>& changes() {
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
        list->view()->setFrame(Rect::make(0, 0, 375, 200));
        list->view()->layoutIfNeeded();
    }
    std::vector<std::shared_ptr<NCNotificationPlateView>> plates() const {
        std::vector<std::shared_ptr<NCNotificationPlateView>> shown;
        for (const auto& request : list->requests()) {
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
        list->view()->setFrame(Rect::make(0, 0, 375, 250));
        list->view()->layoutIfNeeded();
    }
    std::vector<std::shared_ptr<NCNotificationPlateView>> plates() const {
        std::vector<std::shared_ptr<NCNotificationPlateView>> shown;
        for (const auto& view : list->collectionView()->subviews()) {
            if (auto plate = std::dynamic_pointer_cast<NCNotificationPlateView>(view)) shown.push_back(plate);
        }
        return shown;
    }

    std::shared_ptr<NCNotificationListViewController> list = std::make_shared<NCNotificationListViewController>();
};

} // namespace

// 200 points hold three cells of 72 and their spacing of 8.
TEST_F(NCNotificationPriorityListTests, OnlyTheRowsInSightHaveCellsWhichTheScrollTakesUp) {
    for (int index = 0; index < 50; ++index) list->insertNotificationRequest(request(std::to_string(index)));
    EXPECT_EQ(shownPlates(plates()).titles, (std::vector<std::string>{"49", "48", "47"}));
    EXPECT_EQ(list->collectionView()->subviews().size(), 3u);
    EXPECT_EQ(list->collectionView()->contentSize().height, 50 * 80 - 8);

    std::set<std::shared_ptr<NCNotificationViewController>> cells;
    for (const char* name : {"49", "48", "47"}) cells.insert(list->cellViewControllerForNotificationRequest(request(name)));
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
        list->clearAll();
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

// 250 points hold the margin of 8 and three rows of 76 and their spacing of 8.
TEST_F(NCNotificationListTests, OnlyTheRowsInSightHavePlatesWhichTheScrollTakesUp) {
    for (int index = 0; index < 50; ++index) list->insertNotificationRequest(request(std::to_string(index)));
    EXPECT_EQ(shownPlates(plates()).titles, (std::vector<std::string>{"49", "48", "47"}));
    EXPECT_EQ(list->visibleNotificationRequests().size(), 50u);
    EXPECT_EQ(list->displayedContentForNotificationRequest(request("0")).title, "0");
    EXPECT_EQ(list->collectionView()->contentSize().height, 8 + 50 * 84);

    list->collectionView()->setContentOffset({0, 840});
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
