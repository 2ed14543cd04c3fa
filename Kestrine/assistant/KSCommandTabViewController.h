#pragma once

#include "icons/KSIconViewDelegate.h"

#include "toolkit/TKKeyCommand.h"
#include "toolkit/TKViewController.h"

#include <cstddef>
#include <memory>
#include <vector>

class KSCommandTabViewController;
class KSDisplayItem;
class KSIconModel;
class KSIconView;
class TKBackdropView;
class TKBackdropViewSettings;
class TKView;

// The key came from a hardware keyboard (not the device's own buttons or an accessory).
bool KSCommandTabIsHardwareKeyboardEvent(const TKKeyEvent& event);

// What the bar asks of its owner.
class KSCommandTabViewControllerDelegate {
public:
    virtual ~KSCommandTabViewControllerDelegate() = default;
    virtual void viewControllerSelectedApplicationWithDisplayItem(KSCommandTabViewController& viewController,
                                                                  const std::shared_ptr<const KSDisplayItem>& item) = 0;
    virtual void viewControllerWantsDismissal(KSCommandTabViewController& viewController) = 0;
};

// The Command-Tab bar: a panel of the recent applications' icons, most
// recent first, the home screen always last, and a highlight square on the
// selected one. It reads the recents once, when it is made, and is
// transparent until showCommandTabBar(). Main thread only.
class KSCommandTabViewController final : public TKViewController, public KSIconViewDelegate {
public:
    using Item = std::shared_ptr<const KSDisplayItem>;

    static constexpr double kPanelHeight = 160;
    static constexpr double kPanelCornerRadius = 16;
    static constexpr double kIconSpacing = 42;
    static constexpr double kSelectionSquareSize = 140;
    // A main screen taller than this (points) is a tall tablet's.
    static constexpr double kTallScreenHeight = 1024;

    // Reads the recents' Command-Tab order and works out the side margin and
    // the icon capacity for the current orientation and device.
    KSCommandTabViewController();

    // Process-wide: what the last bar made worked out.
    static double sideMargin();
    static std::size_t iconCapacity();

    void viewDidLoad() override;
    bool canBecomeFirstResponder() const override { return true; }

    // Root view alpha 1.
    void showCommandTabBar();
    // The selection, wrapping at either end; previous() does nothing with one icon.
    void next();
    void previous();
    // The home screen's item for the last icon, else the selected icon's item.
    Item selectedApplicationDisplayItem() const;

    // The key commands' actions while the bar is first responder.
    void _handleCommandTab() { next(); }
    void _handleShiftCommandTab() { previous(); }
    // Escape down dismisses and goes no further (true); the release of every
    // modifier chooses the selection and goes on (false), as does anything else.
    bool _handleKeyUIEvent(const TKKeyEvent& event);

    std::shared_ptr<KSCommandTabViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSCommandTabViewControllerDelegate>& delegate) { _delegate = delegate; }

    // The home screen's icon model; nullptr before the home screen exists.
    const std::shared_ptr<KSIconModel>& iconModel() const { return _iconModel; }
    const std::vector<Item>& switcherDisplayItems() const { return _switcherDisplayItems; }
    std::size_t selectedIndex() const { return _selectedIndex; }
    const std::vector<std::shared_ptr<KSIconView>>& iconViews() const { return _iconViews; }
    // The item each icon view shows, in the same order.
    const std::vector<Item>& iconViewItems() const { return _iconViewItems; }
    const std::shared_ptr<KSIconView>& selectedIconView() const { return _selectedIconView; }
    const std::shared_ptr<TKView>& selectionSquareView() const { return _selectionSquareView; }
    const std::shared_ptr<TKView>& blurredBackgroundView() const { return _blurredBackgroundView; }

private:
    void _layoutAppIcons();
    void _moveSelectionSquareToIconAtIndex(std::size_t index);
    void _placeSelectionSquare();

    std::vector<Item> _switcherDisplayItems;
    std::size_t _selectedIndex = 0;
    std::shared_ptr<KSIconModel> _iconModel;
    std::vector<std::shared_ptr<KSIconView>> _iconViews;
    std::vector<Item> _iconViewItems;
    std::shared_ptr<TKBackdropViewSettings> _blurSettings;
    std::shared_ptr<TKBackdropView> _backgroundBackdropView;
    std::shared_ptr<TKView> _blurredBackgroundView;
    std::shared_ptr<TKView> _selectionSquareView;
    std::shared_ptr<KSIconView> _selectedIconView;
    std::weak_ptr<KSCommandTabViewControllerDelegate> _delegate;
};
