/*
 * Turns a firm press on an icon into a small state machine that goes from idle to peeking to
 * showing and back. Recognizer events enter through one handler, which sets up a window, dims it
 * by force, and then swaps the peek for a platter of tappable rows. Dismissals meet in one routine
 * that queues completions and tears down once. Each state change is mirrored in a process-wide
 * record, so the window must exist before the state leaves idle and be dropped before it returns
 * there.
 */
#include "kestrineui/KSUIAppIconFirmpressController.h"

#include "kestrineui/KSUIFirmpressGestureRecognizer.h"
#include "kestrineui/KSUIIconFirmpressController.h"

#include "kestrinefoundation/KSFParallaxApplication.h"

#include "foundation/Logger.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKImage.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKTapGestureRecognizer.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

#include <algorithm>
#include <utility>

namespace {

Logger& firmpressLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.kestrineui", "AppIconFirmpress");
    return logger;
}

// Just below the status bar: above the home screen, under what is always on top.
constexpr TKWindowLevel kWindowLevel = TKWindowLevelStatusBar - 1;
constexpr double kPlatterGap = 12;
constexpr double kScreenMargin = 12;
constexpr double kPlatterCornerRadius = 14;
constexpr double kTitleInset = 16;
constexpr double kItemIconSide = 28;
constexpr double kTitleFontSize = 17;

} // namespace

// Static items fill the slots first, so dynamic ones get only what is left: three static and three
// dynamic items give the three static ones and the first dynamic one. Order within each list is
// kept and duplicates are not merged.
std::vector<KSSApplicationShortcutItem> KSUIAppIconFirmpressController::
    filteredApplicationShortcutItemsWithStaticApplicationShortcutItemsDynamicApplicationShortcutItems(
        const std::vector<KSSApplicationShortcutItem>& staticItems,
        const std::vector<KSSApplicationShortcutItem>& dynamicItems) {
    std::vector<KSSApplicationShortcutItem> items;
    for (const auto* list : {&staticItems, &dynamicItems}) {
        for (const auto& item : *list) {
            // Tested before the push, so the result stops at exactly the maximum and the return
            // leaves both loops at once.
            if (items.size() == kMaximumApplicationShortcutItems) {
                return items;
            }
            items.push_back(item);
        }
    }
    return items;
}

KSUIAppIconFirmpressController::KSUIAppIconFirmpressController() = default;

// The shared record is cleared only if this controller left idle, because an idle one has nothing
// of its own there and would wipe what another controller had put in. The window is hidden
// explicitly since a running fade's closure can still hold a reference to it.
KSUIAppIconFirmpressController::~KSUIAppIconFirmpressController() {
    if (_state != Idle) {
        KSUIIconFirmpressController::_setPeekingOrShowing(false);
        KSUIIconFirmpressController::_setDismissHandler(nullptr);
        KSUIIconFirmpressController::_setWindows({});
    }
    if (_window) {
        _window->setHidden(true);
    }
}

void KSUIAppIconFirmpressController::startHandlingGestureRecognizer(
    const std::shared_ptr<KSUIFirmpressGestureRecognizer>& recognizer) {
    if (!recognizer) {
        return;
    }
    // The callback holds the controller weakly, so a press that arrives after the controller is
    // gone does nothing. Getting that weak pointer requires the controller to be owned by a
    // shared_ptr already.
    const std::weak_ptr<KSUIAppIconFirmpressController> weakSelf = sharedFromThis<KSUIAppIconFirmpressController>();
    recognizer->addTargetAction(shared_from_this(), [weakSelf](TKGestureRecognizer& sender) {
        if (const auto self = weakSelf.lock()) {
            self->_handleGestureRecognizer(static_cast<KSUIFirmpressGestureRecognizer&>(sender));
        }
    });
}

void KSUIAppIconFirmpressController::stopHandlingGestureRecognizer(
    const std::shared_ptr<KSUIFirmpressGestureRecognizer>& recognizer) {
    if (!recognizer) {
        return;
    }
    recognizer->removeTarget(shared_from_this());
    // Only the press the menu belongs to closes it; dropping any other recognizer leaves a showing
    // menu alone.
    if (activeGestureRecognizer() == recognizer) {
        dismissAnimatedWithCompletionHandler(false, nullptr);
    }
}

Rect KSUIAppIconFirmpressController::platterFrame() const {
    return _platterView ? _platterView->frame() : Rect{};
}

// Runs for every state change of every handled recognizer. A Began may claim the idle menu, and
// the same event then falls through to the force handling below, so a press that starts with some
// force dims at once.
void KSUIAppIconFirmpressController::_handleGestureRecognizer(KSUIFirmpressGestureRecognizer& recognizer) {
    using S = TKGestureRecognizerState;
    const S state = recognizer.state();
    if (state == S::Began) {
        // One press at a time: a second icon pressed during a peek, a showing menu or a fade-out
        // is ignored before the delegate is even asked.
        if (_state != Idle || _dismissing) {
            return;
        }
        const auto delegate = _delegate.lock();
        if (delegate && !delegate->appIconFirmpressControllerShouldHandleGestureRecognizer(*this, recognizer)) {
            return;
        }
        _setupWithGestureRecognizer(recognizer.sharedFromThis<KSUIFirmpressGestureRecognizer>());
    }
    // Drops events from recognizers that did not claim the menu, and everything once it shows,
    // which is why lifting the finger leaves the platter up. A press whose icon had nothing to
    // offer also stops here, as the teardown cleared the active recognizer, until its next Began.
    if (activeGestureRecognizer().get() != &recognizer || _dismissing || _state == Showing) {
        return;
    }
    if (state == S::Began || state == S::Changed) {
        if (recognizer.firmpressCompleted()) {
            _presentAnimatedWithCompletionHandler(true, nullptr);
        } else {
            _peekAnimatedWithRelativeTouchForceAllowSmoothing(false, recognizer.firmpressProgress(), true);
        }
    } else if (state == S::Ended || state == S::Cancelled) {
        // The press lifted before it grew firm.
        dismissAnimatedWithCompletionHandler(false, nullptr);
    }
}

void KSUIAppIconFirmpressController::_setupWithGestureRecognizer(
    const std::shared_ptr<KSUIFirmpressGestureRecognizer>& recognizer) {
    if (!recognizer || _state != Idle || _dismissing) {
        return;
    }
    // Held weakly: if the recognizer goes away mid-menu, the delegate calls that need it are
    // skipped and the menu can still close.
    _recognizer = recognizer;
    const Rect bounds = TKScreen::mainScreen()->bounds();
    _window = std::make_shared<TKWindow>(bounds);
    _window->setWindowLevel(kWindowLevel);
    _dimmingView = std::make_shared<TKView>(bounds);
    _dimmingView->setBackgroundColor(TKColor::blackColor());
    // Starts fully transparent, so unhiding the window changes nothing on screen until the first
    // force value arrives.
    _dimmingView->setAlpha(0);
    const std::weak_ptr<KSUIAppIconFirmpressController> weakSelf = sharedFromThis<KSUIAppIconFirmpressController>();
    _dimmingView->addGestureRecognizer(
        std::make_shared<TKTapGestureRecognizer>(nullptr, [weakSelf](TKGestureRecognizer& tap) {
            const auto self = weakSelf.lock();
            // A tap on the dimmed area counts only while the platter shows; during a peek the lift
            // of the press itself ends things.
            if (self && tap.state() == TKGestureRecognizerState::Ended && self->_state == Showing) {
                self->dismissAnimatedWithCompletionHandler(true, nullptr);
            }
        }));
    _window->addSubview(_dimmingView);
    _window->setHidden(false);
    // Must come last, because entering the state publishes the window and the dismiss handler to
    // the shared record.
    _setState(Peeking);
}

void KSUIAppIconFirmpressController::_peekAnimatedWithRelativeTouchForceAllowSmoothing(bool animated,
                                                                                        double relativeForce,
                                                                                        bool) {
    if (_state != Peeking || !_dimmingView) {
        return;
    }
    // Force is clamped before scaling: 0.5 gives an alpha of 0.225, and 1.7 gives the full 0.45
    // rather than something darker.
    const double alpha = kDimmingAlpha * std::clamp(relativeForce, 0.0, 1.0);
    // A local reference lets the animation closure keep the view alive if the menu is torn down
    // meanwhile.
    const std::shared_ptr<TKView> dimming = _dimmingView;
    if (animated) {
        TKView::animateWithDurationAnimations(kPeekAnimationDuration, [dimming, alpha] { dimming->setAlpha(alpha); });
    } else {
        dimming->setAlpha(alpha);
    }
}

// Moves a peek to the showing state. The completion runs on each path, including the early ones
// where nothing is presented; without a data source the peek simply stays as it is.
void KSUIAppIconFirmpressController::_presentAnimatedWithCompletionHandler(bool animated,
                                                                           std::function<void()> completion) {
    const auto recognizer = activeGestureRecognizer();
    const auto dataSource = _dataSource.lock();
    if (_state != Peeking || _dismissing || !recognizer || !dataSource) {
        if (completion) {
            completion();
        }
        return;
    }
    auto items = dataSource->appIconFirmpressControllerApplicationShortcutItemsForGestureRecognizer(*this, *recognizer);
    if (!items || items->empty()) {
        // Nothing was shown, so nothing is dismissed: the press stays the
        // icon's own touch, which a lift taps and a hold long-presses.
        firmpressLog().info("Nothing to offer for the firm press; leaving the touch to the icon");
        _tearDown();
        if (completion) {
            completion();
        }
        return;
    }
    // The rows built later refer to items by index, so this list must keep its order and contents
    // for as long as the platter stands.
    _items = std::move(*items);
    const auto delegate = _delegate.lock();
    if (delegate) {
        delegate->appIconFirmpressControllerWillPresentForGestureRecognizer(*this, *recognizer);
    }
    const Rect iconFrame = dataSource->appIconFirmpressControllerIconViewFrameForGestureRecognizer(*this, *recognizer);
    // Jumps to the full dimming, whatever force the last peek step had reached.
    _dimmingView->setAlpha(kDimmingAlpha);
    _iconViewCopy = dataSource->appIconFirmpressControllerNewIconViewCopyForGestureRecognizer(*this, *recognizer);
    if (_iconViewCopy) {
        // The window fills the screen from its origin: screen points are its own.
        _iconViewCopy->setFrame(iconFrame);
        if (const auto parallax =
                dataSource->appIconFirmpressControllerParallaxSettingsForGestureRecognizer(*this, *recognizer)) {
            KSFApplyParallaxSettingsToView(*parallax, _iconViewCopy);
        }
        _window->addSubview(_iconViewCopy);
    }
    // The platter goes into the window after the dimming view and the icon copy, so it is drawn
    // above both and gets touches first.
    _buildPlatter(iconFrame);
    // Set before the delegate hears of the presentation, so that it already finds the showing
    // state and the items when it asks.
    _setState(Showing);
    if (delegate) {
        delegate->appIconFirmpressControllerDidPresentForGestureRecognizer(*this, *recognizer);
    }
    if (!animated) {
        if (completion) {
            completion();
        }
        return;
    }
    // Only the platter fades in; the dimming and the icon copy are already in place. The
    // completion waits for the animation's end and ignores whether it ran to its finish.
    const std::shared_ptr<TKView> platter = _platterView;
    platter->setAlpha(0);
    TKView::animateWithDurationAnimationsCompletion(
        kPresentationDuration, [platter] { platter->setAlpha(1); },
        [completion = std::move(completion)](bool) {
            if (completion) {
                completion();
            }
        });
}

// Places the platter and fills it with one row per item. On a 375 by 667 screen, two items are 112
// high: an icon spanning x 20 to 80 and y 100 to 160 puts the platter at (20, 172). An icon
// spanning y 560 to 620 would need 632 + 112 = 744, past the limit of 655, so the platter moves
// above it to 560 - 12 - 112 = 436.
void KSUIAppIconFirmpressController::_buildPlatter(const Rect& iconFrame) {
    const Rect bounds = _window->bounds();
    const double height = kRowHeight * static_cast<double>(_items.size());
    // Beside the icon's half of the screen, below it when there is room.
    double x = iconFrame.midX() < bounds.midX() ? iconFrame.minX() : iconFrame.maxX() - kPlatterWidth;
    // The inner max keeps the upper bound from falling below the lower one on a screen narrower
    // than 284 points, which std::clamp does not allow.
    x = std::clamp(x, kScreenMargin, std::max(kScreenMargin, bounds.width() - kScreenMargin - kPlatterWidth));
    double y = iconFrame.maxY() + kPlatterGap;
    if (y + height > bounds.height() - kScreenMargin) {
        // When the space above is too short as well, the top is pinned to the margin.
        y = std::max(kScreenMargin, iconFrame.minY() - kPlatterGap - height);
    }
    _platterView = std::make_shared<TKView>(Rect{{x, y}, {kPlatterWidth, height}});
    _platterView->setBackgroundColor(TKColor::withWhiteAlpha(0.97, 1));
    _platterView->layer()->setCornerRadius(kPlatterCornerRadius);
    _platterView->setClipsToBounds(true);
    const std::weak_ptr<KSUIAppIconFirmpressController> weakSelf = sharedFromThis<KSUIAppIconFirmpressController>();
    for (std::size_t index = 0; index < _items.size(); ++index) {
        const KSSApplicationShortcutItem& item = _items[index];
        const double top = kRowHeight * static_cast<double>(index);
        auto row = std::make_shared<TKView>(Rect{{0, top}, {kPlatterWidth, kRowHeight}});
        if (index > 0) {
            auto separator = std::make_shared<TKView>(Rect{{0, 0}, {kPlatterWidth, 0.5}});
            separator->setBackgroundColor(TKColor::withWhiteAlpha(0.75, 1));
            row->addSubview(separator);
        }
        // The width leaves one inset before the title, one between title and image, and one after
        // the image: 260 - 48 - 28 = 184, so the title ends at 200 and the image starts at 216.
        auto title = std::make_shared<TKLabel>(
            Rect{{kTitleInset, 0}, {kPlatterWidth - 3 * kTitleInset - kItemIconSide, kRowHeight}});
        title->setText(item.localizedTitle());
        title->setFont(TKFont::systemFontOfSize(kTitleFontSize));
        title->setTextColor(TKColor::blackColor());
        row->addSubview(title);
        // Only icons that carry their own image data give a picture. A missing icon or one of
        // another kind casts to null, and the row keeps the empty space at its end.
        const auto* image = dynamic_cast<const KSSApplicationShortcutCustomImageIcon*>(item.icon().get());
        if (const auto picture = image ? TKImage::imageWithData(image->imageData()) : nullptr) {
            auto imageView = std::make_shared<TKImageView>(picture);
            imageView->setFrame({{kPlatterWidth - kTitleInset - kItemIconSide, (kRowHeight - kItemIconSide) / 2},
                                 {kItemIconSide, kItemIconSide}});
            row->addSubview(imageView);
        }
        if (const auto& badge = item.badgeView()) {
            // Centred on the icon's upper trailing corner.
            const Point corner{kPlatterWidth - kTitleInset, (kRowHeight - kItemIconSide) / 2};
            badge->setCenter(corner);
            row->addSubview(badge);
        }
        // The controller owns the platter, and through it this closure, so a strong reference here
        // would form a cycle and keep the controller alive.
        row->addGestureRecognizer(std::make_shared<TKTapGestureRecognizer>(nullptr, [weakSelf, index](TKGestureRecognizer& tap) {
            const auto self = weakSelf.lock();
            if (self && tap.state() == TKGestureRecognizerState::Ended) {
                self->activateApplicationShortcutItemAtIndex(index);
            }
        }));
        _platterView->addSubview(row);
    }
    _window->addSubview(_platterView);
}

// Returns true when the choice was taken, also when the delegate declines activation and deals
// with the item itself. It returns false when no menu shows, the index is out of range, or there
// is no application or handler to open it with; in that last case the menu still closes.
bool KSUIAppIconFirmpressController::activateApplicationShortcutItemAtIndex(std::size_t index) {
    if (_state != Showing || _dismissing) {
        firmpressLog().error("Refusing to activate shortcut item %lu: no menu shows", index);
        return false;
    }
    if (index >= _items.size()) {
        firmpressLog().error("Refusing to activate shortcut item %lu: the menu has %lu", index, _items.size());
        return false;
    }
    // Copied because a teardown empties the list, while the item is still needed by the handler
    // after the dismissal has begun.
    const KSSApplicationShortcutItem item = _items[index];
    const auto recognizer = activeGestureRecognizer();
    const auto delegate = _delegate.lock();
    const bool activates =
        !delegate || !recognizer ||
        delegate->appIconFirmpressControllerShouldActivateApplicationShortcutItemAtIndexForGestureRecognizer(
            *this, item, index, *recognizer);
    // The item's own target wins; the data source is asked for the icon's application only when
    // the item names none and is really to be activated.
    std::optional<std::string> bundleIdentifier = item.bundleIdentifierToLaunch();
    if (activates && !bundleIdentifier && recognizer) {
        if (const auto dataSource = _dataSource.lock()) {
            bundleIdentifier =
                dataSource->appIconFirmpressControllerApplicationBundleIdentifierForGestureRecognizer(*this, *recognizer);
        }
    }
    // Closing starts before the handler runs. From here the dismissing flag makes a second tap on
    // a row during the fade be refused, so one menu activates at most one item.
    dismissAnimatedWithCompletionHandler(true, nullptr);
    if (!activates) {
        return true;
    }
    if (!bundleIdentifier || !_activationHandler) {
        firmpressLog().error("Cannot activate shortcut item %@: no application to open it", item.type());
        return false;
    }
    _activationHandler(item, *bundleIdentifier);
    return true;
}

void KSUIAppIconFirmpressController::dismissAnimatedWithCompletionHandler(bool animated,
                                                                          std::function<void()> completion) {
    if (_state == Idle) {
        if (completion) {
            completion();
        }
        return;
    }
    // Queued before the check below, so a caller that arrives during a fade has its completion run
    // when that fade ends. Even an unanimated request joins the running fade rather than cutting
    // it short.
    if (completion) {
        _dismissalCompletions.push_back(std::move(completion));
    }
    if (_dismissing) {
        return;
    }
    // Raised before the delegate is told, so a dismissal asked for from inside that call only
    // queues its completion and does not start a second one.
    _dismissing = true;
    const auto recognizer = activeGestureRecognizer();
    const auto delegate = _delegate.lock();
    if (delegate && recognizer) {
        delegate->appIconFirmpressControllerWillDismissForGestureRecognizer(*this, *recognizer);
    }
    if (!animated) {
        _finishDismissal();
        return;
    }
    const std::weak_ptr<KSUIAppIconFirmpressController> weakSelf = sharedFromThis<KSUIAppIconFirmpressController>();
    const std::shared_ptr<TKWindow> window = _window;
    TKView::animateWithDurationAnimationsCompletion(
        kDismissalDuration, [window] { window->setAlpha(0); },
        [weakSelf](bool) {
            if (const auto self = weakSelf.lock()) {
                self->_finishDismissal();
            }
        });
}

void KSUIAppIconFirmpressController::_finishDismissal() {
    if (!_dismissing) {
        return;
    }
    // Fetched first, since the teardown clears the active recognizer that the delegate call below
    // needs.
    const auto recognizer = activeGestureRecognizer();
    _tearDown();
    // State and flag are both reset before anyone is told, so the delegate or a completion may
    // start a new menu right away.
    _dismissing = false;
    const auto delegate = _delegate.lock();
    if (delegate && recognizer) {
        delegate->appIconFirmpressControllerDidDismissForGestureRecognizer(*this, *recognizer);
    }
    // The list is swapped out before it is walked, so a completion that asks for another dismissal
    // adds to a fresh list and not to the one being iterated.
    for (const auto& completion : std::exchange(_dismissalCompletions, {})) {
        completion();
    }
}

// Leaves the dismissing flag and the queued completions alone; those belong to the finishing step.
// Hiding comes before the release because closures and the shared record may still hold the
// window.
void KSUIAppIconFirmpressController::_tearDown() {
    if (_window) {
        _window->setHidden(true);
    }
    _window.reset();
    _dimmingView.reset();
    _iconViewCopy.reset();
    _platterView.reset();
    _items.clear();
    _recognizer.reset();
    _setState(Idle);
}

// The one place where a living controller writes the shared record, and only on a real change, so
// setting idle twice does not touch it again.
void KSUIAppIconFirmpressController::_setState(State state) {
    if (_state == state) {
        return;
    }
    _state = state;
    KSUIIconFirmpressController::_setPeekingOrShowing(state != Idle);
    if (state == Idle) {
        KSUIIconFirmpressController::_setDismissHandler(nullptr);
        KSUIIconFirmpressController::_setWindows({});
        return;
    }
    KSUIIconFirmpressController::_setWindows({_window});
    const std::weak_ptr<KSUIAppIconFirmpressController> weakSelf = sharedFromThis<KSUIAppIconFirmpressController>();
    // If the controller has gone by the time a dismissal is asked for, the caller's completion
    // still runs, so nobody is left waiting.
    KSUIIconFirmpressController::_setDismissHandler([weakSelf](bool animated, std::function<void()> completion) {
        if (const auto self = weakSelf.lock()) {
            self->dismissAnimatedWithCompletionHandler(animated, std::move(completion));
        } else if (completion) {
            completion();
        }
    });
}
