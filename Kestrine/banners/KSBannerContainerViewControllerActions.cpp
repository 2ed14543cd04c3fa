// The banner container view controller: what the user does with a shown
// banner, turned into actions towards the banner controller.

#include "banners/KSBannerContainerViewController.h"

#include "banners/KSBannerContextView.h"

#include "base/KSLog.h"

#include "kestrineui/KSUIBannerContext.h"
#include "kestrineui/KSUIBannerItem.h"
#include "toolkit/TKGestureRecognizer.h"

void KSBannerContainerViewController::_selectActionWithContextResponse(
    const std::shared_ptr<KSUIBannerAction>& action, const std::shared_ptr<Object>& actionContext,
    const std::shared_ptr<Object>& response) {
    const auto delegate = _delegate.lock();
    if (delegate) {
        delegate->bannerViewControllerWillSelectActionWithContext(*this, action, actionContext);
    }
    if (action && action->actionBlock()) {
        action->actionBlock()(_bannerContext, response);
    }
    if (delegate) {
        delegate->bannerViewControllerDidSelectAction(*this);
    }
}

void KSBannerContainerViewController::willPresentFromActionIdentifier(const std::string&) {
    // Banners here have no remote interactive content to tell and their
    // bulletins offer no raise action, so there is nothing to prepare.
}

void KSBannerContainerViewController::transitionToActionWithIdentifier(const std::string& identifier) {
    const auto item = _bannerContext ? _bannerContext->item() : nullptr;
    _transitionToAction(item ? item->actionWithIdentifier(identifier) : nullptr);
}

void KSBannerContainerViewController::_transitionToAction(const std::shared_ptr<KSUIBannerAction>& action) {
    // Only a text-input action opens the banner on itself, and there is no
    // inline text field here to open it with.
    KSLogCommon().info("Tried to transition to an unknown action behavior: %@", action);
}

void KSBannerContainerViewController::_handleBannerTapGesture(TKGestureRecognizer& recognizer) {
    // A banner answers one tap.
    recognizer.setEnabled(false);
    const auto item = _bannerContext ? _bannerContext->item() : nullptr;
    _selectActionWithContextResponse(item ? item->defaultActionWithContext(nullptr) : nullptr, nullptr,
                                     nullptr);
}

void KSBannerContainerViewController::_handleBannerContainerTapGesture(TKGestureRecognizer&) {
    if (!_pulledDown || !_manualDismissalEnabled) {
        return;
    }
    if (const auto delegate = _delegate.lock()) {
        delegate->bannerViewControllerDidRequestDismissal(*this);
    }
}

void KSBannerContainerViewController::buttonViewControllerDidSelectButtonAtIndex(
    KSBannerButtonViewController&, std::size_t index) {
    const auto item = _bannerContext ? _bannerContext->item() : nullptr;
    const auto actions = item ? item->subActions() : std::vector<std::shared_ptr<KSUIBannerAction>>{};
    if (index >= actions.size()) {
        return;
    }
    const auto& action = actions[index];
    if (action && action->behavior() == KSUIBannerAction::kBehaviorTextInput) {
        _transitionToAction(action);
        return;
    }
    _selectActionWithContextResponse(action, nullptr, nullptr);
}
