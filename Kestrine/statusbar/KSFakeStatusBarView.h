#pragma once

#include "toolkit/TKView.h"

#include "graphics/InterfaceOrientation.h"

#include <memory>
#include <string>

class TKStatusBarStyleRequest;

// A status bar drawn by the shell itself over a picture of an application
// (a zoom view) or of the home screen, looking as the application's bar
// would: its style request, its orientation and the breadcrumb titles of the
// application the user came from. It never takes touches. Main thread only.
class KSFakeStatusBarView final : public TKView {
public:
    explicit KSFakeStatusBarView(const Rect& frame);

    const std::shared_ptr<const TKStatusBarStyleRequest>& styleRequest() const { return _styleRequest; }
    void setStyleRequest(std::shared_ptr<const TKStatusBarStyleRequest> request) { _styleRequest = std::move(request); }
    TKInterfaceOrientation orientation() const { return _orientation; }
    void setOrientation(TKInterfaceOrientation orientation) { _orientation = orientation; }
    // Whether its items (a busy indicator, say) keep animating.
    bool persistentAnimationsEnabled() const { return _persistentAnimationsEnabled; }
    void setPersistentAnimationsEnabled(bool enabled) { _persistentAnimationsEnabled = enabled; }

    // Either may be empty.
    void setOverrideBreadcrumbTitleSecondaryTitle(std::string title, std::string secondaryTitle);
    const std::string& overrideBreadcrumbTitle() const { return _breadcrumbTitle; }
    const std::string& overrideBreadcrumbSecondaryTitle() const { return _breadcrumbSecondaryTitle; }

private:
    std::shared_ptr<const TKStatusBarStyleRequest> _styleRequest;
    TKInterfaceOrientation _orientation = TKInterfaceOrientation::Portrait;
    bool _persistentAnimationsEnabled = true;
    std::string _breadcrumbTitle;
    std::string _breadcrumbSecondaryTitle;
};
