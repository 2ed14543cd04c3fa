#pragma once

#include "applications/KSBestAppSuggestion.h"
#include "scenes/KSDisplayItem.h"

#include <memory>
#include <string_view>

// The switcher's item of an application suggested through activity
// hand-over ("PellisApp"), carrying the suggestion. Equal to another such
// item of the same type and identifier with an equal suggestion, never to a
// plain display item.
class KSPellisDisplayItem final : public KSDisplayItem {
public:
    KSPellisDisplayItem(std::string_view type, std::string_view displayIdentifier,
                        std::shared_ptr<const KSBestAppSuggestion> appSuggestion)
        : KSDisplayItem(type, displayIdentifier), _appSuggestion(std::move(appSuggestion)) {}

    KSPellisDisplayItem(std::string_view type, std::string_view displayIdentifier)
        : KSPellisDisplayItem(type, displayIdentifier, nullptr) {}

    const std::shared_ptr<const KSBestAppSuggestion>& appSuggestion() const { return _appSuggestion; }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;

private:
    const std::shared_ptr<const KSBestAppSuggestion> _appSuggestion;
};
