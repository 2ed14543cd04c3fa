/*
 * Supplies the list items' default preparation, the order of two rows and the icon lookup, which
 * gives nullptr at whichever step finds nothing.
 */
#include "legacylock/KSAwayListItem.h"

#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"
#include "icons/KSIcon.h"
#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"

namespace {
// The icon artwork format of list rows.
constexpr int kListIconFormat = 5;
} // namespace

void KSAwayListItem::prepareWithCompletion(Completion completion) {
    // Calling an empty std::function would throw, so a missing completion is skipped.
    if (completion) {
        completion();
    }
}

bool KSAwayListItemSortsBefore(const KSAwayListItem& a, const KSAwayListItem& b) {
    if (a.isCritical() != b.isCritical()) {
        return a.isCritical();
    }
    // Reached only when both or neither are critical: a critical row from 09:00 has already gone
    // above a plain one from 10:00. The strict comparison puts neither of two equal dates first,
    // as std::sort requires.
    return a.sortDate() > b.sortDate();
}

std::shared_ptr<TKImage> KSAwayListItemIconForBundleIdentifier(const std::string& bundleIdentifier) {
    const auto iconController = KSShellServices::current().homeScreen().iconControllerIfExists();
    if (!iconController || !iconController->model()) {
        return nullptr;
    }
    const auto icon = iconController->model()->applicationIconForBundleIdentifier(bundleIdentifier);
    return icon ? icon->getIconImage(kListIconFormat) : nullptr;
}
