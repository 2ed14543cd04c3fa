// The banner container view controller: the children it loads before the
// banner shows (the pull-down view, the inlay below the banner, the
// accessory beside its content and the content inside it), some of them
// served by the application's notification extension.

#include "banners/KSBannerContainerViewController.h"

#include "banners/KSBannerButtonViewController.h"
#include "banners/KSBannerContainerView.h"
#include "banners/KSBannerContextView.h"

#include "base/KSLog.h"

#include "dispatch/DispatchQueue.h"
#include "kestrineui/KSUIBannerContext.h"
#include "kestrineui/KSUIBannerItem.h"
#include "tidings/TDBulletin.h"
#include "usernotifications/NCBannerAccessoryHostViewController.h"
#include "usernotifications/NCContentHostViewController.h"
#include "usernotifications/NCInteractiveNotificationHostViewController.h"

#include <memory>
#include <utility>

namespace {

// This copy is local to the file. Null stands for a missing context, item or notification, or one
// of another type; the loaders turn that into empty names, which means no child.
TDBulletinRef bulletinOfContext(const std::shared_ptr<KSUIBannerContext>& context) {
    const auto item = context ? context->item() : nullptr;
    return item ? std::dynamic_pointer_cast<const TDBulletin>(item->pullDownNotification()) : nullptr;
}

// The loads that have not finished, and what runs once all have (or the
// wait has run out): the completion runs once.
struct RemoteLoads {
    // Each load must call leave() exactly once, whether or not it brought a child; a load that
    // never did would leave the end to the timeout.
    int outstanding = 0;
    std::function<void(bool timedOut)> finish;
    void leave() {
        if (--outstanding == 0 && finish) {
            // `finish` is emptied before it is called, so neither a nested call nor the timer can
            // run it again. After a timeout the remaining loads still count down, but find nothing
            // to run.
            std::exchange(finish, nullptr)(false);
        }
    }
};

} // namespace

// Starts three loads: the pull-down view followed by the inlay, the accessory, and the secondary
// content. With a remote interactive action the completion waits for all three or for the timeout.
// Otherwise it runs as soon as the loads have been started, and children that arrive later are
// simply added.
void KSBannerContainerViewController::_loadRemoteViewControllersWithCompletion(std::function<void()> completion) {
    const auto interactive = _bannerContext ? _bannerContext->remoteInteractiveAction() : nullptr;
    const bool remote = interactive && !interactive->remoteServiceBundleIdentifier().empty();
    if (remote) {
        KSLogBanner().info("Beginning loading remote view controllers for banner context %@", _bannerContext);
    }
    const auto loads = std::make_shared<RemoteLoads>();
    // The full count and `finish` are set before the first load starts, because a load with
    // nothing to fetch completes during its own call. For a remote banner without accessory or
    // secondary content, those two calls take 3 to 1, and the pull-down view with its inlay takes
    // it to 0. Counting up load by load could reach 0 too early.
    loads->outstanding = 3;
    const std::weak_ptr<KSBannerContainerViewController> weakSelf = sharedFromThis<KSBannerContainerViewController>();
    if (remote) {
        // The context is kept for the log, so the messages name the banner the loads began with
        // even if the container has moved on to another.
        const auto context = _bannerContext;
        loads->finish = [weakSelf, context, completion](bool timedOut) {
            if (const auto self = weakSelf.lock()) {
                if (timedOut) {
                    KSLogBanner().info("Remote view controllers loading timed out for context %@", context);
                    // A timeout clears all four children, those that did arrive included, so the
                    // banner shows none of the remote content rather than part of it.
                    self->_setInteractiveViewControllerAnimated(nullptr, false);
                    self->_setInlayContentViewController(nullptr);
                    self->_setAccessoryViewController(nullptr);
                    self->_setSecondaryContentViewController(nullptr);
                } else {
                    KSLogBanner().info("Finished loading remote view controllers for context %@", context);
                }
            }
            // The caller gets its completion even if the container has gone or the wait ran out.
            if (completion) {
                completion();
            }
        };
        // The timer is not cancelled when the loads finish early; it then finds `finish` empty and
        // does nothing. Until it fires it keeps the shared counter alive.
        DispatchQueue::main()->after(kRemoteLoadingTimeout, [loads] {
            if (loads->finish) {
                std::exchange(loads->finish, nullptr)(true);
            }
        });
    }
    // The inlay depends on the interactive content, so it loads after the pull-down view.
    _setPullDownViewWithCompletion([weakSelf, loads] {
        const auto self = weakSelf.lock();
        if (!self) {
            // Without a container no inlay load will start, so its share of the count is given
            // back here.
            loads->leave();
            return;
        }
        self->_loadInlayContentViewWithCompletion([loads] { loads->leave(); });
    });
    _loadAccessoryViewWithCompletion([loads] { loads->leave(); });
    _loadSecondaryContentViewWithCompletion([loads] { loads->leave(); });
    if (!remote && completion) {
        completion();
    }
}

// Picks one of three pull-down views: the extension's remote content, a text field when text input
// is the only sub-action, or the buttons. The first may complete later, while the other two
// complete before this method returns.
void KSBannerContainerViewController::_setPullDownViewWithCompletion(const std::function<void()>& completion) {
    const auto item = _bannerContext ? _bannerContext->item() : nullptr;
    const auto interactive = _bannerContext ? _bannerContext->remoteInteractiveAction() : nullptr;
    if (interactive && !interactive->remoteServiceBundleIdentifier().empty()) {
        // The buttons go at once, before the request is answered, so those of an earlier banner do
        // not stay up during the wait.
        _setButtonViewController(nullptr);
        const auto bulletin = bulletinOfContext(_bannerContext);
        const std::weak_ptr<KSBannerContainerViewController> weakSelf =
            sharedFromThis<KSBannerContainerViewController>();
        NCInteractiveNotificationHostViewController::requestInteractiveNotificationControllerWithNameBundleIdentifierContextCompletion(
            interactive->remoteViewControllerClassName(), interactive->remoteServiceBundleIdentifier(),
            bulletin ? bulletin->context : Value(),
            [weakSelf, completion](const std::shared_ptr<NCInteractiveNotificationHostViewController>& host) {
                if (const auto self = weakSelf.lock()) {
                    // The host may be null when none was obtained; passing it on then takes away
                    // whatever interactive content was shown before.
                    self->_setInteractiveViewControllerAnimated(host, false);
                } else if (host) {
                    // Nobody is left to own this host, so its connection is closed here. The
                    // completion below still runs, which keeps the count of loads right.
                    host->disconnect();
                }
                if (completion) {
                    completion();
                }
            });
        return;
    }
    const auto textInput = _bannerContext ? _bannerContext->textInputAction() : nullptr;
    // A lone reply action opens straight into its field. A reply beside a second action gives two
    // buttons instead, and the field appears only when the reply button is chosen.
    if (textInput && item && item->subActions().size() == 1) {
        auto field = std::make_shared<NCNotificationTextInputViewController>();
        field->setActionIdentifier(textInput->identifier());
        if (const auto title =
                textInput->parameters()[NCNotificationTextInputViewController::kActionButtonTitleKey].asString()) {
            field->setButtonTitle(*title);
        }
        _setInteractiveViewControllerAnimated(field, false);
        if (completion) {
            completion();
        }
        return;
    }
    // Interactive content of an earlier banner would otherwise stay in the place the buttons are
    // about to take.
    if (_interactiveViewController) {
        _setInteractiveViewControllerAnimated(nullptr, false);
    }
    std::vector<std::string> titles;
    if (item) {
        for (const auto& action : item->subActions()) {
            if (titles.size() == kMaximumButtonCount) {
                break;
            }
            // A null action gets an empty title instead of being skipped, so that button positions
            // keep matching the sub-action indexes used when a button is selected. Skipping the
            // second of three would make the second button select the wrong action.
            titles.push_back(action ? action->title() : std::string());
        }
    }
    auto buttons = std::make_shared<KSBannerButtonViewController>();
    buttons->setButtonTitles(titles);
    _setButtonViewController(buttons);
    if (completion) {
        completion();
    }
}

namespace {

// The setters are private, so their pointers are formed inside member functions; the free function
// below can then call through them.
template <class Host> using ChildSetter = void (KSBannerContainerViewController::*)(const std::shared_ptr<Host>&);

// Loads the child of `className` served by `bundleIdentifier` (none when
// either is empty) with the request of its host class, hands it (or none)
// to the container's setter, then completes. A child that comes after the
// container has gone is let go of at once.
template <class Host, class Request>
void loadRemoteChild(const std::weak_ptr<KSBannerContainerViewController>& container, ChildSetter<Host> setter,
                     const std::string& className, const std::string& bundleIdentifier, const Value& context,
                     Request request, const std::function<void()>& completion) {
    if (className.empty() || bundleIdentifier.empty()) {
        // The setter is called with null rather than skipped, since it is what removes a child
        // left from an earlier context.
        if (const auto self = container.lock()) {
            (self.get()->*setter)(nullptr);
        }
        if (completion) {
            completion();
        }
        return;
    }
    request(className, bundleIdentifier, context, [container, setter, completion](const std::shared_ptr<Host>& host) {
        if (const auto self = container.lock()) {
            (self.get()->*setter)(host);
        } else if (host) {
            host->disconnect();
        }
        // This runs on all three outcomes: child set, no child, or container gone.
        if (completion) {
            completion();
        }
    });
}

} // namespace

// The inlay's class and bundle are named by the interactive host, so this must run after the
// pull-down view is in place. Without a host both names are empty, and the load only clears the
// old inlay.
void KSBannerContainerViewController::_loadInlayContentViewWithCompletion(const std::function<void()>& completion) {
    const auto* host = _interactiveHost();
    const NCInlayViewService service = host ? host->inlayViewService() : NCInlayViewService{};
    const auto bulletin = bulletinOfContext(_bannerContext);
    loadRemoteChild<NCContentHostViewController>(
        sharedFromThis<KSBannerContainerViewController>(), &KSBannerContainerViewController::_setInlayContentViewController,
        service.viewControllerClassName, service.bundleIdentifier, bulletin ? bulletin->context : Value(),
        NCContentHostViewController::requestContentViewControllerWithNameBundleIdentifierContextCompletion, completion);
}

void KSBannerContainerViewController::_loadAccessoryViewWithCompletion(const std::function<void()>& completion) {
    const auto bulletin = bulletinOfContext(_bannerContext);
    // Without a bulletin the names are empty, so this removes the current accessory and completes
    // at once.
    loadRemoteChild<NCBannerAccessoryHostViewController>(
        sharedFromThis<KSBannerContainerViewController>(), &KSBannerContainerViewController::_setAccessoryViewController,
        bulletin ? bulletin->bannerAccessoryRemoteViewControllerClassName : std::string(),
        bulletin ? bulletin->bannerAccessoryRemoteServiceBundleIdentifier : std::string(),
        bulletin ? bulletin->context : Value(),
        NCBannerAccessoryHostViewController::requestBannerAccessoryViewControllerWithNameBundleIdentifierContextCompletion,
        completion);
}

void KSBannerContainerViewController::_loadSecondaryContentViewWithCompletion(
    const std::function<void()>& completion) {
    const auto bulletin = bulletinOfContext(_bannerContext);
    // Uses the same host class and request as the inlay, but takes its names from the bulletin, so
    // it need not wait for the interactive content.
    loadRemoteChild<NCContentHostViewController>(
        sharedFromThis<KSBannerContainerViewController>(),
        &KSBannerContainerViewController::_setSecondaryContentViewController,
        bulletin ? bulletin->secondaryContentRemoteViewControllerClassName : std::string(),
        bulletin ? bulletin->secondaryContentRemoteServiceBundleIdentifier : std::string(),
        bulletin ? bulletin->context : Value(),
        NCContentHostViewController::requestContentViewControllerWithNameBundleIdentifierContextCompletion, completion);
}

void KSBannerContainerViewController::_addRemoteChildWithSetup(
    const std::shared_ptr<NCContentHostViewController>& child,
    const std::function<void(const std::shared_ptr<TKView>&)>& setup) {
    _addChildViewControllerWithSetup(child, [this, child, setup] {
        const auto view = child->view();
        // The view starts at its preferred size at the origin; `setup` then hands it to the view
        // that takes it in.
        view->setFrame(Rect{{0, 0}, child->preferredContentSize()});
        const auto shown = _bannerContextView ? _bannerContextView->bannerContext() : nullptr;
        // If the banner view still shows context A while `_bannerContext` is already B, the new
        // view is hidden. If the banner view shows B, or nothing yet, it is visible.
        view->setHidden(shown && shown != _bannerContext);
        setup(view);
    });
}

void KSBannerContainerViewController::_setAccessoryViewController(
    const std::shared_ptr<NCBannerAccessoryHostViewController>& controller) {
    // The member is emptied first, so code that runs during the removal does not find the outgoing
    // child. Its delegate is cleared before the removal, so it can no longer ask this container
    // for dismissal or stickiness, and it is disconnected only after its view has been taken out.
    if (const auto previous = std::exchange(_accessoryViewController, nullptr)) {
        previous->setDelegate({});
        _removeChildViewControllerWithCleanup(previous, [this] { _bannerContextView->setAccessoryView(nullptr); });
        previous->disconnect();
    }
    _accessoryViewController = controller;
    if (!controller) {
        return;
    }
    // The delegate is set before the view goes in, so requests made while it is being added are
    // heard.
    controller->setDelegate(sharedFromThis<KSBannerContainerViewController>());
    _addRemoteChildWithSetup(controller, [this](const std::shared_ptr<TKView>& view) {
        _bannerContextView->setAccessoryView(view);
    });
}

void KSBannerContainerViewController::_setSecondaryContentViewController(
    const std::shared_ptr<NCContentHostViewController>& controller) {
    // Follows the accessory's order of removal, but no delegate is set or cleared, as this child
    // is given none here.
    if (const auto previous = std::exchange(_secondaryContentViewController, nullptr)) {
        _removeChildViewControllerWithCleanup(previous,
                                              [this] { _bannerContextView->setSecondaryContentView(nullptr); });
        previous->disconnect();
    }
    _secondaryContentViewController = controller;
    if (!controller) {
        return;
    }
    _addRemoteChildWithSetup(controller, [this](const std::shared_ptr<TKView>& view) {
        _bannerContextView->setSecondaryContentView(view);
    });
}

void KSBannerContainerViewController::_setInlayContentViewController(
    const std::shared_ptr<NCContentHostViewController>& controller) {
    if (const auto previous = std::exchange(_inlayContentViewController, nullptr)) {
        // The inlay belongs to the container view, below the banner, and not to the banner context
        // view that holds the other two.
        _removeChildViewControllerWithCleanup(previous, [this] { _containerView->setInlayView(nullptr); });
        previous->disconnect();
    }
    _inlayContentViewController = controller;
    if (!controller) {
        return;
    }
    // The inlay skips _addRemoteChildWithSetup, so it is neither given its preferred size nor
    // hidden for an earlier context here; its view is handed to the container view as it is.
    _addChildViewControllerWithSetup(controller, [this, controller] { _containerView->setInlayView(controller->view()); });
}
