#include "testing/KSTestDataProvider.h"

#include "base/KSShellServices.h"

#include "foundation/Date.h"
#include "foundation/SingletonRegistry.h"
#include "tidings/TDBulletin.h"
#include "tidings/TDBulletinServer.h"

#include <string_view>

namespace {

constexpr std::string_view kMessage = "Message";
constexpr std::string_view kUpdateMark = " [UPDATE]";

TDBulletinAction actionNamed(const std::string& name) {
    TDBulletinAction action;
    action.identifier = name;
    TDBulletinAction::Appearance appearance;
    appearance.title = name;
    action.appearance = appearance;
    return action;
}

} // namespace

std::shared_ptr<KSTestDataProvider> KSTestDataProvider::create() {
    return std::make_shared<KSTestDataProvider>();
}

std::shared_ptr<KSTestDataProvider> KSTestingServices::testDataProvider() {
    return _made(_testDataProvider, &KSTestDataProvider::create);
}

void KSTestDataProvider::publish() {
    const std::string identifier = std::to_string(++_count);
    const auto server = TDBulletinServer::sharedInstance();
    auto bulletin = std::make_shared<TDBulletin>();
    if (const auto existing = server->bulletinWithID(identifier)) {
        *bulletin = *existing;
        const std::string once = std::string(kMessage) + std::string(kUpdateMark);
        bulletin->message = bulletin->message == once ? once + std::string(kUpdateMark) : once;
    } else {
        bulletin->bulletinID = identifier;
        bulletin->sectionID = kSectionIdentifier;
        bulletin->title = "Notification " + identifier;
        bulletin->message = kMessage;
        bulletin->supplementaryActions = {actionNamed("Ripe"), actionNamed("Rotten")};
    }
    bulletin->date = Date::now();
    server->publishBulletin(bulletin, kFeeds);
}
