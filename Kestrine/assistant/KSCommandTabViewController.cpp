/*
 * Builds and lays out the bar and keeps track of which icon is selected. The constructor takes the
 * recent items and works out the capacity, viewDidLoad turns them into icon views with the home
 * screen last, and the layout centres the panel round them. Icon views and their display items sit
 * in two parallel vectors, so one selected index serves both. Moving the selection changes the
 * index, the labels and the highlight; the delegate is told about a choice or a dismissal and does
 * the actual work.
 */
#include "assistant/KSCommandTabViewController.h"

#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewLabel.h"
#include "icons/KSKestrineApplicationIcon.h"
#include "icons/KSLeafIcon.h"
#include "scenes/KSDisplayItem.h"
#include "switcher/KSAppSwitcherModel.h"
#include "workspace/KSHomeScreenWorkspaceProvider.h"
#include "workspace/KSMainWorkspace.h"

#include "graphics/TKColor.h"
#include "rearward/RWSHIDEvent.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKBackdropViewSettings.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKView.h"
#include "welkin/WKDisplayManager.h"

#include <algorithm>
#include <utility>

namespace {

// The panel's blur: the toolkit's dark style with hard edges and a light,
// colourless darkening laid over it.
constexpr std::int64_t kPanelBackdropStyle = 2060;
constexpr double kPanelBlurHardEdges = 10;
constexpr double kPanelDarkeningBrightness = 0.92;
// The highlight behind the selected icon.
constexpr double kSelectionCornerRadius = 24;
constexpr double kSelectionWhite = 0.55;
constexpr double kSelectionAlpha = 0.6;
constexpr std::int64_t kIconLegibilityStyle = 1;

// Shared by all instances and rewritten by each constructor. Both are 0 until the first view
// controller is made, so the static getters return 0 before that.
double gSideMargin = 0;
std::size_t gIconCapacity = 0;

bool isPortrait(TKInterfaceOrientation orientation) {
    return orientation == TKInterfaceOrientation::Portrait ||
           orientation == TKInterfaceOrientation::PortraitUpsideDown;
}

void workOutLayoutValues() {
    const auto& host = KSShellServices::current().base().windowHost();
    const auto orientation =
        host ? host->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
    const bool tablet = KSDeviceIsTablet();
    // The display is asked only on a tablet; on other devices tall is false and the smaller
    // capacities apply. A tablet that is not tall gets 6 slots in portrait and 8 in landscape.
    const bool tall =
        tablet && WKDisplayManager::sharedInstance()->mainDisplay()->referenceBounds().size.height >
                      KSCommandTabViewController::kTallScreenHeight;
    if (isPortrait(orientation)) {
        gSideMargin = 9;
        gIconCapacity = tall ? 7 : 6;
    } else {
        gSideMargin = 19;
        gIconCapacity = tall ? 10 : 8;
    }
}

std::shared_ptr<TKBackdropViewSettings> panelBlurSettings() {
    auto settings = TKBackdropViewSettings::settingsForPrivateStyle(kPanelBackdropStyle);
    // The style lookup can give null; plain settings then take its place, and the adjustments
    // below apply either way.
    if (!settings) {
        settings = TKBackdropViewSettings::make();
    }
    settings->blurHardEdges = kPanelBlurHardEdges;
    settings->darkenWithSourceOver = true;
    settings->darkeningTintAlpha = 1;
    settings->darkeningTintSaturation = 0;
    settings->darkeningTintBrightness = kPanelDarkeningBrightness;
    return settings;
}

// The home screen's icon model, when its icons are there.
std::shared_ptr<KSIconModel> homeScreenIconModel() {
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    return workspace ? workspace->providers().homeScreen->existingIconModel() : nullptr;
}

} // namespace

// Both the controller and the view controller filter by this, so key events from other sources
// neither move the selection nor choose.
bool KSCommandTabIsHardwareKeyboardEvent(const TKKeyEvent& event) {
    return event.source == kRWSHIDEventSourceKeyboard || event.source == kRWSHIDEventSourceKeyboardAccessory;
}

KSCommandTabViewController::KSCommandTabViewController()
    : _switcherDisplayItems(KSShellServices::current().switcher().appSwitcherModel()->commandTabDisplayItems()),
      _iconModel(homeScreenIconModel()) {
    // Has to run before the view loads, since viewDidLoad cuts the list to the capacity and the
    // layout uses the margin.
    workOutLayoutValues();
}

double KSCommandTabViewController::sideMargin() {
    return gSideMargin;
}

std::size_t KSCommandTabViewController::iconCapacity() {
    return gIconCapacity;
}

void KSCommandTabViewController::viewDidLoad() {
    TKViewController::viewDidLoad();
    const auto root = view();
    root->setBackgroundColor(TKColor::clearColor());
    // The whole view starts transparent but is already built, so the selection can move and be
    // chosen before the bar is seen. A quick press and release can thus switch without showing it.
    root->setAlpha(0);

    _blurSettings = panelBlurSettings();
    _blurredBackgroundView = std::make_shared<TKView>();
    _backgroundBackdropView = std::make_shared<TKBackdropView>();
    _backgroundBackdropView->transitionToSettings(_blurSettings);
    _blurredBackgroundView->addSubview(_backgroundBackdropView);
    _blurredBackgroundView->layer()->setCornerRadius(kPanelCornerRadius);
    _blurredBackgroundView->setClipsToBounds(true);
    _blurredBackgroundView->layer()->setAllowsGroupBlending(false);
    root->addSubview(_blurredBackgroundView);

    _selectionSquareView = std::make_shared<TKView>();
    _selectionSquareView->setBackgroundColor(TKColor::withWhiteAlpha(kSelectionWhite, kSelectionAlpha));
    _selectionSquareView->layer()->setCornerRadius(kSelectionCornerRadius);
    _selectionSquareView->layer()->setCompositingFilter(TKCompositingFilterPlusDarker);
    // Added before the icon views, so it lies beneath them in the panel.
    _blurredBackgroundView->addSubview(_selectionSquareView);

    // One slot is kept for the home screen. With a capacity of 8 and 3 items, shown is 3 and slots
    // is 4: three applications and home. With 12 items, shown and slots are both 8: seven
    // applications and home. The loop thus reads at most shown - 1 or shown items and stays inside
    // the list.
    const std::size_t shown = std::min(gIconCapacity, _switcherDisplayItems.size());
    const std::size_t slots = shown < gIconCapacity ? shown + 1 : shown;
    const auto legibility = std::make_shared<const TKLegibilitySettings>(kIconLegibilityStyle, TKColor::whiteColor());
    for (std::size_t slot = 0; slot < slots; ++slot) {
        const bool home = slot + 1 == slots;
        Item item = home ? KSDisplayItem::homeScreenDisplayItem() : _switcherDisplayItems[slot];
        std::shared_ptr<KSIcon> icon;
        if (home) {
            // The shell's own icon exists only on a tablet, the one device with the bar.
            icon = KSDeviceIsTablet() ? KSKestrineApplicationIcon::make() : nullptr;
        } else if (_iconModel) {
            icon = _iconModel->expectedIconForDisplayIdentifier(item->displayIdentifier());
        }
        // An item without an icon is skipped entirely, leaving no gap. View and item are appended
        // together below, which keeps an index into one vector valid for the other.
        if (!icon) {
            continue;
        }
        auto iconView = std::make_shared<KSIconView>(KSIconView::kContentTypeFullIcon);
        iconView->setLocation(KSIconLocation::HomeScreen);
        iconView->setDelegate(std::static_pointer_cast<KSIconViewDelegate>(
            sharedFromThis<KSCommandTabViewController>()));
        iconView->setLegibilitySettings(legibility);
        iconView->label().setLabelAccessoryViewHidden(true);
        iconView->setIcon(icon);
        // The icons are there to be looked at; selection and choice come from the keys.
        iconView->setEnabled(false);
        iconView->setUserInteractionEnabled(false);
        _blurredBackgroundView->addSubview(iconView);
        _iconViews.push_back(std::move(iconView));
        _iconViewItems.push_back(std::move(item));
    }
    _layoutAppIcons();
}

void KSCommandTabViewController::_layoutAppIcons() {
    if (_iconViews.empty()) {
        return;
    }
    // x runs from left to right and ends one spacing past the last icon, which makes it the
    // panel's natural width. If the spacing were 20 and three icons were 80 wide, it would end at
    // 20 + 3 * 100 = 320.
    double x = kIconSpacing;
    for (const auto& iconView : _iconViews) {
        const Size size = iconView->frame().size;
        iconView->setFrame(Rect{{x, (kPanelHeight - size.height) / 2}, size});
        iconView->label().setLabelHidden(true);
        x += size.width + kIconSpacing;
    }
    const auto root = view();
    const Rect bounds = root->bounds();
    // Leaves the side margin free at both ends: bounds 768 wide with a margin of 9 allow at most
    // 750. The inner max keeps the width from going negative when the bounds are still empty.
    const double width = std::min(x, std::max(0.0, bounds.size.width - 2 * gSideMargin));
    _blurredBackgroundView->setFrame(Rect{{bounds.origin.x + (bounds.size.width - width) / 2,
                                           bounds.origin.y + (bounds.size.height - kPanelHeight) / 2},
                                          {width, kPanelHeight}});
    // Takes the panel's bounds, not its frame, because the backdrop is a subview and is placed in
    // the panel's own coordinates.
    _backgroundBackdropView->setFrame(_blurredBackgroundView->bounds());
    _selectedIconView = _iconViews[std::min(_selectedIndex, _iconViews.size() - 1)];
    _selectedIconView->label().setLabelHidden(false);
    _placeSelectionSquare();
}

// Puts the square's centre on the icon's centre, so icons of different sizes work alike. An icon
// at x 20 and 80 wide has its centre at 60; a square of 100 would start at 10.
void KSCommandTabViewController::_placeSelectionSquare() {
    if (!_selectedIconView) {
        return;
    }
    const Rect icon = _selectedIconView->frame();
    _selectionSquareView->setFrame(Rect{{icon.origin.x + icon.size.width / 2 - kSelectionSquareSize / 2,
                                         icon.origin.y + icon.size.height / 2 - kSelectionSquareSize / 2},
                                        {kSelectionSquareSize, kSelectionSquareSize}});
}

// The controller calls this inside an animation block, which turns the jump of the alpha from 0 to
// 1 into a fade.
void KSCommandTabViewController::showCommandTabBar() {
    view()->setAlpha(1);
}

void KSCommandTabViewController::next() {
    if (_iconViews.empty()) {
        return;
    }
    // Wraps at the end: with 4 icons, index 3 goes to 0. A single icon is selected again.
    _moveSelectionSquareToIconAtIndex(_selectedIndex + 1 >= _iconViews.size() ? 0 : _selectedIndex + 1);
}

void KSCommandTabViewController::previous() {
    // Also keeps size() - 1 below from wrapping round on an empty list. With 4 icons, index 0 goes
    // to 3.
    if (_iconViews.size() <= 1) {
        return;
    }
    _moveSelectionSquareToIconAtIndex(_selectedIndex == 0 ? _iconViews.size() - 1 : _selectedIndex - 1);
}

void KSCommandTabViewController::_moveSelectionSquareToIconAtIndex(std::size_t index) {
    _selectedIndex = index;
    if (!isViewLoaded()) {
        return;
    }
    // The old label is hidden before the new one is shown. When both are the same icon, as with
    // next() on a single icon, the reverse order would leave it without a label.
    if (_selectedIconView) {
        _selectedIconView->label().setLabelHidden(true);
        _selectedIconView->label().setLabelAccessoryViewHidden(true);
    }
    _selectedIconView = _iconViews[index];
    _selectedIconView->label().setLabelHidden(false);
    _selectedIconView->label().setLabelAccessoryViewHidden(false);
    _placeSelectionSquare();
    view()->setNeedsDisplay();
}

KSCommandTabViewController::Item KSCommandTabViewController::selectedApplicationDisplayItem() const {
    // The last slot stands for the home screen: with 4 items, index 3 gives home and index 2 gives
    // the third application. Adding 1 to the index, not subtracting it from the size, avoids
    // unsigned wrap-round.
    if (_iconViewItems.empty() || _selectedIndex + 1 >= _iconViewItems.size()) {
        return KSDisplayItem::homeScreenDisplayItem();
    }
    return _iconViewItems[_selectedIndex];
}

bool KSCommandTabViewController::_handleKeyUIEvent(const TKKeyEvent& event) {
    if (!KSCommandTabIsHardwareKeyboardEvent(event)) {
        return false;
    }
    const auto owner = delegate();
    // Escape is matched on the unmodified input, as Command is normally still held while the bar
    // is up. It counts as handled even without a delegate.
    if (event.down && event.unmodifiedInput == TKKeyInputEscape) {
        if (owner) {
            owner->viewControllerWantsDismissal(*this);
        }
        return true;
    }
    // The release of the last modifier chooses, by the same test the controller uses. Without a
    // delegate nothing happens, and the event is reported as unhandled in either case.
    if (!event.down && event.input.empty() && event.modifierFlags == 0 && owner) {
        owner->viewControllerSelectedApplicationWithDisplayItem(*this, selectedApplicationDisplayItem());
    }
    return false;
}
