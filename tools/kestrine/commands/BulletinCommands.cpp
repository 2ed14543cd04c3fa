#include "commands/BulletinCommands.h"

#include "ControlInvocation.h"

#include "tidings/TDBulletinServer.h"
#include "tidings/TDObserver.h"
#include "welkin/WKApplicationInfo.h"
#include "welkin/WKApplicationLibrary.h"

#include <cstdint>
#include <string_view>

namespace {

// The extension point of an application's notification content.
constexpr std::string_view kNotificationContentExtensionPoint = "com.orvane.notification-content";

// The installed extension that shows `bundleIdentifier`'s notifications in
// an expanded banner: its identifier and the controller it names; none when
// the application has no such extension.
std::optional<std::pair<std::string, std::string>> notificationContentExtensionOf(const std::string& bundleIdentifier) {
    for (const auto& installed : WKApplicationLibrary::sharedInstance()->allInstalledApplications()) {
        const Value& info = installed->infoDictionary();
        const Value& point = info["ExtensionPointIdentifier"];
        const Value& containing = info["ContainingBundleIdentifier"];
        const Value& controller = info["TKExtensionViewController"];
        if (point.isString() && point.stringValue() == kNotificationContentExtensionPoint && containing.isString() &&
            containing.stringValue() == bundleIdentifier && controller.isString() &&
            !controller.stringValue().empty()) {
            return std::pair{installed->bundleIdentifier(), controller.stringValue()};
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<ControlCommandTable::Entry> BulletinCommands::entries() {
    return {{"post", &post}};
}

void BulletinCommands::post(const std::shared_ptr<ControlInvocation>& invocation) {
    const ControlArguments& arguments = invocation->arguments();
    const std::string bundleIdentifier = arguments.text("BUNDLEID");
    if (!WKApplicationLibrary::sharedInstance()->installedApplicationWithBundleIdentifier(bundleIdentifier)) {
        invocation->fail(bundleIdentifier + " is not installed");
        return;
    }
    // Each bulletin posted through the channel is a new one.
    static unsigned long posted = 0;
    auto bulletin = std::make_shared<TDBulletin>();
    bulletin->bulletinID = "kestrinectl-" + std::to_string(++posted);
    bulletin->sectionID = bundleIdentifier;
    bulletin->title = arguments.text("TITLE");
    bulletin->message = arguments.text("MESSAGE");
    // As an application's own notifications do, a tap opens the application.
    TDBulletinAction open;
    open.launchBundleID = bundleIdentifier;
    bulletin->defaultAction = std::move(open);
    if (arguments.has("--sound")) {
        bulletin->sound = TDSound{static_cast<std::uint32_t>(arguments.integer("--sound", 0))};
    }
    bulletin->realertCount = static_cast<unsigned>(arguments.integer("--realert", 0));
    // As the application's notifications do, it expands into its extension's content.
    if (const auto extension = notificationContentExtensionOf(bundleIdentifier)) {
        bulletin->secondaryContentRemoteServiceBundleIdentifier = extension->first;
        bulletin->secondaryContentRemoteViewControllerClassName = extension->second;
    }
    TDBulletinServer::sharedInstance()->publishBulletin(bulletin, TDObserverFeedNotifications);
    invocation->succeed("posted bulletin " + bulletin->bulletinID + " for " + bundleIdentifier);
}
