#pragma once

#include "switcher/KSSwitcherWallpaperPageContentView.h"

#include <memory>

class KSBestAppSuggestion;

// The page of a suggested application that slides up over the switcher.
class KSSwitcherAppSuggestionSlideUpView final : public KSSwitcherWallpaperPageContentView {
public:
    KSSwitcherAppSuggestionSlideUpView(const Rect& frame, std::shared_ptr<const KSBestAppSuggestion> appSuggestion);

    const std::shared_ptr<const KSBestAppSuggestion>& appSuggestion() const { return _appSuggestion; }

private:
    const std::shared_ptr<const KSBestAppSuggestion> _appSuggestion;
};
