#include "services/KSIconStateRequests.h"

#include "services/KSServicesMessageSender.h"
#include "services/KSServicesRequestTable.h"

#include "homescreen/KSFolderIconListView.h"
#include "homescreen/KSIconController.h"
#include "icons/KSDownloadingIcon.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconView.h"
#include "icons/KSLeafIcon.h"

#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSServicePorts.h"

#include "graphics/TKImage.h"
#include "toolkit/TKScreen.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/PropertyList.h"

#include <algorithm>
#include <functional>

namespace {

using Request = KSSRequestFrame::Decoded;
using Values = std::vector<KSSMessageValue>;

constexpr std::string_view kIconStateEntitlement = "com.orvane.kestrine.iconState";
constexpr int kPortrait = 1;

std::int32_t iconStateCallerResult(const Request& request, std::string_view routine) {
    return KSAuthenticateMessageSenderForEntitlement(request.auditToken, kIconStateEntitlement, routine);
}

// Depth and node count of `value`, stopping once either bound is passed.
bool isWithinBounds(const Value& value, std::size_t depth, std::size_t& nodes) {
    if (++nodes > KSMaximumImportedIconStateNodeCount || depth > KSMaximumImportedIconStateDepth) {
        return false;
    }
    if (value.isArray()) {
        for (const Value& item : value.arrayValue()) {
            if (!isWithinBounds(item, depth + 1, nodes)) {
                return false;
            }
        }
    } else if (value.isDictionary()) {
        for (const auto& [key, item] : value.dictionaryValue()) {
            if (!isWithinBounds(item, depth + 1, nodes)) {
                return false;
            }
        }
    }
    return true;
}

// An entry of an icon list: an identifier, a folder (a dictionary), a row of
// the older form (a list of entries) or an empty place (a boolean).
bool isIconListEntry(const Value& entry) {
    if (entry.isString() || entry.isBoolean() || entry.isDictionary()) {
        return true;
    }
    return entry.isArray() && std::all_of(entry.arrayValue().begin(), entry.arrayValue().end(),
                                          [](const Value& cell) { return !cell.isArray() && isIconListEntry(cell); });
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
    const std::shared_ptr<KSIconController> controller = KSIconController::sharedInstance();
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
        const Value state = exportState(*KSIconController::sharedInstance()->model(),
                                        KSRequestArgument<std::uint8_t>(request, 0) != 0);
        return KSSerializeObjectForReply(state, values);
    });
}

} // namespace

std::optional<Value> KSIconStateFromImportedData(const Value::Bytes& data, std::string* error) {
    auto refuse = [&](std::string reason) -> std::optional<Value> {
        if (error) {
            *error = std::move(reason);
        }
        return std::nullopt;
    };
    if (data.size() > KSMaximumImportedIconStateSize) {
        return refuse("the icon state is larger than " + std::to_string(KSMaximumImportedIconStateSize) + " bytes");
    }
    const PropertyList::ReadResult read = PropertyList::read(data);
    if (!read) {
        return refuse("the icon state is not a property list");
    }
    std::size_t nodes = 0;
    if (!isWithinBounds(read.value, 1, nodes)) {
        return refuse("the icon state is nested deeper than " + std::to_string(KSMaximumImportedIconStateDepth) +
                      " levels or has more than " + std::to_string(KSMaximumImportedIconStateNodeCount) + " nodes");
    }
    const bool isListOfIconLists =
        read.value.isArray() && std::all_of(read.value.arrayValue().begin(), read.value.arrayValue().end(), [](const Value& list) {
            return list.isArray() && std::all_of(list.arrayValue().begin(), list.arrayValue().end(), isIconListEntry);
        });
    if (!isListOfIconLists) {
        return refuse("the icon state is not a list of icon lists");
    }
    return read.value;
}

void KSAddIconStateRequests(KSServicesRequestTable& services, KSServicesRequestTable& iconGeneration) {
    services.setHandler("_KSXXGetHomeScreenIconMetrics", [](const Request&, Values& values) {
        const std::shared_ptr<KSIconController> controller = KSIconController::sharedInstance();
        const TKInterfaceOrientation portrait = TKInterfaceOrientation::Portrait;
        appendScreenSize(values);
        const Size iconSize = KSIconView::defaultVisibleIconImageSize();
        values.emplace_back(iconSize.width);
        values.emplace_back(iconSize.height);
        // Root folder and folders share one page count, hence its second place.
        const auto maximumPages = static_cast<std::int32_t>(controller->maxListCountForFolders());
        for (const std::size_t count :
             {controller->maxRowCountForListInRootFolderWithInterfaceOrientation(kPortrait),
              controller->maxColCountForListInRootFolderWithInterfaceOrientation(kPortrait),
              controller->maxIconCountForDock()}) {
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
        return KSIconController::sharedInstance()->importIconState(*state) ? KSSReturnSuccess : KSSReturnRefused;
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
