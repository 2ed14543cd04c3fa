#include "commands/BulletinCommands.h"

#include "ControlInvocation.h"

#include "tidings/TDBulletinServer.h"
#include "tidings/TDObserver.h"
#include "welkin/WKApplicationLibrary.h"

#include <cstdint>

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
    TDBulletinServer::sharedInstance()->publishBulletin(bulletin, TDObserverFeedNotifications);
    invocation->succeed("posted bulletin " + bulletin->bulletinID + " for " + bundleIdentifier);
}
