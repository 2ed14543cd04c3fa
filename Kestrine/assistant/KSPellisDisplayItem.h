/*
 * Ties a display item to the application suggestion it stands for, handing type and identifier to
 * the base and holding the suggestion through a shared, read-only pointer that can't be replaced
 * after construction.
 */
#pragma once

#include "scenes/KSDisplayItem.h"
#include "switcher/KSBestAppSuggestion.h"

#include <memory>
#include <string_view>

// A display item of a suggested application, carrying the suggestion.
class KSPellisDisplayItem final : public KSDisplayItem {
public:
    KSPellisDisplayItem(std::string_view type, std::string_view displayIdentifier,
                        std::shared_ptr<const KSBestAppSuggestion> appSuggestion)
        : KSDisplayItem(type, displayIdentifier), _appSuggestion(std::move(appSuggestion)) {}

    const std::shared_ptr<const KSBestAppSuggestion>& appSuggestion() const { return _appSuggestion; }

private:
    const std::shared_ptr<const KSBestAppSuggestion> _appSuggestion;
};
