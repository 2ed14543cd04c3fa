#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string>

// How an application view's status bar is shown: forced hidden or not, and
// the breadcrumb titles it carries back to the application the user came
// from (empty when unset). An immutable record.
class KSAppViewStatusBarDescriptor final : public Object {
public:
    KSAppViewStatusBarDescriptor(bool forcedHidden, std::string breadcrumbTitle, std::string breadcrumbSecondaryTitle)
        : _forcedHidden(forcedHidden), _breadcrumbTitle(std::move(breadcrumbTitle)),
          _breadcrumbSecondaryTitle(std::move(breadcrumbSecondaryTitle)) {}

    static std::shared_ptr<const KSAppViewStatusBarDescriptor> statusBarDescriptorWithForceHidden(bool forceHidden) {
        return std::make_shared<const KSAppViewStatusBarDescriptor>(forceHidden, "", "");
    }

    bool isForcedHidden() const { return _forcedHidden; }
    const std::string& breadcrumbTitle() const { return _breadcrumbTitle; }
    const std::string& breadcrumbSecondaryTitle() const { return _breadcrumbSecondaryTitle; }

private:
    bool _forcedHidden;
    std::string _breadcrumbTitle;
    std::string _breadcrumbSecondaryTitle;
};
