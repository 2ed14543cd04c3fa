/*
 * Makes placeholder icons and holds the two shared ones, which are recognised by address and not
 * by identifier. A per-icon identifier is the prefix plus the described node identifier, primed
 * where it would otherwise match a shared one. The grabbed placeholder is shared state: setting
 * its icon changes what every holder of it sees.
 */
#include "icons/KSPlaceholderIcon.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"

#include <string_view>

namespace {

// The shared placeholders of the process.
struct KSSharedPlaceholders {
    std::shared_ptr<KSPlaceholderIcon> empty =
        std::make_shared<KSPlaceholderIcon>(KSPlaceholderIcon::kEmptyNodeIdentifier, nullptr);
    std::shared_ptr<KSPlaceholderIcon> grabbed =
        std::make_shared<KSPlaceholderIcon>(KSPlaceholderIcon::kGrabbedNodeIdentifier, nullptr);

    static std::shared_ptr<KSSharedPlaceholders> sharedInstance() {
        return SharedInstance<KSSharedPlaceholders>::get(
            [] { return std::make_shared<KSSharedPlaceholders>(); });
    }
};

// True for "Empty" and "Grabbed", bare or followed by primes.
bool readsLikeSharedPlaceholder(std::string_view text) {
    // For "Empty''" the last other character is at 4, so 7 - 5 = 2 characters go. With nothing but
    // primes, npos + 1 wraps to 0 and the whole text goes.
    text.remove_suffix(text.size() - (text.find_last_not_of('\'') + 1));
    return text == "Empty" || text == "Grabbed";
}

} // namespace

std::shared_ptr<KSPlaceholderIcon> KSPlaceholderIcon::emptyPlaceholder() {
    return KSSharedPlaceholders::sharedInstance()->empty;
}

std::shared_ptr<KSPlaceholderIcon> KSPlaceholderIcon::grabbedIconPlaceholder() {
    return KSSharedPlaceholders::sharedInstance()->grabbed;
}

void KSPlaceholderIcon::setGrabbedIcon(std::shared_ptr<KSIcon> icon) {
    grabbedIconPlaceholder()->_icon = std::move(icon);
}

std::string KSPlaceholderIcon::placeholderNodeIdentifierForIcon(const KSIcon& icon) {
    const KSNodeIdentifier identifier = icon.nodeIdentifier();
    KS_ASSERT(!identifier.isNone(), "the icon must have a nodeIdentifier");
    std::string text = KSNodeIdentifierDescription(identifier);
    // "Empty" becomes "Empty'" and "Empty'" becomes "Empty''": priming the already primed names
    // too keeps those two icons' placeholders apart.
    if (readsLikeSharedPlaceholder(text)) {
        text += '\'';
    }
    return kNodeIdentifierPrefix + text;
}

std::shared_ptr<KSPlaceholderIcon> KSPlaceholderIcon::placeholderForIcon(std::shared_ptr<KSIcon> icon) {
    KS_PARAMETER_ASSERT(icon != nullptr);
    // Read from the icon before its pointer is moved into the placeholder.
    std::string identifier = placeholderNodeIdentifierForIcon(*icon);
    return std::make_shared<KSPlaceholderIcon>(std::move(identifier), std::move(icon));
}

KSPlaceholderIcon::KSPlaceholderIcon(std::string nodeIdentifier, std::shared_ptr<KSIcon> icon)
    : _nodeIdentifier(std::move(nodeIdentifier)), _icon(std::move(icon)) {}

std::string KSPlaceholderIcon::automationID() const {
    return isEmptyPlaceholder() ? KSIcon::automationID() : "BTN DestinationHole";
}

bool KSPlaceholderIcon::isGrabbedIconPlaceholder() const {
    return this == grabbedIconPlaceholder().get();
}

bool KSPlaceholderIcon::isEmptyPlaceholder() const {
    return this == emptyPlaceholder().get();
}
