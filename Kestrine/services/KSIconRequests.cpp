#include "services/KSIconRequests.h"

#include "base/KSShellServices.h"
#include "services/KSServicesMessageSender.h"
#include "services/KSServicesRequestTable.h"

#include "applications/KSApplicationLibraryObserver.h"
#include "applications/KSWebApplication.h"
#include "base/KSScreenScale.h"
#include "homescreen/KSIconController.h"
#include "icons/KSBookmarkIcon.h"
#include "icons/KSDownloadingIcon.h"
#include "icons/KSFolder.h"
#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSRootFolder.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSServicePorts.h"

#include "graphics/TKImage.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKWebClip.h"
#include "welkin/WKApplicationLibrary.h"

#include "foundation/FileManager.h"
#include "foundation/Strings.h"

#include <algorithm>

namespace {

using Request = KSSRequestFrame::Decoded;
using Values = std::vector<KSSMessageValue>;

std::shared_ptr<TKWebClip> installedWebClipWithIdentifier(const std::string& identifier) {
    for (const std::shared_ptr<TKWebClip>& clip : TKWebClip::installedWebClips()) {
        if (clip->identifier() == identifier) {
            return clip;
        }
    }
    return nullptr;
}

// Where the web application of the clip finds the picture it shows while it
// first opens: "<snapshots>/com.orvane.webapp-<clip>/Main/Default@2x.png".
std::string webClipLaunchImagePath(const TKWebClip& clip) {
    const std::string folder = FileManager::join(
        KSWebApplication::snapshotDirectory(), KSWebApplication::_webAppIdentifierFromWebClipIdentifier(clip.identifier()));
    return FileManager::join(folder, "Main/Default" + KSScaleSuffixForScale(TKScreen::mainScreen()->scale()) + ".png");
}

// Keeps the clip's launch picture for its web application; a picture that
// cannot be written does not keep the icon from being added.
void writeWebClipLaunchImage(const TKWebClip& clip) {
    if (!clip.initialLaunchImage() || KSWebApplication::snapshotDirectory().empty()) {
        return;
    }
    const std::string path = webClipLaunchImagePath(clip);
    const std::optional<TKImage::Bytes> png = clip.initialLaunchImage()->pngData();
    if (!png || FileManager::createDirectory(FileManager::deletingLastPathComponent(path)) ||
        FileManager::writeAtomically(path, *png)) {
        KSLogCommon().info("Unable to keep the launch image of webclip [%{public}@]", clip.identifier());
    }
}

// The web clip the user saved gets its icon: in its place on the home screen
// at once when the home screen shows, otherwise as the icon the home screen
// reveals when it next comes up.
void addWebClipIcon(KSIconController& controller, const std::string& identifier) {
    const std::shared_ptr<KSIconModel>& model = controller.model();
    const std::shared_ptr<TKWebClip> clip = installedWebClipWithIdentifier(identifier);
    if (!clip) {
        KSLogCommon().info("Unable to find webclip with identifier [%{public}@] to add.", identifier);
        return;
    }
    writeWebClipLaunchImage(*clip);
    const std::shared_ptr<KSBookmarkIcon> icon = model->addBookmarkIconForWebClip(clip);
    const std::shared_ptr<KSRootFolder>& root = model->rootFolder();
    if (!icon || !root || root->indexPathForIcon(*icon)) {
        return;
    }
    if (KSWorkspaceIsHomeScreenVisible()) {
        controller.placement().addNewIconToDesignatedLocationAnimateScrollToListSaveIconState(icon, false,
                                                                                              false, true);
    } else {
        controller.placement().setIconToRevealRevealingPrevious(
            icon, KSIconController::PreviousIconToReveal::Place);
        controller.placement().tryScrollToIconToRevealAnimated(false);
    }
}

// The downloading icon of a placeholder the store gave up goes, and the
// application library hears of it; the home screen no longer reveals it.
void cancelDownloadingIcon(KSIconController& controller, const std::string& bundleIdentifier) {
    const std::string leafIdentifier = KSDownloadingIcon::leafIdentifierForApplicationPlaceholderBundleID(bundleIdentifier);
    if (leafIdentifier.empty()) {
        return;
    }
    WKLogAppLibrary().info("_KSXXCancelDownloadingIconForDisplayIdentifier: uniqueID=%{public}@", bundleIdentifier);
    const std::shared_ptr<KSIconModel>& model = controller.model();
    const std::shared_ptr<KSIcon> reveal = controller.placement().iconToReveal();
    if (reveal && reveal->leafIdentifier() == leafIdentifier) {
        controller.placement().setIconToRevealRevealingPrevious(
            nullptr, KSIconController::PreviousIconToReveal::Forget);
    } else if (!model->leafIconForIdentifier(leafIdentifier)) {
        return;
    }
    if (const auto observer = KSShellServices::current().applications().applicationLibraryObserverIfExists()) {
        observer->notePlaceholderCancelled(bundleIdentifier);
    }
    model->clearDesiredIconState();
}

} // namespace

void KSAddIconRequests(KSServicesRequestTable& services) {
    // Any process may ask, admitted or not: whether one more icon fits says
    // nothing of what the home screen holds.
    services.setHandler("_KSXXCanAddIcon", [](const Request&, Values& values) {
        const std::shared_ptr<KSIconController> controller =
            KSShellServices::current().homeScreen().iconControllerIfExists();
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
        const std::shared_ptr<KSIconController> controller =
            KSShellServices::current().homeScreen().iconControllerIfExists();
        if (!StringIsValidUTF8(identifier) || !controller) {
            return KSSReturnSuccess;
        }
        if (const std::shared_ptr<KSLeafIcon> icon = controller->model()->bookmarkIconForWebClipIdentifier(identifier)) {
            controller->uninstalling().uninstallIconAnimate(icon, true);
        } else {
            KSLogCommon().info("Unable to find icon with webclip identifier [%{public}@] for removal.", identifier);
        }
        return KSSReturnSuccess;
    });

    // Adding a web clip changes the home screen: a system client's request only.
    services.setHandler("_KSXXAddWebClip", [](const Request& request, Values&) {
        const std::int32_t result = KSAuthenticateSystemClientError(request.auditToken, "_KSXXAddWebClip");
        if (result != KSSReturnSuccess) {
            return result;
        }
        const std::shared_ptr<KSIconController> controller =
            KSShellServices::current().homeScreen().iconControllerIfExists();
        if (!controller) {
            return KSSReturnSuccess;
        }
        controller->model()->clearDesiredIconState();
        const std::string& identifier = KSRequestArgument<std::string>(request, 0);
        if (StringIsValidUTF8(identifier) && !identifier.empty()) {
            addWebClipIcon(*controller, identifier);
        }
        return KSSReturnSuccess;
    });

    // Another application's download is given up: a system client's request only.
    services.setHandler("_KSXXCancelDownloadingIconForDisplayIdentifier", [](const Request& request, Values&) {
        const std::int32_t result =
            KSAuthenticateSystemClientError(request.auditToken, "_KSXXCancelDownloadingIconForDisplayIdentifier");
        if (result != KSSReturnSuccess) {
            return result;
        }
        const std::string& bundleIdentifier = KSRequestArgument<std::string>(request, 0);
        const std::shared_ptr<KSIconController> controller =
            KSShellServices::current().homeScreen().iconControllerIfExists();
        if (StringIsValidUTF8(bundleIdentifier) && !bundleIdentifier.empty() && controller) {
            cancelDownloadingIcon(*controller, bundleIdentifier);
        }
        return KSSReturnSuccess;
    });

    // Any known process may have an icon's picture drawn again: nothing the
    // user arranged changes.
    services.setHandler("_KSXXReloadIconForIdentifier", [](const Request& request, Values&) {
        const std::string& identifier = KSRequestArgument<std::string>(request, 0);
        const std::shared_ptr<KSIconController> controller =
            KSShellServices::current().homeScreen().iconControllerIfExists();
        if (StringIsValidUTF8(identifier) && controller) {
            if (const std::shared_ptr<KSLeafIcon> icon = controller->model()->leafIconForIdentifier(identifier)) {
                icon->reloadIconImage();
            }
        }
        return KSSReturnSuccess;
    });
}
