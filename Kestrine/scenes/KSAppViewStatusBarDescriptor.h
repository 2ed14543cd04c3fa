#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string>

// How an application's status bar is shown in an app view: forced hidden or
// not, and the breadcrumb titles a drawn status bar carries back to the
// application the user came from (empty when unset). The app view owns its
// descriptor; a change reaches the view through the view's own setters.
class KSAppViewStatusBarDescriptor final : public Object {
public:
    explicit KSAppViewStatusBarDescriptor(bool forceHidden) : _forceHidden(forceHidden) {}
    KSAppViewStatusBarDescriptor(bool forceHidden, std::string breadcrumbTitle, std::string breadcrumbSecondaryTitle)
        : _forceHidden(forceHidden), _breadcrumbTitle(std::move(breadcrumbTitle)),
          _breadcrumbSecondaryTitle(std::move(breadcrumbSecondaryTitle)) {}

    static std::shared_ptr<KSAppViewStatusBarDescriptor> statusBarDescriptorWithForceHidden(bool forceHidden) {
        return std::make_shared<KSAppViewStatusBarDescriptor>(forceHidden);
    }

    bool isForcedHidden() const { return _forceHidden; }
    void setForceHidden(bool forceHidden) { _forceHidden = forceHidden; }
    const std::string& breadcrumbTitle() const { return _breadcrumbTitle; }
    void setBreadcrumbTitle(std::string title) { _breadcrumbTitle = std::move(title); }
    const std::string& breadcrumbSecondaryTitle() const { return _breadcrumbSecondaryTitle; }
    void setBreadcrumbSecondaryTitle(std::string title) { _breadcrumbSecondaryTitle = std::move(title); }

    // "<description>: forceHidden: 1, breadcrumbTitle: Mail, breadcrumbSecondaryTitle: "
    std::string debugDescription() const {
        return description() + ": forceHidden: " + (_forceHidden ? "1" : "0") + ", breadcrumbTitle: " +
               _breadcrumbTitle + ", breadcrumbSecondaryTitle: " + _breadcrumbSecondaryTitle;
    }

private:
    bool _forceHidden;
    std::string _breadcrumbTitle;
    std::string _breadcrumbSecondaryTitle;
};
