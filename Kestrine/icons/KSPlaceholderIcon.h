#pragma once

#include "icons/KSIcon.h"

#include <memory>
#include <string>

// An icon that holds a slot in a list without being a real icon: the shared
// empty placeholder marks a hole left by a removal until the list is
// compacted, the shared grabbed-icon placeholder keeps the slot of the icon
// being dragged, and a per-icon placeholder marks where a moved icon will land.
// Placeholders show the generic image of each format and cache nothing.
class KSPlaceholderIcon final : public KSIcon {
public:
    static constexpr const char* kEmptyNodeIdentifier = "Placeholder: Empty";
    static constexpr const char* kGrabbedNodeIdentifier = "Placeholder: Grabbed";
    static constexpr const char* kNodeIdentifierPrefix = "Placeholder: ";

    // Made once, on first request, and kept for the life of the process.
    static std::shared_ptr<KSPlaceholderIcon> emptyPlaceholder();
    static std::shared_ptr<KSPlaceholderIcon> grabbedIconPlaceholder();
    // The icon the grabbed-icon placeholder stands for (none clears it).
    static void setGrabbedIcon(std::shared_ptr<KSIcon> icon);
    // "Placeholder: " and the text of the icon's node identifier. An icon
    // whose identifier reads like one of the shared placeholders' ("Empty",
    // "Grabbed", or one of those followed by primes) gets one prime more, so
    // that no per-icon identifier is ever a shared placeholder's.
    static std::string placeholderNodeIdentifierForIcon(const KSIcon& icon);
    // A new placeholder standing for `icon`.
    static std::shared_ptr<KSPlaceholderIcon> placeholderForIcon(std::shared_ptr<KSIcon> icon);

    KSPlaceholderIcon(std::string nodeIdentifier, std::shared_ptr<KSIcon> icon);

    const std::shared_ptr<KSIcon>& referencedIcon() const { return _icon; }

    KSNodeIdentifier nodeIdentifier() const override { return _nodeIdentifier; }
    // "BTN DestinationHole" for the grabbed-icon and per-icon placeholders,
    // "BTN Placeholder: Empty" for the empty one.
    std::string automationID() const override;
    std::shared_ptr<TKImage> generateIconImage(int) override { return nullptr; }
    bool shouldCacheImageForFormat(int) const override { return false; }
    bool isPlaceholder() const override { return true; }
    bool isGrabbedIconPlaceholder() const override;
    bool isEmptyPlaceholder() const override;

private:
    std::string _nodeIdentifier;
    std::shared_ptr<KSIcon> _icon;
};
