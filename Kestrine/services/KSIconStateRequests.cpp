#include "services/KSIconStateRequests.h"

#include "base/KSShellServices.h"
#include "services/KSServicesMessageSender.h"
#include "services/KSServicesRequestTable.h"

#include "homescreen/KSFolderIconListView.h"
#include "homescreen/KSHomeScreenIconModelDelegate.h"
#include "homescreen/KSIconController.h"
#include "icons/KSDownloadingIcon.h"
#include "icons/KSIconStateImport.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconView.h"
#include "icons/KSLeafIcon.h"

#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSServicePorts.h"

#include "graphics/TKImage.h"
#include "toolkit/TKScreen.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Value.h"

#include <functional>

namespace {

using Request = KSSRequestFrame::Decoded;
using Values = std::vector<KSSMessageValue>;

constexpr std::string_view kIconStateEntitlement = "com.orvane.kestrine.iconState";
constexpr int kPortrait = 1;

std::int32_t iconStateCallerResult(const Request& request, std::string_view routine) {
    return KSAuthenticateMessageSenderForEntitlement(request.auditToken, kIconStateEntitlement, routine);
}

void appendScreenSize(Values& values) {
    const std::shared_ptr<TKScreen> screen = TKScreen::mainScreen();
    const Size size = screen ? screen->bounds().size : Size();
    values.emplace_back(size.width);
    values.emplace_back(size.height);
}

// The image of the icon for `identifier` on the home screen, on the main
// thread; an icon the home screen does not show drops its cached images.
std::shared_ptr<TKImage> iconImageForIdentifier(const std::string& identifier) {
    const std::shared_ptr<KSIconController> controller = KSShellServices::current().homeScreen().iconController();
    const std::shared_ptr<KSIconModel>& model = controller->model();
    const std::shared_ptr<KSLeafIcon> icon = model->isMasqueradedLeafIdentifier(identifier)
                                                 ? model->prioritizedMasqueradeIconForIdentifier(identifier)
                                                 : model->leafIconForIdentifier(identifier);
    std::shared_ptr<TKImage> image;
    if (icon) {
        image = icon->getStandardIconImageForLocation(KSIconLocation::HomeScreen);
        if (!controller->isIconVisiblyRepresented(icon)) {
            icon->purgeCachedImages();
        }
    } else if (const auto downloading =
                   std::dynamic_pointer_cast<KSDownloadingIcon>(model->downloadingIconForBundleIdentifier(identifier))) {
        image = downloading->homescreenIconImage();
    }
    return image;
}

void addIconStateGetter(KSServicesRequestTable& services, std::string_view name,
                        std::function<Value(KSIconModel& model, bool flag)> exportState) {
    services.setHandler(name, [name = std::string(name), exportState](const Request& request, Values& values) {
        if (iconStateCallerResult(request, name) != KSSReturnSuccess) {
            return KSSReturnRefused;
        }
        const Value state = exportState(*KSShellServices::current().homeScreen().iconController()->model(),
                                        KSRequestArgument<std::uint8_t>(request, 0) != 0);
        return KSSerializeObjectForReply(state, values);
    });
}

} // namespace

void KSAddIconStateRequests(KSServicesRequestTable& services, KSServicesRequestTable& iconGeneration) {
    // Any process may ask, admitted or not: the grid's sizes are those of
    // every device of its kind.
    services.setHandler("_KSXXGetHomeScreenIconMetrics", [](const Request&, Values& values) {
        const std::shared_ptr<KSIconController> controller = KSShellServices::current().homeScreen().iconController();
        const KSHomeScreenIconModelDelegate& grids = controller->iconModelDelegate();
        const TKInterfaceOrientation portrait = TKInterfaceOrientation::Portrait;
        appendScreenSize(values);
        const Size iconSize = KSIconView::defaultVisibleIconImageSize();
        values.emplace_back(iconSize.width);
        values.emplace_back(iconSize.height);
        // Root folder and folders share one page count, hence its second place.
        const auto maximumPages = static_cast<std::int32_t>(grids.maxListCountForFolders());
        for (const std::size_t count :
             {grids.maxRowCountForListInRootFolderWithInterfaceOrientation(kPortrait),
              grids.maxColCountForListInRootFolderWithInterfaceOrientation(kPortrait),
              grids.maxIconCountForDock()}) {
            values.emplace_back(static_cast<std::int32_t>(count));
        }
        values.emplace_back(maximumPages);
        values.emplace_back(static_cast<std::int32_t>(KSFolderIconListView::iconRowsForInterfaceOrientation(portrait)));
        values.emplace_back(
            static_cast<std::int32_t>(KSFolderIconListView::iconColumnsForInterfaceOrientation(portrait)));
        values.emplace_back(maximumPages);
        return KSSReturnSuccess;
    });

    addIconStateGetter(services, "_KSXXGetIconState",
                       [](KSIconModel& model, bool currentVariant) { return model.exportState(currentVariant); });
    addIconStateGetter(services, "_KSXXGetPendingIconState", [](KSIconModel& model, bool currentVariant) {
        return model.exportPendingStateIncludeMissingIcons(currentVariant, true);
    });
    addIconStateGetter(services, "_KSXXGetFlattenedIconState", [](KSIconModel& model, bool pending) {
        Value::Array identifiers;
        for (std::string& identifier : model.exportFlattenedStateIncludeMissingIcons(pending, pending)) {
            identifiers.emplace_back(std::move(identifier));
        }
        return Value(std::move(identifiers));
    });

    services.setHandler("_KSXXSetIconState", [](const Request& request, Values&) {
        if (iconStateCallerResult(request, "_KSXXSetIconState") != KSSReturnSuccess) {
            return KSSReturnRefused;
        }
        std::string error;
        const std::optional<Value> state = KSIconStateFromImportedData(KSRequestArgument<Value::Bytes>(request, 0), &error);
        if (!state) {
            KSLogCommon().error("Refusing to import an icon state: %{public}@", error);
            return KSSReturnRefused;
        }
        return KSShellServices::current().homeScreen().iconController()->importIconState(*state) ? KSSReturnSuccess
                                                                                    : KSSReturnRefused;
    });

    // Served on the icon-generation queue: the icon is found and drawn on
    // the main queue, the PNG encoded here.
    iconGeneration.setHandler("_KSXXGetIconPNGData", [](const Request& request, Values& values) {
        if (iconStateCallerResult(request, "_KSXXGetIconPNGData") != KSSReturnSuccess) {
            return KSSReturnRefused;
        }
        const std::string identifier = KSRequestArgument<std::string>(request, 0);
        std::shared_ptr<TKImage> image;
        DispatchQueue::main()->sync([&] { image = iconImageForIdentifier(identifier); });
        std::optional<TKImage::Bytes> png = image ? image->pngData() : std::nullopt;
        if (!png || png->empty()) {
            return KSSReturnRefused;
        }
        values.emplace_back(std::move(*png));
        return KSSReturnSuccess;
    });
}
