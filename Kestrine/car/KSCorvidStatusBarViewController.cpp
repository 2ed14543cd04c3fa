#include "car/KSCorvidStatusBarViewController.h"

#include "car/KSCorvidSessionConfiguration.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKView.h"

KSCorvidStatusBarViewController::KSCorvidStatusBarViewController(
    std::shared_ptr<KSCorvidSessionConfiguration> configuration,
    const std::shared_ptr<KSCorvidStatusBarStyleDelegate>& styleDelegate)
    : _configuration(std::move(configuration)), _statusBarStyleDelegate(styleDelegate) {
    KS_ASSERT(_configuration, "Invalid parameter not satisfying: configuration");
}

void KSCorvidStatusBarViewController::setStatusBarHiddenForReasonWithAnimationFactory(
    bool hidden, const std::string& reason, const std::shared_ptr<SWUIAnimationFactory>& factory) {
    KS_ASSERT(!reason.empty(), "must provide a valid hide reason to enable/disable");
    const bool wasHidden = isStatusBarHidden();
    if (hidden) {
        _statusBarHideReasons.insert(reason);
    } else {
        _statusBarHideReasons.erase(reason);
    }
    if (wasHidden == isStatusBarHidden()) {
        return;
    }
    const auto bar = view();
    SWUIAnimationFactory::animateWithFactoryActions(factory, [bar, hidden] { bar->setAlpha(hidden ? 0 : 1); });
}

void KSCorvidStatusBarViewController::updateStatusBarWithRequestedStyleAnimationFactory(
    std::int64_t style, const std::shared_ptr<SWUIAnimationFactory>&) {
    _requestedStyle = style;
}

std::int64_t KSCorvidStatusBarViewController::styleForRequestedStyleOverrides(std::int64_t style,
                                                                            std::uint64_t overrides) const {
    const auto delegate = _statusBarStyleDelegate.lock();
    return delegate ? delegate->statusBarStyleForRequestedStyleOverrides(style, overrides) : style;
}

void KSCorvidStatusBarViewController::statusBarDidTriggerButtonTypeWithAction(std::int64_t buttonType,
                                                                            std::int64_t action) {
    if (const auto delegate = _statusBarStyleDelegate.lock()) {
        delegate->statusBarDidTriggerButtonTypeWithAction(buttonType, action);
    }
}
