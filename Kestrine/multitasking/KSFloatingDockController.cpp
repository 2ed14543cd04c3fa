/*
 * Builds the dock's window when asked and takes it down again, with the window pointer as the one
 * sign that the dock is up. Notifications and the control centre's callbacks drive show() and
 * hide(); show() gathers the items, lays them out in a view turned to the interface's orientation
 * and hangs a pan and a tap on it. The pan lifts a copy of an icon and ends in _drop, which hides
 * the dock before it calls the openBeside hook. The plate, the items and the drag state live as
 * long as the window and are cleared with it.
 */
#include "multitasking/KSFloatingDockController.h"

#include "applications/KSApplication.h"
#include "base/KSActiveInterfaceOrientationFollowingWindow.h"
#include "base/KSNotifications.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "icons/KSApplicationIcon.h"
#include "icons/KSIcon.h"
#include "settings/KSPrototypeController.h"
#include "workspace/KSToAppsWorkspaceTransaction.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "graphics/InterfaceOrientation.h"
#include "graphics/TKColor.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKTapGestureRecognizer.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewController.h"

#include <utility>

namespace {

// Between the control centre (lock screen + 40) and picture in picture (+ 30).
constexpr TKWindowLevel kWindowLevel = KSPrototypeController::kLockScreenWindowLevel + 20;

// Supplies a bare view, so that show() can put a turned view of its own inside it.
class RootViewController final : public TKViewController {
public:
    void loadView() override { setView(std::make_shared<TKView>()); }
};

} // namespace

// Registration waits until the shared pointer exists: _observeNotifications takes a weak pointer
// to the controller, which cannot be had inside the constructor.
std::shared_ptr<KSFloatingDockController> KSFloatingDockController::withHooks(Hooks hooks) {
    auto controller = std::make_shared<KSFloatingDockController>(std::move(hooks));
    controller->_observeNotifications();
    return controller;
}

KSFloatingDockController::KSFloatingDockController(Hooks hooks) : _hooks(std::move(hooks)) {
    // The hooks are later called without a check, so an empty one has to be stopped here.
    KS_PARAMETER_ASSERT(_hooks.dockIcons && _hooks.mayShow && _hooks.openBeside);
}

KSFloatingDockController::~KSFloatingDockController() {
    // The weak pointers in the blocks have expired by now, so hide() is called directly; it needs
    // no shared pointer to this object.
    NotificationCenter::defaultCenter()->removeObserver(this);
    hide();
}

void KSFloatingDockController::_observeNotifications() {
    const auto center = NotificationCenter::defaultCenter();
    const std::weak_ptr<KSFloatingDockController> weakSelf = sharedFromThis<KSFloatingDockController>();
    // The control centre is made after the layout: the dock starts hearing
    // it when it first comes, which is before its first swipe settles.
    center->addObserver(weakSelf, std::string(KSControlCenterControllerWillPresentNotification), nullptr,
                        [weakSelf](const Notification& notification) {
                            const auto self = weakSelf.lock();
                            const auto controlCenter =
                                std::dynamic_pointer_cast<KSControlCenterController>(notification.object());
                            // A notification whose object is missing or of another type is
                            // ignored, and the flags stay as they were.
                            if (!self || !controlCenter) {
                                return;
                            }
                            // The notification may come again with later presentations; the flag
                            // keeps the controller from being added as an observer twice.
                            if (!self->_observingControlCenter) {
                                self->_observingControlCenter = true;
                                controlCenter->addObserver(self);
                            }
                            // Set by hand because the observer was perhaps added too late to hear
                            // controlCenterWillPresent for this first presentation.
                            self->_presentationSwipeUnderway = true;
                        });
    for (const std::string_view name : {KSHomescreenIconsWillAppearNotification, KSAppWillBecomeForegroundNotification,
                                        KSDeviceLockStateChangedNotification}) {
        // The block does not read the notification, so a change of the lock state hides the dock
        // in either direction.
        center->addObserver(weakSelf, std::string(name), nullptr, [weakSelf](const Notification&) {
            if (const auto self = weakSelf.lock()) {
                self->hide();
            }
        });
    }
}

bool KSFloatingDockController::show() {
    // Also false when the dock is already up, and the hook is not asked then.
    if (_window || !_hooks.mayShow()) {
        return false;
    }
    // The items are gathered before a window is made, so a dock without application icons leaves
    // nothing to undo.
    std::vector<DockItem> items;
    for (const auto& icon : _hooks.dockIcons()) {
        const auto applicationIcon = std::dynamic_pointer_cast<KSApplicationIcon>(icon);
        auto application = applicationIcon ? applicationIcon->application() : nullptr;
        // An icon without an application is left out and leaves no gap, since positions are
        // counted over `items`.
        if (!application) {
            continue;
        }
        items.push_back({std::move(application),
                         TKImageView::withImage(icon->getStandardIconImageForLocation(KSIconLocation::Dock))});
    }
    if (items.empty()) {
        return false;
    }
    const auto root = std::make_shared<RootViewController>();
    _window = KSActiveInterfaceOrientationFollowingWindow::withScreenDebugNameRootViewController(
        nullptr, std::string(kWindowDebugName), root);
    _window->setWindowLevel(kWindowLevel);
    _window->setBackgroundColor(TKColor::clearColor());
    // Shown first, the window takes the interface's orientation; the dock is
    // laid out in a view turned to it.
    _window->setHidden(false);
    const auto windowView = root->view();
    windowView->setBackgroundColor(TKColor::clearColor());
    const TKInterfaceOrientation orientation = _window->interfaceOrientation();
    const auto rootView = std::make_shared<TKView>();
    // Bounds and centre are set instead of a frame because the view is about to carry a rotation,
    // under which a frame no longer describes its own size.
    rootView->setBounds({{0, 0}, TKSizeForInterfaceOrientation(windowView->bounds().size, orientation)});
    rootView->setCenter({windowView->bounds().midX(), windowView->bounds().midY()});
    rootView->setTransform(TKInterfaceOrientationTransform(orientation));
    windowView->addSubview(rootView);

    const Rect bounds = rootView->bounds();
    const double count = static_cast<double>(items.size());
    // Four icons give 4 * 60 + 3 * 24 + 2 * 14 = 340 points across and 60 + 28 = 88 down. In
    // bounds of 1024 by 768 the plate then starts at x = 512 - 170 = 342 and y = 768 - 12 - 88 =
    // 668.
    const Size plateSize{count * kIconSize + (count - 1) * kIconSpacing + 2 * kPlatePadding,
                         kIconSize + 2 * kPlatePadding};
    const Rect plateFrame{{bounds.midX() - plateSize.width / 2, bounds.maxY() - kBottomMargin - plateSize.height},
                          plateSize};
    _plate = std::make_shared<TKView>();
    _plate->setFrame(plateFrame);
    _plate->setBackgroundColor(TKColor::withWhiteAlpha(0.92, 1));
    _plate->layer()->setCornerRadius(kPlateCornerRadius);
    for (std::size_t index = 0; index < items.size(); ++index) {
        // Icons start at 14, 98, 182 and 266; the fourth ends at 326, which leaves the 14 points
        // of padding in a plate 340 wide.
        const double x = kPlatePadding + static_cast<double>(index) * (kIconSize + kIconSpacing);
        items[index].view->setFrame({{x, kPlatePadding}, {kIconSize, kIconSize}});
        _plate->addSubview(items[index].view);
    }
    rootView->addSubview(_plate);
    // From here on the vector must stay unchanged while a drag lasts, because _draggedItem points
    // into it.
    _items = std::move(items);

    // The controller holds the plate and the plate its recognizers; a strong pointer in their
    // blocks would close a cycle.
    const std::weak_ptr<KSFloatingDockController> weakSelf = sharedFromThis<KSFloatingDockController>();
    const auto pan = std::make_shared<TKPanGestureRecognizer>(
        shared_from_this(), [weakSelf](TKGestureRecognizer& recognizer) {
            if (const auto self = weakSelf.lock()) {
                self->_handlePan(static_cast<TKPanGestureRecognizer&>(recognizer));
            }
        });
    _plate->addGestureRecognizer(pan);
    const auto tap = std::make_shared<TKTapGestureRecognizer>(
        shared_from_this(), [weakSelf](TKGestureRecognizer& recognizer) {
            const auto self = weakSelf.lock();
            // A tap delivered after hide() finds no plate, hence the look at the window first. The
            // location is taken in the plate's superview, where the plate's frame is measured.
            if (self && self->_window && recognizer.state() == TKGestureRecognizerState::Ended) {
                self->_handleTapOutside(recognizer.locationInView(self->_plate->superview()));
            }
        });
    rootView->addGestureRecognizer(tap);

    // Up from below the bottom edge.
    _plate->setTransform(AffineTransform::makeTranslation(0, plateSize.height + kBottomMargin));
    // The starting offset is 88 + 12 = 100 points, which puts the plate's top at 668 + 100 = 768,
    // just at the bottom edge. The block holds the plate itself, so hide() may drop _plate while
    // the animation runs.
    TKView::animateWithDurationAnimations(kAnimationDuration, [plate = _plate] {
        plate->setTransform(AffineTransform::identity());
    });
    KSLogCommon().info("The dock floats over the application with %lu icons", _items.size());
    return true;
}

// May be called at any time, also with no dock up. A drag underway is dropped without opening
// anything: with the window gone, later pan events return early.
void KSFloatingDockController::hide() {
    if (!_window) {
        return;
    }
    _window->setHidden(true);
    _window = nullptr;
    _plate = nullptr;
    _items.clear();
    _draggedItem = nullptr;
    _draggedView = nullptr;
}

// Takes a point in the plate's coordinates. The padding and the gaps between icons give null, and
// the pointer returned holds until _items changes.
const KSFloatingDockController::DockItem* KSFloatingDockController::_itemAt(const Point& location) const {
    for (const auto& item : _items) {
        if (item.view->frame().containsPoint(location)) {
            return &item;
        }
    }
    return nullptr;
}

void KSFloatingDockController::_handleTapOutside(const Point& location) {
    if (_plate && !_plate->frame().containsPoint(location)) {
        hide();
    }
}

void KSFloatingDockController::_handlePan(TKPanGestureRecognizer& recognizer) {
    if (!_window) {
        return;
    }
    const auto rootView = _plate->superview();
    const Point location = recognizer.locationInView(rootView);
    switch (recognizer.state()) {
    case TKGestureRecognizerState::Began: {
        // The icon is looked up in the plate's coordinates, while the copy moves in those of the
        // view around it, so that it can leave the plate.
        _draggedItem = _itemAt(recognizer.locationInView(_plate));
        // With no icon under the finger both drag fields stay null, and the rest of this pan does
        // nothing.
        if (!_draggedItem) {
            return;
        }
        _draggedView = TKImageView::withImage(_draggedItem->view->image());
        _draggedView->setFrame({{0, 0}, {kIconSize, kIconSize}});
        _draggedView->setCenter(location);
        _draggedItem->view->setAlpha(0.3);
        rootView->addSubview(_draggedView);
        break;
    }
    case TKGestureRecognizerState::Changed:
        if (_draggedView) {
            _draggedView->setCenter(location);
        }
        break;
    case TKGestureRecognizerState::Ended:
        _drop(location);
        break;
    case TKGestureRecognizerState::Cancelled:
    case TKGestureRecognizerState::Failed:
        // Without a location _drop puts the icon back and stops there.
        _drop(std::nullopt);
        break;
    default:
        break;
    }
}

void KSFloatingDockController::_drop(std::optional<Point> location) {
    if (!_draggedItem) {
        return;
    }
    // A copy of the pointer is kept because hide() below clears the items that own it.
    const auto application = _draggedItem->application;
    const Rect bounds = _plate->superview()->bounds();
    _draggedView->removeFromSuperview();
    _draggedView = nullptr;
    _draggedItem->view->setAlpha(1);
    _draggedItem = nullptr;
    // In bounds 1024 wide the zone begins at 1024 - 220 = 804: x = 804 opens, x = 803 does not.
    // The height plays no part.
    if (!location || location->x < bounds.maxX() - kSideDropZoneWidth) {
        return;
    }
    KSLogCommon().info("%{public}@ dropped beside the application in front", application->bundleIdentifier());
    // The dock goes first; a further hide() set off by the opening then finds nothing to do.
    hide();
    _hooks.openBeside(application);
}

void KSFloatingDockController::controlCenterWillPresent() { _presentationSwipeUnderway = true; }

void KSFloatingDockController::controlCenterWillFinishTransitionOpenWithDuration(bool open, double) {
    // Closing a control centre that was open does not count: its opening finished with `open` true
    // and cleared the flag, so the later finish with `open` false finds no swipe underway.
    const bool fellShort = _presentationSwipeUnderway && !open;
    _presentationSwipeUnderway = false;
    if (fellShort) {
        show();
    }
}
