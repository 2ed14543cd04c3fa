#include "switcher/KSSwitcherAppSuggestionSlideUpView.h"

#include "switcher/KSBestAppSuggestion.h"

#include "graphics/TKColor.h"

KSSwitcherAppSuggestionSlideUpView::KSSwitcherAppSuggestionSlideUpView(
    const Rect& frame, std::shared_ptr<const KSBestAppSuggestion> appSuggestion)
    : KSSwitcherWallpaperPageContentView(frame), _appSuggestion(std::move(appSuggestion)) {
    setBackgroundColor(TKColor::blackColor());
}
