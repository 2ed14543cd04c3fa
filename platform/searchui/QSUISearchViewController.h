#pragma once

#include "searchui/QSUISearchItem.h"
#include "searchui/QSUISearchViewControllerDelegate.h"

#include "toolkit/TKTextFieldDelegate.h"
#include "toolkit/TKViewController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TKControl;
class TKLabel;
class TKLegibilitySettings;
class TKScrollView;
class TKTextField;

// The search page: the results of what is typed into the search field. The
// controller that shows it hands it the field (the search navigation bar's)
// and the items to search, and tells it when it is presented (with where the
// user came from) and dismissed (with why). Focusing the field tells the
// delegate; each change of the text finds the data source's items again,
// shown as rows under a heading (each with its picture and title), or "No
// Results"; a tap on a row hands its URL to the delegate; the return key
// puts the keyboard away. A dismissal empties the field and ends its
// editing. Main thread.
class QSUISearchViewController : public TKViewController, public TKTextFieldDelegate {
public:
    enum class PresentationState { Dismissed = 0, Presenting = 1, Presented = 2, Dismissing = 3 };

    // The heading over the rows, and what shows when nothing is found.
    static constexpr const char* kResultsHeading = "APPLICATIONS";
    static constexpr const char* kNoResultsText = "No Results";
    static constexpr double kRowHeight = 56;

    std::shared_ptr<QSUISearchViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<QSUISearchViewControllerDelegate> delegate) { _delegate = std::move(delegate); }
    std::shared_ptr<QSUISearchViewControllerDataSource> dataSource() const { return _dataSource.lock(); }
    void setDataSource(std::weak_ptr<QSUISearchViewControllerDataSource> dataSource) {
        _dataSource = std::move(dataSource);
    }
    // Becomes the field's delegate; the same field again changes nothing.
    void setSearchField(const std::shared_ptr<TKTextField>& field);
    std::shared_ptr<TKTextField> searchField() const { return _searchField.lock(); }

    virtual void searchViewWillPresentFromSource(std::int64_t source);
    virtual void searchViewDidPresentFromSource(std::int64_t source);
    virtual void searchViewWillDismissWithReason(std::int64_t reason);
    virtual void searchViewDidDismissWithReason(std::int64_t reason);
    // From the top of the search view to its row of suggested applications' icons.
    static constexpr double kDistanceToTopOfAppIcons = 26;
    double distanceToTopOfAppIcons() const { return kDistanceToTopOfAppIcons; }
    PresentationState presentationState() const { return _presentationState; }
    std::int64_t presentationSource() const { return _presentationSource; }
    std::int64_t dismissalReason() const { return _dismissalReason; }

    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
        _legibilitySettings = std::move(settings);
    }

    // What is searched for, and what it found, in the order shown.
    const std::string& query() const { return _query; }
    const std::vector<QSUISearchItem>& results() const { return _results; }
    // The rows' list, once the view is loaded.
    const std::shared_ptr<TKScrollView>& _resultsView() const { return _resultsList; }

    void loadView() override;
    void viewDidLayoutSubviews() override;

    // TKTextFieldDelegate
    void textFieldDidBeginEditing(TKTextField& field) override;
    bool textFieldShouldChangeCharactersInRangeReplacementString(TKTextField& field, std::size_t location,
                                                                std::size_t length,
                                                                const std::string& replacement) override;
    bool textFieldShouldReturn(TKTextField& field) override;

private:
    void _setQuery(std::string query);
    void _reloadRows();
    void _selectResultAtIndex(std::size_t index);

    std::weak_ptr<QSUISearchViewControllerDelegate> _delegate;
    std::weak_ptr<QSUISearchViewControllerDataSource> _dataSource;
    std::weak_ptr<TKTextField> _searchField;
    PresentationState _presentationState = PresentationState::Dismissed;
    std::int64_t _presentationSource = -1;
    std::int64_t _dismissalReason = -1;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    std::string _query;
    std::vector<QSUISearchItem> _results;
    std::shared_ptr<TKScrollView> _resultsList;
    std::shared_ptr<TKLabel> _headingLabel;
    std::shared_ptr<TKLabel> _noResultsLabel;
    std::vector<std::shared_ptr<TKControl>> _rows;
};
