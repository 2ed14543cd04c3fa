#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

class WKSAction;

// Where a launch comes from: one road each.
enum class KSLaunchSource {
    // A tap on an icon of the home screen: its pages, a folder or the dock.
    HomeScreen,
    // An icon's quick-action menu: one of its shortcut items.
    QuickAction,
    // A result of the home screen's search.
    Search,
    // A widget of the today view beside the home screen's first page (its
    // requests come through the services port).
    TodayView,
    // A notification's action: a tap on its banner or on its row, in the
    // notification list or on the lock screen.
    Notification,
    // A banner another process shows, through the services port.
    Banner,
    // The lock screen's actions: its notifications, its buttons.
    LockScreen,
    // The slide-up from the lock screen's corner, to a suggested application.
    LockScreenCorner,
    // The cover sheet's actions and its slide-up from the corner.
    Cover,
    // A card of the application switcher.
    Switcher,
    // The control centre's buttons.
    ControlCenter,
    // The double-height status bar of an application at work behind.
    StatusBar,
    // The breadcrumb back to the application that opened the front one.
    Breadcrumb,
    // A request of another process on the shell's services ports (the
    // control channel's clients among them), or of the application object's
    // services.
    ServicesPort,
    // The assistant.
    Assistant,
    // Code loaded into the shell that is not part of it: the lock screen's
    // and other UI plug-ins, through the user agent.
    PlugIn,
    // The corvid screen.
    CorvidScreen,
    // Setup, brought back to the front while the device is set up.
    Setup,
    // The store demo, brought back when the device idles.
    Demo,
    // A button of a system alert, or of a notification's modal alert, that
    // opens an application or a URL.
    Alert,
    // Work an application does unseen: a fetch, a push, an alert's account.
    Background,
    // An application started again after it ended without the user asking.
    Restart,
};

// What one launch asks for: the application, where the request comes from,
// the icon it was opened from, the URL it is to open, whether it comes up
// in the background and whether it animates, and the actions delivered with
// it. Whoever launches makes one and hands it on as a
// std::shared_ptr<const KSLaunchIntent>, so it does not change once made; a
// launch that differs is a copy changed before it is shared. The workspace
// turns it into its request; nothing of it is kept on the application's
// record.
struct KSLaunchIntent {
    using Actions = std::set<std::shared_ptr<WKSAction>>;

    // Every member starts empty, so that a launch names only what it sets.
    std::string bundleIdentifier{};
    KSLaunchSource source = KSLaunchSource::HomeScreen;
    std::optional<std::string> leafIdentifier{};
    std::optional<std::string> url{};
    bool background = false;
    bool animated = true;
    // Compared by identity: two intents are equal when they carry the same action objects.
    Actions actions{};

    bool operator==(const KSLaunchIntent&) const = default;
};
