/*
 * Checks the matching of titles on its own, then drives the search page through a text field in a
 * visible window. The fixture supplies fixed items and a delegate that logs its calls. A test
 * types, deletes or fires a control's action, then compares the log, the results and the rows in
 * the list. Layout is forced where a test needs frames.
 */
#include "searchui/QSUISearchItem.h"
#include "searchui/QSUISearchViewController.h"
#include "searchui/QSUISearchViewControllerDelegate.h"

#include "toolkit/TKControl.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKTextField.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps the order of the items, so a comparison of titles checks the ranking as well as the
// matches.
std::vector<std::string> titlesOf(const std::vector<QSUISearchItem>& items) {
    std::vector<std::string> titles;
    for (const auto& item : items) titles.push_back(item.title);
    return titles;
}

std::vector<QSUISearchItem> sampleItems() {
    return {{"Weather", "search://weather", nullptr},
            {"Clock", "search://clock", nullptr},
            {"App Wareloft", "search://wareloft", nullptr},
            {"Wallet", "search://wallet", nullptr},
            {"Web Notes", "search://notes", nullptr}};
}

// The "w" case fixes the order: titles that begin with the query come first, then App Wareloft,
// matched by its second word, although it stands before Wallet in the sample. "eather" begins no
// word, "weatherman" is longer than the title it starts like, and blank queries find nothing.
TEST(QSUISearchItemsMatchingQueryTests, FindsTitlesOrTheirWordsByPrefixIgnoringCase) {
    const struct {
        const char* query;
        std::vector<std::string> found;
    } cases[] = {
        {"wea", {"Weather"}},
        {"WEA", {"Weather"}},
        {"  clo ", {"Clock"}},
        {"w", {"Wallet", "Weather", "Web Notes", "App Wareloft"}},
        {"ware", {"App Wareloft"}},
        {"notes", {"Web Notes"}},
        {"eather", {}},
        {"weatherman", {}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& c : cases) {
        // The query is streamed in quotes so that a failure names its case, blank ones included.
        EXPECT_EQ(titlesOf(QSUISearchItemsMatchingQuery(sampleItems(), c.query)), c.found) << '"' << c.query << '"';
    }
}

class Items final : public QSUISearchViewControllerDataSource {
public:
    std::vector<QSUISearchItem> searchableItems() override { return sampleItems(); }
};

// Both calls share one log, so their order can be compared too.
class Recorder final : public QSUISearchViewControllerDelegate {
public:
    void searchFieldDidFocus() override { log.push_back("focus"); }
    void searchViewDidSelectResultWithURL(const std::string& url) override { log.push_back("open " + url); }
    std::vector<std::string> log;
};

// A search page in a shown window, typed into through its field.
class QSUISearchViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        window->makeKeyAndVisible();
        field->setFrame(Rect::make(8, 20, 300, 36));
        field->setClearButtonMode(TKTextFieldViewMode::WhileEditing);
        // The field goes into the window, not into the page, which only borrows it.
        window->addSubview(field);
        search->setDataSource(items);
        search->setDelegate(recorder);
        search->setSearchField(field);
        // The first call to view() loads the page, here with an empty query and so without rows.
        search->view()->setFrame(Rect::make(0, 64, 320, 400));
        window->addSubview(search->view());
        window->layoutIfNeeded();
    }

    std::vector<std::shared_ptr<TKControl>> rows() const {
        std::vector<std::shared_ptr<TKControl>> found;
        for (const auto& view : search->_resultsView()->subviews()) {
            // The heading label sits in the same list; the cast leaves it out.
            if (auto row = std::dynamic_pointer_cast<TKControl>(view)) found.push_back(std::move(row));
        }
        return found;
    }

    // Looks at the page's direct subviews only, so the heading, one level down in the list, is not
    // mistaken for this label.
    std::shared_ptr<TKLabel> noResultsLabel() const {
        for (const auto& view : search->view()->subviews()) {
            if (auto label = std::dynamic_pointer_cast<TKLabel>(view)) return label;
        }
        return nullptr;
    }

    // The page holds the field, items and recorder weakly; the fixture has to own them for the
    // length of a test.
    std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>(Rect::make(0, 0, 320, 480));
    std::shared_ptr<TKTextField> field = std::make_shared<TKTextField>();
    std::shared_ptr<Items> items = std::make_shared<Items>();
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<QSUISearchViewController> search = std::make_shared<QSUISearchViewController>();
};

TEST_F(QSUISearchViewControllerTest, TypingFindsTheItemsAndATapOnARowOpensIt) {
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(recorder->log, std::vector<std::string>{"focus"});
    field->insertText("wea");
    EXPECT_EQ(field->text(), "wea");
    EXPECT_EQ(search->query(), "wea");
    EXPECT_EQ(titlesOf(search->results()), std::vector<std::string>{"Weather"});
    // Rows are made with empty frames, so the height below is above zero only after a layout.
    window->layoutIfNeeded();
    const auto shown = rows();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_GT(shown[0]->frame().height(), 0);
    EXPECT_TRUE(noResultsLabel()->isHidden());

    // Fires the row's action without a touch; index 0 of the results is Weather.
    shown[0]->sendActionsForControlEvents(TKControlEventTouchUpInside);
    EXPECT_EQ(recorder->log.back(), "open search://weather");

    // Two deletions turn "wea" into "w". The rows are then read afresh, since each edit replaces
    // them and the earlier list holds a removed one.
    field->deleteBackward();
    field->deleteBackward();
    EXPECT_EQ(titlesOf(search->results()), (std::vector<std::string>{"Wallet", "Weather", "Web Notes", "App Wareloft"}));
    EXPECT_EQ(rows().size(), 4u);
}

TEST_F(QSUISearchViewControllerTest, AQueryThatFindsNothingSaysSoAndTheClearButtonEmptiesTheResults) {
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_FALSE(noResultsLabel() && !noResultsLabel()->isHidden()) << "nothing typed, nothing said";
    field->insertText("zz");
    ASSERT_TRUE(noResultsLabel());
    EXPECT_FALSE(noResultsLabel()->isHidden());
    EXPECT_EQ(noResultsLabel()->text(), QSUISearchViewController::kNoResultsText);
    EXPECT_TRUE(rows().empty());

    // Empties the field first, or the next text would make "zzclo".
    field->deleteBackward();
    field->deleteBackward();
    field->insertText("clo");
    ASSERT_EQ(rows().size(), 1u);
    // Outside a dismissal the page changes its query only when asked about an edit, so this also
    // checks that the field asks when it is cleared.
    field->_clearButton()->sendActionsForControlEvents(TKControlEventTouchUpInside);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(search->query(), "");
    EXPECT_TRUE(rows().empty()) << "the rows of the cleared query go";
    EXPECT_TRUE(noResultsLabel()->isHidden());
}

TEST_F(QSUISearchViewControllerTest, TheReturnKeyPutsTheKeyboardAwayAndADismissalStartsAfresh) {
    ASSERT_TRUE(field->becomeFirstResponder());
    field->insertText("web");
    // Return ends the editing but leaves the query alone, so the results are still there until the
    // dismissal.
    field->returnKeyPressed();
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(titlesOf(search->results()), std::vector<std::string>{"Web Notes"}) << "the results stay";

    // Sent without a presentation before it: the clearing does not depend on the presentation
    // state.
    search->searchViewDidDismissWithReason(0);
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(search->results().empty());
    EXPECT_TRUE(rows().empty());
}

} // namespace
