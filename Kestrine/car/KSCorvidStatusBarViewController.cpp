/*
 * Runs the car's status bar as an upright strip along the driver's side of the view, with a
 * one-point separator on its inner edge. Bars draw their data from a provider owned here and send
 * button presses back through the controller to the style delegate. The requested style is stored
 * as given and passed through that delegate each time it is applied, so a new delegate can map it
 * afresh. While the bar is hidden, style requests are only stored; they are applied when it shows
 * again.
 */
#include "car/KSCorvidStatusBarViewController.h"

#include "car/KSCorvidSessionConfiguration.h"
#include "car/KSCorvidStatusBarStateProvider.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarView.h"
#include "toolkit/TKTapGestureRecognizer.h"
#include "toolkit/TKView.h"

KSCorvidStatusBarViewController::KSCorvidStatusBarViewController(
    std::shared_ptr<KSCorvidSessionConfiguration> configuration,
    const std::shared_ptr<KSCorvidStatusBarViewControllerDelegate>& delegate)
    : _configuration(std::move(configuration)), _delegate(delegate) {
    // Checked before the provider is made from it; the layout code later dereferences the
    // configuration without a check.
    KS_ASSERT(_configuration, "Invalid parameter not satisfying: configuration");
    _statusBarStateProvider = KSCorvidStatusBarStateProvider::providerWithConfiguration(_configuration);
}

void KSCorvidStatusBarViewController::loadView() {
    // The root view has to be in place first, because _layoutStatusBar reads its bounds.
    setView(std::make_shared<TKView>(Rect{}));
    // A style requested before the view loaded is kept; the default applies only when there was
    // none.
    if (!_styleHasBeenRequested) {
        _requestedStyle = kDefaultStyle;
    }
    _separatorView = std::make_shared<TKView>(Rect{});
    _separatorView->setBackgroundColor(TKColor::withWhiteAlpha(static_cast<float>(kSeparatorWhite), 1));
    _separatorView->setAlpha(0);
    // Must agree with the alpha of 0 above, or setSeparatorHidden would take the first request to
    // show the separator as no change.
    _separatorHidden = true;
    // The toolkit's height for the style serves as the strip's width, since the bar runs down the
    // side of the screen.
    _statusBarWidth =
        TKStatusBar::heightForStyleOrientation(_requestedStyle, TKInterfaceOrientation::Portrait);
    _statusBarView = std::make_shared<TKStatusBarView>(Rect{}, true);
    _takeDataFromProvider(*_statusBarView);
    _takeButtonPresses(*_statusBarView);
    // Comes after both views are stored in their members: the layout places the separator only
    // when it is given the controller's own bar.
    _layoutStatusBar(*_statusBarView);
    _statusBarView->setOrientation(TKInterfaceOrientation::Portrait);
    const auto root = view();
    root->addSubview(_statusBarView);
    root->addSubview(_separatorView);
    const std::weak_ptr<KSCorvidStatusBarViewController> weakSelf =
        sharedFromThis<KSCorvidStatusBarViewController>();
    // The controller keeps the recognizer, so a strong capture of the controller would form a
    // cycle and neither would be freed.
    _backPressRecognizer =
        std::make_shared<TKTapGestureRecognizer>(nullptr, [weakSelf](TKGestureRecognizer& r) {
            if (const auto self = weakSelf.lock()) {
                self->_backPressed(r);
            }
        });
    _backPressRecognizer->setAllowedPressTypes({TKPressType::Back});
    root->addGestureRecognizer(_backPressRecognizer);
    // The bar may have been hidden before the view loaded. It then starts transparent, and its
    // style is requested when it is first shown.
    if (isStatusBarHidden()) {
        _statusBarView->setAlpha(0);
    } else {
        _requestStyleOnBar(_requestedStyle, nullptr);
    }
}

void KSCorvidStatusBarViewController::setStatusBarStyleDelegate(
    const std::shared_ptr<KSCorvidStatusBarStyleDelegate>& delegate) {
    if (delegate == _statusBarStyleDelegate.lock()) {
        return;
    }
    _statusBarStyleDelegate = delegate;
    // A new delegate may map the same style differently, so the style is requested again. Clearing
    // the delegate leaves the bar in the style it last received.
    if (!isStatusBarHidden() && delegate && _statusBarView) {
        _requestStyleOnBar(_requestedStyle, nullptr);
    }
}

void KSCorvidStatusBarViewController::_requestStyleOnBar(
    std::int64_t style, const std::shared_ptr<SWUIAnimationFactory>& factory) {
    if (!_statusBarView) {
        return;
    }
    const auto bar = _statusBarView;
    // Resolved before any animation starts, so the action below carries a fixed number and doesn't
    // ask the delegate itself.
    const long resolved = static_cast<long>(styleForRequestedStyleOverrides(style, 0));
    if (!factory) {
        bar->requestStyle(resolved);
        return;
    }
    SWUIAnimationFactory::animateWithFactoryActions(factory,
                                                    [bar, resolved] { bar->requestStyle(resolved); });
}

// Hiding is counted by reason: a caller adds or removes only its own, and the bar is touched only
// if isStatusBarHidden answers differently afterwards.
void KSCorvidStatusBarViewController::setStatusBarHiddenForReasonWithAnimationFactory(
    bool hidden, const std::string& reason, const std::shared_ptr<SWUIAnimationFactory>& factory) {
    KS_ASSERT(!reason.empty(), "must provide a valid hide reason to enable/disable");
    const bool wasHidden = isStatusBarHidden();
    if (hidden) {
        _statusBarHideReasons.insert(reason);
    } else {
        _statusBarHideReasons.erase(reason);
    }
    const bool nowHidden = isStatusBarHidden();
    if (wasHidden == nowHidden) {
        return;
    }
    // Style changes made while hidden were only stored, so the current one is applied here,
    // without animation, before the bar fades in.
    if (wasHidden) {
        _requestStyleOnBar(_requestedStyle, nullptr);
    }
    // Without a loaded view the reasons are still recorded, and loadView acts on them.
    if (!_statusBarView) {
        return;
    }
    const auto bar = _statusBarView;
    SWUIAnimationFactory::animateWithFactoryActions(factory,
                                                    [bar, nowHidden] { bar->setAlpha(nowHidden ? 0 : 1); });
}

void KSCorvidStatusBarViewController::updateStatusBarWithRequestedStyleAnimationFactory(
    std::int64_t style, const std::shared_ptr<SWUIAnimationFactory>& factory) {
    _requestedStyle = style;
    // Keeps loadView from replacing this style with the default if the view isn't loaded yet.
    _styleHasBeenRequested = true;
    if (!isStatusBarHidden()) {
        _requestStyleOnBar(style, factory);
    }
}

std::int64_t KSCorvidStatusBarViewController::styleForRequestedStyleOverrides(std::int64_t style,
                                                                              std::uint64_t overrides) const {
    const auto delegate = _statusBarStyleDelegate.lock();
    // Without a delegate the style passes through unchanged and the overrides have no effect.
    return delegate ? delegate->statusBarStyleForRequestedStyleOverrides(style, overrides) : style;
}

void KSCorvidStatusBarViewController::statusBarDidTriggerButtonTypeWithAction(std::int64_t buttonType,
                                                                              std::int64_t action) {
    if (const auto delegate = _statusBarStyleDelegate.lock()) {
        delegate->statusBarDidTriggerButtonTypeWithAction(buttonType, action);
    }
}

void KSCorvidStatusBarViewController::statusBarWillAnimateFromHeightToHeight(double, double toHeight) {
    // The bar's new height is the strip's width, so the layout is redone with it, which moves the
    // separator too.
    _statusBarWidth = toHeight;
    if (isViewLoaded() && _statusBarView) {
        _layoutStatusBar(*_statusBarView);
    }
}

// Builds a separate bar with the same data, button handling and frame as the real one and hands it
// to the caller without adding it to a view. The separator stays where it is, since the layout
// ignores it for any bar but the controller's own.
std::shared_ptr<TKStatusBarView>
KSCorvidStatusBarViewController::newFakeStatusBarWithStyle(std::int64_t style) {
    const long resolved = static_cast<long>(styleForRequestedStyleOverrides(style, 0));
    auto bar = std::make_shared<TKStatusBarView>(Rect{}, true);
    _takeDataFromProvider(*bar);
    _takeButtonPresses(*bar);
    _layoutStatusBar(*bar);
    bar->setOrientation(TKInterfaceOrientation::Portrait);
    bar->requestStyle(resolved);
    _layoutStatusBar(*bar);
    return bar;
}

void KSCorvidStatusBarViewController::_takeDataFromProvider(TKStatusBarView& bar) const {
    // A bar handed out by newFakeStatusBarWithStyle can outlive the controller and its provider;
    // it then falls back to the toolkit's own data.
    const std::weak_ptr<KSCorvidStatusBarStateProvider> weakProvider = _statusBarStateProvider;
    bar.setDataSource([weakProvider] {
        const auto provider = weakProvider.lock();
        return provider ? provider->statusBarData() : TKStatusBarView::statusBarData();
    });
}

void KSCorvidStatusBarViewController::_takeButtonPresses(TKStatusBarView& bar) {
    // Weak because the controller owns its bar, and the bar holds this handler.
    const std::weak_ptr<KSCorvidStatusBarViewController> weakSelf =
        sharedFromThis<KSCorvidStatusBarViewController>();
    bar.setButtonHandler([weakSelf](std::int64_t buttonType, std::int64_t action) {
        if (const auto self = weakSelf.lock()) {
            self->statusBarDidTriggerButtonTypeWithAction(buttonType, action);
        }
    });
}

void KSCorvidStatusBarViewController::setSeparatorHidden(bool hidden) {
    if (hidden == _separatorHidden) {
        return;
    }
    _separatorHidden = hidden;
    if (_separatorView) {
        _separatorView->setAlpha(hidden ? 0 : 1);
    }
}

void KSCorvidStatusBarViewController::_layoutStatusBar(TKStatusBarView& bar) {
    const Rect bounds = view()->bounds();
    const double width = _statusBarWidth;
    const double height = bounds.size.height;
    Rect separator;
    // In a view 800 wide with a strip of 40, right-hand drive puts the bar at x 760 and the
    // separator at 759; left-hand drive puts them at 0 and 40. The flexible margin is on the side
    // away from the driver, so the bar stays at its edge when the view is resized.
    if (_configuration->layoutJustification() == KSCorvidLayoutJustification::RightHandDrive) {
        bar.setFrame(Rect{{bounds.size.width - width, 0}, {width, height}});
        bar.setAutoresizingMask(TKViewAutoresizingFlexibleLeftMargin | TKViewAutoresizingFlexibleHeight);
        separator = Rect{{bounds.size.width - width - 1, 0}, {1, height}};
    } else {
        bar.setFrame(Rect{{0, 0}, {width, height}});
        bar.setAutoresizingMask(TKViewAutoresizingFlexibleRightMargin | TKViewAutoresizingFlexibleHeight);
        separator = Rect{{width, 0}, {1, height}};
    }
    if (_separatorView && &bar == _statusBarView.get()) {
        _separatorView->setFrame(separator);
        // With the bar's own mask the separator moves and stretches along with it.
        _separatorView->setAutoresizingMask(bar.autoresizingMask());
    }
}

void KSCorvidStatusBarViewController::_backPressed(TKGestureRecognizer& recognizer) {
    // Acts on the ended state alone, so the recognizer's other states don't reach the delegate as
    // back presses.
    if (recognizer.state() != TKGestureRecognizerState::Ended) {
        return;
    }
    if (const auto delegate = _delegate.lock()) {
        delegate->handleStatusBarBackPress();
    }
}
