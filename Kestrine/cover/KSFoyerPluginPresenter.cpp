/*
 * Turns the plug-in manager's reports into presentations and dismissals of cover content. A change
 * of the displayed plug-in goes through _setViewController, a change of its style is handled in
 * place, and both end in runPluginStep, which picks the place and keeps the observers' order.
 * _viewController and _presentationStyle belong together: the style is the one the content was
 * last presented with, and dismissal must use it to find the content where it was put.
 */
#include "base/KSShellServices.h"
#include "cover/KSFoyerPluginPresenter.h"

#include "cover/KSFoyerViewController.h"

#include "cover/KSFoyerMainPageViewController.h"
#include "cover/KSFoyerPluginViewController.h"
#include "workspace/KSFoyerAction.h"

#include "base/KSLog.h"
#include "lock/KSLockScreenActionContextFactory.h"

#include "foundation/InternalInconsistencyException.h"
#include "kestrinefoundation/KSFLoggingMethodProem.h"
#include "toolkit/TKView.h"

namespace {

constexpr const char* kPluginAppearanceChangedReason = "PluginAppearanceChanged";

using LifecycleCall = void (KSLockScreenPluginLifecycleObserver::*)(const std::shared_ptr<KSLockScreenPlugin>&);
using Step = std::function<void(std::function<void()> done)>;

// One function serves all four lifecycle messages: call is a pointer to a member function, applied
// to each observer the plug-in enumerates.
void tellLifecycleObservers(const std::shared_ptr<KSLockScreenPlugin>& plugin, LifecycleCall call) {
    plugin->enumerateLifecycleObserversUsingBlock(
        [&](const std::shared_ptr<KSLockScreenPluginLifecycleObserver>& observer) { ((*observer).*call)(plugin); });
}

// One presentation or dismissal of plug-in content: with no style only the
// completion runs; otherwise the observers hear `will`, the step runs in the
// main page (style 1) or on the modal layer, and once it is done the
// completion runs and the observers hear `did`.
void runPluginStep(std::int64_t style, const std::shared_ptr<KSLockScreenPlugin>& plugin, LifecycleCall will,
                   LifecycleCall did, const Step& inMainPage, const Step& onModalLayer,
                   std::function<void()> completion) {
    if (style == KSFoyerPluginViewController::kPresentationStyleNone) {
        if (completion) {
            completion();
        }
        return;
    }
    tellLifecycleObservers(plugin, will);
    // Holds the plug-in and the completion by value, since an animated step may finish long after
    // this function has returned. The completion runs first, so by didDismiss the content's
    // presenter is already cleared.
    auto done = [plugin, did, completion = std::move(completion)] {
        if (completion) {
            completion();
        }
        tellLifecycleObservers(plugin, did);
    };
    // Any style other than none and main page goes to the modal layer.
    if (style == KSFoyerPluginViewController::kPresentationStyleMainPage) {
        inMainPage(std::move(done));
    } else {
        onModalLayer(std::move(done));
    }
}

} // namespace

KSFoyerPluginPresenter::KSFoyerPluginPresenter(KSFoyerViewController& foyer)
    : _foyer(foyer), _manager(KSLockScreenPluginManager::create()) {}

// The delegate is set before enabling, so that a plug-in reported during enabling is not missed.
// The handle points at this presenter but shares the cover's reference count, so releasing it
// never deletes the presenter by itself; the cover must already be owned by a shared pointer.
void KSFoyerPluginPresenter::start() {
    // The presenter lives as long as the cover: its handle shares the cover's.
    _manager->setDelegate(
        std::shared_ptr<KSLockScreenPluginManagerDelegate>(_foyer.sharedFromThis<KSFoyerViewController>(), this));
    _manager->setEnabled(true);
}

void KSFoyerPluginPresenter::stop() {
    // The delegate goes first, so that a change reported while disabling cannot start a dismissal
    // here.
    _manager->setDelegate(nullptr);
    _manager->setEnabled(false);
    _viewController = nullptr;
    _presentationStyle = 0;
}

void KSFoyerPluginPresenter::pluginManagerDisplayedPluginDidChangeFromPluginToPlugin(
    KSLockScreenPluginManager&, const std::shared_ptr<KSLockScreenPlugin>&, const std::shared_ptr<KSLockScreenPlugin>& to) {
    // With no plug-in to show, the factory returns nullptr, and the current content is dismissed
    // without a successor.
    _setViewController(KSFoyerPluginViewController::withLockScreenPlugin(to));
}

void KSFoyerPluginPresenter::_setViewController(const std::shared_ptr<KSFoyerPluginViewController>& controller) {
    // Compares content, not plug-ins. The factory makes a new object each time, so for the
    // manager's reports this holds only when there was no content and none follows; the same
    // plug-in reported again gets fresh content.
    if (controller == _viewController) {
        return;
    }
    if (const auto current = _viewController) {
        KSLogFoyer().debug("Dismissing plugin view controller for plugin: %@", current->plugin()->description());
        // The stored style is passed, not the controller's current answer: the plug-in may have
        // changed its appearance since, and would then be dismissed from the wrong place.
        _dismissWithStyleAnimatedCompletion(
            current, _presentationStyle, controller == nullptr, [current] {
                KSLogFoyer().debug("Dismissed plugin view controller: %@.", current->description());
            });
    }
    // Stored before presenting, so an observer of willPresent that leads back to viewController()
    // finds the new content. During the dismissal above it still finds the old.
    _viewController = controller;
    _presentationStyle = controller ? controller->presentationStyle() : 0;
    if (controller) {
        KSLogFoyer().debug("Presenting plugin view controller for plugin: %@", controller->plugin()->description());
        _presentWithStyleAnimatedCompletion(
            controller, _presentationStyle, true, [controller] {
                KSLogFoyer().debug("Presented plugin view controller: %@.", controller->description());
            });
    }
}

void KSFoyerPluginPresenter::_presentWithStyleAnimatedCompletion(
    const std::shared_ptr<KSFoyerPluginViewController>& controller, std::int64_t style, bool animated,
    std::function<void()> completion) {
    // The two steps may capture by reference because runPluginStep calls one of them before it
    // returns; only done, which is moved on, can live longer.
    runPluginStep(
        style, controller->plugin(), &KSLockScreenPluginLifecycleObserver::willPresentLockScreenPlugin,
        &KSLockScreenPluginLifecycleObserver::didPresentLockScreenPlugin,
        [&](std::function<void()> done) {
            _foyer.pages().mainPageViewController()->presentContentViewControllerAnimatedCompletion(
                controller, animated, std::move(done));
        },
        [&](std::function<void()> done) {
            _foyer.layers().presentModalViewControllerAnimatedCompletion(controller, animated,
                                                                         std::move(done));
        },
        std::move(completion));
}

void KSFoyerPluginPresenter::_dismissWithStyleAnimatedCompletion(
    const std::shared_ptr<KSFoyerPluginViewController>& controller, std::int64_t style, bool animated,
    std::function<void()> completion) {
    runPluginStep(
        style, controller->plugin(), &KSLockScreenPluginLifecycleObserver::willDismissLockScreenPlugin,
        &KSLockScreenPluginLifecycleObserver::didDismissLockScreenPlugin,
        [&](std::function<void()> done) {
            _foyer.pages().mainPageViewController()->dismissContentViewControllerAnimatedCompletion(
                controller, animated, std::move(done));
        },
        [&](std::function<void()> done) {
            _foyer.layers().dismissModalViewControllerAnimatedCompletion(controller, animated,
                                                                         std::move(done));
        },
        [controller, completion = std::move(completion)] {
            // Runs once the content is gone, ahead of the caller's completion and of didDismiss.
            // The capture keeps the controller alive until then.
            controller->setPresenter(nullptr);
            if (completion) {
                completion();
            }
        });
}

void KSFoyerPluginPresenter::pluginManagerDisplayedPluginDidUpdateAppearance(KSLockScreenPluginManager&,
                                                                          const std::shared_ptr<KSLockScreenPlugin>& plugin) {
    KS_ASSERT(_viewController, "We must have a plugin for the active one to have changed it's appearance.");
    KS_ASSERT(plugin == _viewController->plugin(),
              "The active plugin that changed wasn't the one we knew about now.");
    KSLogFoyer().info("Active uplugin changed it's appearance style: %@", plugin->description());
    const std::int64_t style = _viewController->presentationStyle();
    if (style != _presentationStyle) {
        // The same content object is moved, not rebuilt. Going from main page to modal, it is
        // dismissed with the old style, the stored style changes, and it is presented with the new
        // one; the observers hear all four lifecycle messages.
        const auto controller = _viewController;
        const std::int64_t old = _presentationStyle;
        TKView::performWithoutAnimation([&] {
            KSLogFoyer().debug("Plugin changed presentation style from %d to %d: %@", old, style,
                               plugin->description());
            _dismissWithStyleAnimatedCompletion(controller, old, false, nullptr);
            _presentationStyle = style;
            _presentWithStyleAnimatedCompletion(controller, style, false, nullptr);
        });
    }
    // Runs without a style change as well, since other parts of the plug-in's appearance may
    // differ, and after the move, so that the compositor works with the content in its new place.
    _foyer.compositor().updateActiveAppearanceForReason(kPluginAppearanceChangedReason);
}

bool KSFoyerPluginPresenter::pluginManagerPluginHandleAction(KSLockScreenPluginManager&,
                                                            const std::shared_ptr<KSLockScreenPlugin>& plugin,
                                                            const std::shared_ptr<const KSLockScreenPluginAction>& action) {
    const auto context =
        KSShellServices::current().lock().lockScreenActionContextFactory()->lockScreenActionContextForAction(action,
                                                                                                      plugin);
    const auto content = _viewController;
    // Both are needed: the context describes what to do, and the content is named as the sender.
    const bool handled = context && content;
    if (handled) {
        // The cover's own answer is not looked at: handled means that the action was passed on.
        _foyer.handleActionFromSender(KSFoyerAction::actionWithContext(context), content);
    } else {
        KSLogFoyer().info("%@ Refusing an action of plugin %@: %s", KSFLoggingMethodProem(&_foyer),
                          plugin ? plugin->name() : std::string("(null)"),
                          context ? "no plugin content is shown" : "the action cannot be carried out here");
    }
    // A refused action is answered too, with false, so its sender is not left without a response.
    if (action) {
        action->sendResponseWithSuccess(handled);
    }
    return handled;
}
