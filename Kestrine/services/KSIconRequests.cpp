#include "services/KSIconRequests.h"

#include "services/KSServicesMessageSender.h"
#include "services/KSServicesRequestTable.h"

#include "homescreen/KSIconController.h"
#include "icons/KSFolder.h"
#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSRootFolder.h"

#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSServicePorts.h"

#include "foundation/Strings.h"

namespace {

using Request = KSSRequestFrame::Decoded;
using Values = std::vector<KSSMessageValue>;

} // namespace

void KSAddIconRequests(KSServicesRequestTable& services) {
    services.setHandler("_KSXXCanAddIcon", [](const Request&, Values& values) {
        const std::shared_ptr<KSIconController> controller = KSIconController::sharedInstanceIfExists();
        const auto& root = controller ? controller->model()->rootFolder() : nullptr;
        values.emplace_back(std::uint8_t(root && root->canAddIcon() ? 1 : 0));
        return KSSReturnSuccess;
    });

    // Another application's icon goes: a system client's request only.
    services.setHandler("_KSXXRemoveWebClip", [](const Request& request, Values&) {
        const std::int32_t result = KSAuthenticateSystemClientError(request.auditToken, "_KSXXRemoveWebClip");
        if (result != KSSReturnSuccess) {
            return result;
        }
        const std::string& identifier = KSRequestArgument<std::string>(request, 0);
        const std::shared_ptr<KSIconController> controller = KSIconController::sharedInstanceIfExists();
        if (!StringIsValidUTF8(identifier) || !controller) {
            return KSSReturnSuccess;
        }
        if (const std::shared_ptr<KSLeafIcon> icon = controller->model()->bookmarkIconForWebClipIdentifier(identifier)) {
            controller->uninstallIconAnimate(icon, true);
        } else {
            KSLogCommon().info("Unable to find icon with webclip identifier [%{public}@] for removal.", identifier);
        }
        return KSSReturnSuccess;
    });

    services.setHandler("_KSXXReloadIconForIdentifier", [](const Request& request, Values&) {
        const std::string& identifier = KSRequestArgument<std::string>(request, 0);
        const std::shared_ptr<KSIconController> controller = KSIconController::sharedInstanceIfExists();
        if (StringIsValidUTF8(identifier) && controller) {
            if (const std::shared_ptr<KSLeafIcon> icon = controller->model()->leafIconForIdentifier(identifier)) {
                icon->reloadIconImage();
            }
        }
        return KSSReturnSuccess;
    });
}
