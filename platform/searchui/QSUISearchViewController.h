#pragma once

#include "searchui/QSUISearchViewControllerDelegate.h"

#include "toolkit/TKViewController.h"

#include <cstdint>
#include <memory>

class TKLegibilitySettings;

// The search page: the search field's results. The controller that shows it
// tells it when it is presented (with where the user came from) and
// dismissed (with why). Main thread.
class QSUISearchViewController : public TKViewController {
public:
    enum class PresentationState { Dismissed = 0, Presenting = 1, Presented = 2, Dismissing = 3 };

    std::shared_ptr<QSUISearchViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<QSUISearchViewControllerDelegate> delegate) { _delegate = std::move(delegate); }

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

private:
    std::weak_ptr<QSUISearchViewControllerDelegate> _delegate;
    PresentationState _presentationState = PresentationState::Dismissed;
    std::int64_t _presentationSource = -1;
    std::int64_t _dismissalReason = -1;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
};
