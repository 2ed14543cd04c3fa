#pragma once

#include "kestrineui/KSUIBannerItem.h"

#include "foundation/Object.h"

#include <memory>
#include <string>

class KSUIBannerAction;
class KSUIBannerItem;
class KSUIBannerSource;
class KSUIBannerTargetBase;

// One banner on its way to the screen: an item and the source it left.
class KSUIBannerContext final : public Object {
public:
    KSUIBannerContext(std::shared_ptr<KSUIBannerSource> source, std::shared_ptr<KSUIBannerItem> item)
        : _source(std::move(source)), _item(std::move(item)) {}

    const std::shared_ptr<KSUIBannerSource>& source() const { return _source; }
    const std::shared_ptr<KSUIBannerItem>& item() const { return _item; }

    // The banner opens at once, pulled down, and stays until dismissed.
    bool requestsModalPresentation() const { return _requestsModalPresentation; }
    void setRequestsModalPresentation(bool modal) { _requestsModalPresentation = modal; }
    // The action the banner opens into when it is presented; empty for none.
    const std::string& presentingActionIdentifier() const { return _presentingActionIdentifier; }
    void setPresentingActionIdentifier(std::string identifier) {
        _presentingActionIdentifier = std::move(identifier);
    }
    // A context stays valid until its source or target gives it up.
    bool isValid() const { return _valid; }
    void invalidate() { _valid = false; }

    // The target showing the context, when the target said so.
    std::shared_ptr<KSUIBannerTargetBase> target() const { return _target.lock(); }
    void setTarget(const std::shared_ptr<KSUIBannerTargetBase>& target) { _target = target; }
    // The action that opens an inline text field in the pulled-down banner
    // (none by default), and the one that hosts a remote interactive view
    // there: by default the item's tap action when it names the view's
    // service.
    const std::shared_ptr<KSUIBannerAction>& textInputAction() const { return _textInputAction; }
    void setTextInputAction(std::shared_ptr<KSUIBannerAction> action) { _textInputAction = std::move(action); }
    std::shared_ptr<KSUIBannerAction> remoteInteractiveAction() const {
        if (_remoteInteractiveAction || !_item) {
            return _remoteInteractiveAction;
        }
        auto action = _item->defaultActionWithContext(nullptr);
        return action && !action->remoteServiceBundleIdentifier().empty() ? action : nullptr;
    }
    void setRemoteInteractiveAction(std::shared_ptr<KSUIBannerAction> action) {
        _remoteInteractiveAction = std::move(action);
    }

    // The context's own actions first, then the item's sub-actions.
    std::shared_ptr<KSUIBannerAction> actionForIdentifier(const std::string& identifier) const {
        for (const auto& own : {_textInputAction, remoteInteractiveAction()}) {
            if (own && own->identifier() == identifier) {
                return own;
            }
        }
        return _item ? _item->actionWithIdentifier(identifier) : nullptr;
    }

private:
    std::weak_ptr<KSUIBannerTargetBase> _target;
    std::shared_ptr<KSUIBannerAction> _textInputAction;
    std::shared_ptr<KSUIBannerAction> _remoteInteractiveAction;
    std::shared_ptr<KSUIBannerSource> _source;
    std::shared_ptr<KSUIBannerItem> _item;
    bool _requestsModalPresentation = false;
    std::string _presentingActionIdentifier;
    bool _valid = true;
};
