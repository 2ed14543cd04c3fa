/*
 * Turns the home screen's visible icons into search results and a result's URL back into an icon
 * to launch. Both directions ask the provider for the icons anew, so a result whose application
 * has since gone is simply not opened.
 */
#include "search/KSSearchApplicationsDataSource.h"

#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"
#include "workspace/KSSearchableIcons.h"

#include <string_view>

namespace {

// The home screen icon's artwork; the result row shows it smaller.
constexpr int kResultIconFormat = 2;
constexpr std::string_view kScheme = "search://";

} // namespace

std::vector<QSUISearchItem> KSSearchApplicationsDataSource::searchableItems() {
    const std::shared_ptr<KSSearchableIcons> icons = _icons ? _icons() : nullptr;
    const std::shared_ptr<KSIconModel> model = icons ? icons->searchableIconModel() : nullptr;
    if (!model) return {};
    std::vector<QSUISearchItem> items;
    for (const std::string& identifier : model->visibleIconIdentifiers()) {
        const std::shared_ptr<KSLeafIcon> icon = model->leafIconForIdentifier(identifier);
        const std::optional<std::string> bundleIdentifier = icon ? icon->applicationBundleID() : std::nullopt;
        const std::optional<std::string> name = icon ? icon->displayName() : std::nullopt;
        // Icons without an application, such as those lacking a bundle identifier, and icons
        // without a name are left out, since a result needs both.
        if (!bundleIdentifier || !name || name->empty()) continue;
        items.push_back({*name, std::string(kScheme) + *bundleIdentifier, icon->getIconImage(kResultIconFormat)});
    }
    return items;
}

bool KSSearchApplicationsDataSource::openItemWithURL(const std::string& url) {
    if (!url.starts_with(kScheme)) return false;
    const std::shared_ptr<KSSearchableIcons> icons = _icons ? _icons() : nullptr;
    const std::shared_ptr<KSIconModel> model = icons ? icons->searchableIconModel() : nullptr;
    const std::shared_ptr<KSLeafIcon> icon =
        model ? model->applicationIconForBundleIdentifier(url.substr(kScheme.size())) : nullptr;
    if (!icon) return false;
    // An icon was found, so the provider's icons are not null here.
    icons->launchIconFromSearch(icon);
    return true;
}
