#pragma once

#include "kestrineservices/KSSApplicationShortcutItem.h"

#include "foundation/Object.h"
#include "graphics/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSFParallaxSettings;
class KSUIAppIconFirmpressController;
class KSUIFirmpressGestureRecognizer;
class TKView;
class TKWindow;

// What the menu shows of the pressed icon. The recognizer's view is the
// pressed icon's view.
class KSUIAppIconFirmpressControllerDataSource {
public:
    virtual ~KSUIAppIconFirmpressControllerDataSource() = default;
    // A copy of the pressed icon that floats above the dimmed screen while
    // the menu shows; none floats without one.
    virtual std::shared_ptr<TKView>
    appIconFirmpressControllerNewIconViewCopyForGestureRecognizer(KSUIAppIconFirmpressController& controller,
                                                                  KSUIFirmpressGestureRecognizer& recognizer) = 0;
    // Where the icon's image is, in the main screen's fixed coordinates.
    virtual Rect appIconFirmpressControllerIconViewFrameForGestureRecognizer(
        KSUIAppIconFirmpressController& controller, KSUIFirmpressGestureRecognizer& recognizer) = 0;
    // The application the icon opens, whose ordinary items the menu activates.
    virtual std::optional<std::string> appIconFirmpressControllerApplicationBundleIdentifierForGestureRecognizer(
        KSUIAppIconFirmpressController& controller, KSUIFirmpressGestureRecognizer& recognizer) = 0;
    virtual std::optional<std::string> appIconFirmpressControllerApplicationBundleURLForGestureRecognizer(
        KSUIAppIconFirmpressController& controller, KSUIFirmpressGestureRecognizer& recognizer) = 0;
    virtual std::optional<std::string>
    appIconFirmpressControllerApplicationShortcutWidgetBundleIdentifierForGestureRecognizer(
        KSUIAppIconFirmpressController& controller, KSUIFirmpressGestureRecognizer& recognizer) = 0;
    // The menu's items, in order. With none (nothing to offer) the peek ends
    // without a dismissal and the press stays the icon's own touch.
    virtual std::optional<std::vector<KSSApplicationShortcutItem>>
    appIconFirmpressControllerApplicationShortcutItemsForGestureRecognizer(
        KSUIAppIconFirmpressController& controller, KSUIFirmpressGestureRecognizer& recognizer) = 0;
    virtual EdgeInsets appIconFirmpressControllerIconImageInsetsForGestureRecognizer(
        KSUIAppIconFirmpressController& controller, KSUIFirmpressGestureRecognizer& recognizer) = 0;
    virtual double appIconFirmpressControllerIconImageCornerRadiusForGestureRecognizer(
        KSUIAppIconFirmpressController& controller, KSUIFirmpressGestureRecognizer& recognizer) = 0;
    // The parallax of the place the icon was pressed in, which the floating
    // copy takes so that it slides with the tilt as the icon did; none keeps
    // the copy still.
    virtual std::shared_ptr<KSFParallaxSettings> appIconFirmpressControllerParallaxSettingsForGestureRecognizer(
        KSUIAppIconFirmpressController& controller, KSUIFirmpressGestureRecognizer& recognizer) = 0;
    // The view that shrinks a little behind the menu, and the point it
    // shrinks towards (in its superview); none for no zoom.
    virtual std::shared_ptr<TKView> appIconFirmpressControllerZoomDownViewForGestureRecognizer(
        KSUIAppIconFirmpressController& controller, KSUIFirmpressGestureRecognizer& recognizer) = 0;
    virtual Point appIconFirmpressControllerZoomDownCenterForGestureRecognizer(
        KSUIAppIconFirmpressController& controller, KSUIFirmpressGestureRecognizer& recognizer) = 0;
};

// Hears the menu come and go, and decides about each press and each item chosen.
class KSUIAppIconFirmpressControllerDelegate {
public:
    virtual ~KSUIAppIconFirmpressControllerDelegate() = default;
    virtual bool appIconFirmpressControllerShouldHandleGestureRecognizer(KSUIAppIconFirmpressController&,
                                                                         KSUIFirmpressGestureRecognizer&) {
        return true;
    }
    virtual void appIconFirmpressControllerWillPresentForGestureRecognizer(KSUIAppIconFirmpressController&,
                                                                           KSUIFirmpressGestureRecognizer&) {}
    virtual void appIconFirmpressControllerDidPresentForGestureRecognizer(KSUIAppIconFirmpressController&,
                                                                          KSUIFirmpressGestureRecognizer&) {}
    virtual void appIconFirmpressControllerWillDismissForGestureRecognizer(KSUIAppIconFirmpressController&,
                                                                           KSUIFirmpressGestureRecognizer&) {}
    virtual void appIconFirmpressControllerDidDismissForGestureRecognizer(KSUIAppIconFirmpressController&,
                                                                          KSUIFirmpressGestureRecognizer&) {}
    // YES lets the menu activate the item itself: it opens the application
    // with the item.
    virtual bool appIconFirmpressControllerShouldActivateApplicationShortcutItemAtIndexForGestureRecognizer(
        KSUIAppIconFirmpressController&, const KSSApplicationShortcutItem&, std::size_t,
        KSUIFirmpressGestureRecognizer&) {
        return true;
    }
};

// The quick-action menu of home-screen icons. It follows the firm-press
// recognizers it handles: as a press begins the screen dims with the press's
// force (peeking); once the press is firm the items of the icon show in a
// platter beside a floating copy of the icon (showing), and stay after the
// finger lifts, until an item is chosen or a touch lands outside the
// platter. A press that lifts before it is firm ends the peek, and so does a
// firm press on an icon with nothing to offer, which goes on as the icon's own
// touch (a tap when it lifts, a long press when it is held). While it peeks
// or shows the app-wide record (KSUIIconFirmpressController) says so, and a
// dismissal asked there closes it. Main thread only.
class KSUIAppIconFirmpressController final : public Object {
public:
    enum State : std::int64_t { Idle = 0, Peeking = 1, Showing = 2 };

    // At most this many of an application's own items show.
    static constexpr std::size_t kMaximumApplicationShortcutItems = 4;
    static constexpr double kDismissalDuration = 0.2;
    static constexpr double kPresentationDuration = 0.15;
    static constexpr double kPeekAnimationDuration = 0.1;
    // The platter's size and the screen's dimming while the menu shows.
    static constexpr double kPlatterWidth = 260;
    static constexpr double kRowHeight = 56;
    static constexpr double kDimmingAlpha = 0.45;

    // An application's static items, then its dynamic ones, at most
    // kMaximumApplicationShortcutItems in all.
    static std::vector<KSSApplicationShortcutItem>
    filteredApplicationShortcutItemsWithStaticApplicationShortcutItemsDynamicApplicationShortcutItems(
        const std::vector<KSSApplicationShortcutItem>& staticItems,
        const std::vector<KSSApplicationShortcutItem>& dynamicItems);

    KSUIAppIconFirmpressController();
    ~KSUIAppIconFirmpressController() override;

    void setDataSource(const std::shared_ptr<KSUIAppIconFirmpressControllerDataSource>& dataSource) {
        _dataSource = dataSource;
    }
    void setDelegate(const std::shared_ptr<KSUIAppIconFirmpressControllerDelegate>& delegate) {
        _delegate = delegate;
    }
    // Opens an application with an item the menu activates itself: the
    // item, and the application's bundle identifier (the item's own
    // application to launch, when it names one).
    using ActivationHandler =
        std::function<void(const KSSApplicationShortcutItem& item, const std::string& bundleIdentifier)>;
    void setApplicationShortcutItemActivationHandler(ActivationHandler handler) {
        _activationHandler = std::move(handler);
    }

    void startHandlingGestureRecognizer(const std::shared_ptr<KSUIFirmpressGestureRecognizer>& recognizer);
    void stopHandlingGestureRecognizer(const std::shared_ptr<KSUIFirmpressGestureRecognizer>& recognizer);

    State state() const { return _state; }
    // The press the menu is for; none while idle.
    std::shared_ptr<KSUIFirmpressGestureRecognizer> activeGestureRecognizer() const { return _recognizer.lock(); }
    // The items that show, in order (empty unless showing).
    const std::vector<KSSApplicationShortcutItem>& applicationShortcutItems() const { return _items; }
    // The menu's window while it peeks or shows.
    const std::shared_ptr<TKWindow>& window() const { return _window; }
    // The platter's frame in the window while it shows.
    Rect platterFrame() const;

    // What a press does, for the performance tests that drive the menu
    // without a finger: takes the recognizer's press (the menu's window is
    // made, nothing shows yet); dims the screen as far as a relative force
    // (0 to 1) of the way to firm; shows the items (the platter fades in
    // over kPresentationDuration when animated), then runs `completion`.
    void _setupWithGestureRecognizer(const std::shared_ptr<KSUIFirmpressGestureRecognizer>& recognizer);
    void _peekAnimatedWithRelativeTouchForceAllowSmoothing(bool animated, double relativeForce, bool allowSmoothing);
    void _presentAnimatedWithCompletionHandler(bool animated, std::function<void()> completion);

    // As a tap on the item's row does: the delegate decides, the menu closes.
    // An index outside the items is refused with a log line.
    bool activateApplicationShortcutItemAtIndex(std::size_t index);
    // Closes the menu (fading for kDismissalDuration when animated) and then
    // runs `completion`; while idle it runs at once.
    void dismissAnimatedWithCompletionHandler(bool animated, std::function<void()> completion);

private:
    void _handleGestureRecognizer(KSUIFirmpressGestureRecognizer& recognizer);
    void _buildPlatter(const Rect& iconFrame);
    void _setState(State state);
    void _finishDismissal();
    // The window goes and the menu is idle again; nobody is told.
    void _tearDown();

    std::weak_ptr<KSUIAppIconFirmpressControllerDataSource> _dataSource;
    std::weak_ptr<KSUIAppIconFirmpressControllerDelegate> _delegate;
    ActivationHandler _activationHandler;
    State _state = Idle;
    bool _dismissing = false;
    std::vector<std::function<void()>> _dismissalCompletions;
    std::weak_ptr<KSUIFirmpressGestureRecognizer> _recognizer;
    std::vector<KSSApplicationShortcutItem> _items;
    std::shared_ptr<TKWindow> _window;
    std::shared_ptr<TKView> _dimmingView;
    std::shared_ptr<TKView> _iconViewCopy;
    std::shared_ptr<TKView> _platterView;
};
