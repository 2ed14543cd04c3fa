#pragma once

#include "toolkit/TKViewController.h"

#include <memory>

class KSUIPluginAppearanceContext;

// The view controller a UI plug-in shows. The host calls these around its
// own animations; a plug-in overrides those it cares about.
class KSUIPluginViewController : public TKViewController {
public:
    virtual void setShowsStatusBar(bool shows) { _showsStatusBar = shows; }
    bool showsStatusBar() const { return _showsStatusBar; }

    virtual void
    willAnimateAppearanceFromContext(const std::shared_ptr<KSUIPluginAppearanceContext>& /*context*/) {}
    virtual void
    animateAppearanceFromContext(const std::shared_ptr<KSUIPluginAppearanceContext>& /*context*/) {}
    virtual void
    willAnimateDisappearanceFromContext(const std::shared_ptr<KSUIPluginAppearanceContext>& /*context*/) {}
    virtual void
    animateDisappearanceFromContext(const std::shared_ptr<KSUIPluginAppearanceContext>& /*context*/) {}

private:
    bool _showsStatusBar = false;
};
