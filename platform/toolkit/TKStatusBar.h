#pragma once

#include "graphics/Geometry.h"
#include "graphics/InterfaceOrientation.h"
#include "toolkit/TKStatusBarData.h"

#include <cstdint>
#include <memory>
#include <span>

class TKColor;
class TKStatusBarStyleRequest;
class TKStatusBarView;
class TKStatusBarWindow;

// The metrics of the system status bar that layouts reserve room for, and the
// status bar that the application draws itself in its status-bar window: its
// alpha, style, foreground colour and touch handling, and that window's level
// and frame. Main thread.
class TKStatusBar {
public:
    // The battery charge in percent at or under which the battery counts as low.
    static constexpr int kLowBatteryLevel = 20;

    // The application's own status bar, made on first use (a fresh one after
    // the singletons are reset).
    static TKStatusBar& applicationStatusBar();

    double alpha() const { return _alpha; }
    void setAlpha(double alpha);
    long style() const { return _style; }
    // `animation` 0 none, 1 fade. A style of another height in the bar's
    // orientation posts kHeightDidChangeNotification.
    void setStyle(long style, int animation);
    // Posted in process, without object, when the bar's height changes; the
    // user info holds under kHeightChangeDurationKey how long the change
    // animates (0 when it does not).
    static constexpr const char* kHeightDidChangeNotification = "TKStatusBarHeightDidChangeNotification";
    static constexpr const char* kHeightChangeDurationKey = "TKStatusBarHeightChangeDuration";
    int lastStyleAnimation() const { return _styleAnimation; }
    // The colour of the bar's items; none: the style's.
    const std::shared_ptr<const TKColor>& foregroundColor() const { return _foregroundColor; }
    void setForegroundColor(std::shared_ptr<const TKColor> color, bool animated);
    bool lastForegroundColorChangeAnimated() const { return _foregroundColorAnimated; }
    // The legibility style of what the bar lies over, which decides the
    // shadow its items cast (TKStatusBarView); 0 by default.
    std::int64_t legibilityStyle() const { return _legibilityStyle; }
    void setLegibilityStyle(std::int64_t style);
    // How the bar is asked to look now: its style, legibility style and
    // colour, as a request for a fake bar that stands in for it.
    std::shared_ptr<const TKStatusBarStyleRequest> styleRequest() const;
    // Hiding keeps the alpha. Hiding or showing the bar changes the room
    // layouts reserve for it, so it posts kHeightDidChangeNotification (not
    // animated), unless the application keeps its hiding free of side
    // effects: the shell lays its own windows out beside its bar.
    bool isHidden() const { return _hidden; }
    void setHidden(bool hidden);
    bool suppressesHiddenSideEffects() const { return _suppressesHiddenSideEffects; }
    void setSuppressesHiddenSideEffects(bool suppresses) { _suppressesHiddenSideEffects = suppresses; }
    bool isUserInteractionEnabled() const { return _userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { _userInteractionEnabled = enabled; }
    // Drops the record of the items shown on either side, so that the bar
    // lays them out afresh when it shows again.
    void forgetEitherSideItemHistory() { ++_eitherSideHistoryResetCount; }
    int eitherSideItemHistoryResetCount() const { return _eitherSideHistoryResetCount; }
    // Shakes the lock item, as after a failed fingerprint. The renderer draws
    // no shake here; the bar counts the requests.
    void jiggleLockIcon() { ++_lockIconJiggleCount; }
    int lockIconJiggleCount() const { return _lockIconJiggleCount; }

    // The content the bar shows, as a status-bar state provider composed it.
    const TKStatusBarData& statusBarData() const { return _data; }
    void setStatusBarData(const TKStatusBarData& data, bool animated) {
        _data = data;
        _dataChangeAnimated = animated;
    }
    bool lastStatusBarDataChangeAnimated() const { return _dataChangeAnimated; }
    // Cross-fades the time in or out over `duration` seconds.
    void crossfadeTime(bool visible, double duration) {
        _timeVisible = visible;
        _timeCrossfadeDuration = duration;
    }
    bool isTimeVisible() const { return _timeVisible; }
    double lastTimeCrossfadeDuration() const { return _timeCrossfadeDuration; }
    // Whether the bar's items that animate for as long as they show (a busy
    // indicator) keep animating; they do by default.
    bool persistentAnimationsEnabled() const { return _persistentAnimationsEnabled; }
    void setPersistentAnimationsEnabled(bool enabled) { _persistentAnimationsEnabled = enabled; }

    // The window the bar is drawn in, made on first use with the window
    // frame and level below and kept in step with them. The bar itself is a
    // status-bar view across the window, shown with the bar's alpha, style
    // and colour, unless hidden.
    const std::shared_ptr<TKStatusBarWindow>& statusBarWindow();
    const std::shared_ptr<TKStatusBarView>& statusBarView() const { return _statusBarView; }

    double windowLevel() const { return _windowLevel; }
    void setWindowLevel(double level);
    // The frame of the status-bar window across the top of the main screen
    // turned to `orientation`, in the space of the interface so turned.
    static Rect standardWindowFrame(TKInterfaceOrientation orientation = TKInterfaceOrientation::Portrait);
    // The interface orientation the bar is drawn for: its window's once made.
    TKInterfaceOrientation orientation() const;
    // The window's frame in the space of the interface in the bar's
    // orientation; a turn of the window keeps its insets from either end.
    Rect windowFrame() const;
    void setWindowFrame(const Rect& frame);
    int windowFrameChangeCount() const { return _windowFrameChangeCount; }

    // The height of a showing bar of the default style.
    static constexpr double kDefaultHeight = 20;
    // The height of a double-height bar: the one-line bar over a second line
    // that an activity in the background holds (a call, a recording).
    static constexpr double kDoubleHeight = 40;
    // Styles 200 to 299 are the double-height bars.
    static constexpr long kFirstDoubleHeightStyle = 200;
    static constexpr long kLastDoubleHeightStyle = 299;
    static bool isDoubleHeightStyle(long style) {
        return style >= kFirstDoubleHeightStyle && style <= kLastDoubleHeightStyle;
    }

    // The style overrides: bands that an activity in the background holds
    // over every status bar, one bit each.
    static constexpr std::uint32_t kStyleOverrideInCall = 1;
    static constexpr std::uint32_t kStyleOverrideInCallHeld = 2;
    static constexpr std::uint32_t kStyleOverrideRecording = 4;
    static constexpr std::uint32_t kStyleOverrideTethering = 8;
    static constexpr std::uint32_t kStyleOverrideScreenRecording = 16;
    static constexpr std::uint32_t kStyleOverrideNavigation = 32;
    static constexpr std::uint32_t kStyleOverrideNavigationPaused = 64;
    static constexpr std::uint32_t kStyleOverrideHearingAid = 128;
    static constexpr std::uint32_t kStyleOverrideAssistantEyesFree = 256;
    static constexpr std::uint32_t kStyleOverrideDiagnostics = 512;
    static constexpr std::uint32_t kStyleOverrideDiagnosticsApplication = 1024;
    static constexpr std::uint32_t kStyleOverrideBackgroundLocation = 2048;
    static constexpr std::uint32_t kStyleOverrideEmergencySOS = 4096;
    static constexpr std::uint32_t kStyleOverrideScreenSharing = 8192;
    // Every style override the toolkit knows, lowest bit first.
    static std::span<const std::uint32_t> allStyleOverrides();
    // The style a bar asked to show `requestedStyle` takes under
    // `styleOverrides`: the double-height style of the lowest override, or
    // the requested style when there is none.
    static long defaultStyleForRequestedStyleStyleOverrides(long requestedStyle, std::uint32_t styleOverrides);

    // The height, in points, of a showing status bar of `style` in `orientation`
    // (a hidden bar takes none: callers that hide it reserve 0). A
    // double-height style is two lines high in the portrait orientations and
    // one line in landscape; every other style is the one-line bar.
    static double heightForStyleOrientation(long style, TKInterfaceOrientation orientation);

private:
    double _alpha = 1.0;
    bool _hidden = false;
    bool _suppressesHiddenSideEffects = false;
    long _style = 0;
    int _styleAnimation = 0;
    std::shared_ptr<const TKColor> _foregroundColor;
    bool _foregroundColorAnimated = false;
    std::int64_t _legibilityStyle = 0;
    bool _userInteractionEnabled = true;
    int _eitherSideHistoryResetCount = 0;
    int _lockIconJiggleCount = 0;
    TKStatusBarData _data{};
    bool _dataChangeAnimated = false;
    bool _timeVisible = true;
    double _timeCrossfadeDuration = 0;
    double _windowLevel = 0;
    Rect _windowFrame = standardWindowFrame();
    int _windowFrameChangeCount = 0;
    std::shared_ptr<TKStatusBarWindow> _statusBarWindow;
    std::shared_ptr<TKStatusBarView> _statusBarView;
    bool _persistentAnimationsEnabled = true;

    void _updateStatusBarView();
    static void _postHeightDidChange(double duration);
};
