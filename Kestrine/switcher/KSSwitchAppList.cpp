/*
 * Walks a stored snapshot of the recents' identifiers to find an application's neighbour. The
 * snapshot is taken without filtering; the queries test candidates against the live application,
 * icon and restriction state, so the same list can give different answers as that state changes.
 * Both directions share one search and differ only in the sign of its step.
 */
#include "switcher/KSSwitchAppList.h"

#include "applications/KSApplicationController.h"
#include "applications/KSApplicationRestrictionController.h"
#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"
#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"
#include "scenes/KSDisplayItem.h"
#include "switcher/KSAppSwitcherModel.h"

#include "sillwork/SWDescriptionBuilder.h"

#include <algorithm>

KSSwitchAppList::KSSwitchAppList() {
    resetList();
}

void KSSwitchAppList::resetList() {
    _list.clear();
    for (const auto& item :
         KSShellServices::current().switcher().appSwitcherModel()->displayItemsForAppsOfRoles({KSLayoutRole::Primary})) {
        _list.push_back(item->displayIdentifier());
    }
}

bool KSSwitchAppList::_bundleIDShouldBeRepresentedInList(const std::string& bundleIdentifier) {
    const auto applications = KSShellServices::current().applications().applicationController();
    if (!applications->applicationWithBundleIdentifier(bundleIdentifier)) {
        return false;
    }
    // Without an icon controller or model nothing may be shown, so every neighbour search comes
    // back empty. An identifier with a placeholder is refused even though its application was
    // found.
    const auto icons = KSShellServices::current().homeScreen().iconControllerIfExists();
    const auto model = icons ? icons->model() : nullptr;
    if (!model || model->placeholdersByDisplayID().contains(bundleIdentifier)) {
        return false;
    }
    const auto icon = model->expectedIconForDisplayIdentifier(bundleIdentifier);
    if (!icon || !model->isIconVisible(icon.get())) {
        return false;
    }
    // A missing restriction controller restricts nothing.
    const auto& restrictions = applications->restrictionController();
    return !restrictions || !restrictions->isApplicationIdentifierRestricted(bundleIdentifier);
}

std::optional<std::string> KSSwitchAppList::_findApplicationInDirection(std::string_view bundleIdentifier,
                                                                        int direction) const {
    const auto found = std::ranges::find(_list, bundleIdentifier);
    if (found == _list.end()) {
        return std::nullopt;
    }
    // Signed, so that stepping back from index 0 gives -1 and ends the loop. With {a, b, c} and b
    // not showable, going forward from a refuses 1 and returns c at 2; from c the index reaches 3,
    // the count, and the result is nullopt. The starting identifier itself is not tested.
    auto index = static_cast<std::ptrdiff_t>(found - _list.begin());
    const auto count = static_cast<std::ptrdiff_t>(_list.size());
    for (index += direction; index >= 0 && index < count; index += direction) {
        const std::string& candidate = _list[static_cast<std::size_t>(index)];
        if (_bundleIDShouldBeRepresentedInList(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::string> KSSwitchAppList::applicationBundleIDAfterBundleID(std::string_view bundleIdentifier) const {
    return _findApplicationInDirection(bundleIdentifier, 1);
}

std::optional<std::string> KSSwitchAppList::applicationBundleIDBeforeBundleID(std::string_view bundleIdentifier) const {
    return _findApplicationInDirection(bundleIdentifier, -1);
}

bool KSSwitchAppList::containsBundleID(std::string_view bundleIdentifier) const {
    const auto found = std::ranges::find(_list, bundleIdentifier);
    return found != _list.end() && _bundleIDShouldBeRepresentedInList(*found);
}

std::shared_ptr<KSSwitchAppList> KSSwitchAppList::copy() const {
    // The constructor fills the new list from the current recents; setList then replaces that with
    // this snapshot, which may be older.
    auto list = std::make_shared<KSSwitchAppList>();
    list->setList(_list);
    return list;
}

std::string KSSwitchAppList::description() const {
    auto builder = SWDescriptionBuilder::builderWithObject(this);
    builder.appendObjectWithName(Value(Value::Array(_list.begin(), _list.end())), "list");
    return builder.build();
}
