#pragma once

#include "toolkit/TKViewController.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

class KSCorvidSessionConfiguration;
class SWUIAnimationFactory;

// Decides the car status bar's style overrides and handles its buttons (the
// car screen controller).
class KSCorvidStatusBarStyleDelegate {
public:
    virtual ~KSCorvidStatusBarStyleDelegate() = default;
    virtual std::int64_t statusBarStyleForRequestedStyleOverrides(std::int64_t requestedStyle,
                                                                  std::uint64_t overrides) const = 0;
    virtual void statusBarDidTriggerButtonTypeWithAction(std::int64_t buttonType, std::int64_t action) = 0;
};

// The car status bar's controller: the style last requested, and the
// reasons it is hidden for (it shows while there are none). Main thread only.
class KSCorvidStatusBarViewController final : public TKViewController {
public:
    // The configuration is required.
    KSCorvidStatusBarViewController(std::shared_ptr<KSCorvidSessionConfiguration> configuration,
                                    const std::shared_ptr<KSCorvidStatusBarStyleDelegate>& styleDelegate);

    // The reason is required.
    void setStatusBarHiddenForReasonWithAnimationFactory(bool hidden, const std::string& reason,
                                                         const std::shared_ptr<SWUIAnimationFactory>& factory);
    // Kept while the bar is hidden, and shown when it shows again.
    void updateStatusBarWithRequestedStyleAnimationFactory(std::int64_t style,
                                                           const std::shared_ptr<SWUIAnimationFactory>& factory);

    bool isStatusBarHidden() const { return !_statusBarHideReasons.empty(); }
    const std::set<std::string>& statusBarHideReasons() const { return _statusBarHideReasons; }
    std::int64_t requestedStyle() const { return _requestedStyle; }
    // The style the bar shows: the requested one after the delegate's overrides.
    std::int64_t styleForRequestedStyleOverrides(std::int64_t style, std::uint64_t overrides) const;
    void statusBarDidTriggerButtonTypeWithAction(std::int64_t buttonType, std::int64_t action);

    bool isSeparatorHidden() const { return _separatorHidden; }
    void setSeparatorHidden(bool hidden) { _separatorHidden = hidden; }

private:
    const std::shared_ptr<KSCorvidSessionConfiguration> _configuration;
    std::weak_ptr<KSCorvidStatusBarStyleDelegate> _statusBarStyleDelegate;
    std::set<std::string> _statusBarHideReasons;
    std::int64_t _requestedStyle = 400;
    bool _separatorHidden = true;
};
