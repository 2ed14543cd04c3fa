/*
 * Gives tests a way into KSIconController through static forwarders that keep no state of their
 * own. A call goes straight to the controller, to one of the parts it hands out, or to a static
 * helper, so a test meets the real behaviour together with its side effects.
 */
#pragma once

#include "homescreen/KSIconController.h"
#include "homescreen/KSIconQuickActionController.h"
#include "homescreen/KSIconSearchPresentation.h"
#include "homescreen/KSIconBadgeSettings.h"

// What tests reach inside KSIconController.
class KSIconControllerTestApi {
public:
    // Here and below, decltype(auto) passes on exactly what the callee returns, reference or
    // value. A reference obtained this way is no more durable than the object it came from.
    static decltype(auto) effectiveOrientation(KSIconController& self) {
        return self._effectiveOrientation();
    }
    static decltype(auto) isShowingPullDownSearch(KSIconController& self) {
        return self.searchPresentation()._isShowingPullDownSearch();
    }
    static decltype(auto) isShowingSearchableTodayView(KSIconController& self) {
        return self.searchPresentation()._isShowingSearchableTodayView();
    }
    static decltype(auto) debugStringForIconOrder(std::int64_t order) {
        return KSIconController::_debugStringForIconOrder(order);
    }
    static decltype(auto) enqueueTransitionNameWithHandler(KSIconController& self, const std::string& name,
                                                           std::function<void()> handler) {
        return self._enqueueTransitionNameWithHandler(name, handler);
    }
    static decltype(auto) setHasAnimatingFolder(KSIconController& self, bool animating) {
        return self._setHasAnimatingFolder(animating);
    }
    // The drag code turns this flag on while a folder that is to open takes in its icons, and off
    // whenever an intake ends, so a value set by a test lasts only until then.
    static decltype(auto) setAnimatingFolderCreation(KSIconController& self, bool animating) {
        return self._setAnimatingFolderCreation(animating);
    }
    static decltype(auto) folderRowsForFolderInOrientation(const KSIconController& self,
                                                           const KSFolder& folder,
                                                           TKInterfaceOrientation orientation) {
        return self._folderRowsForFolderInOrientation(folder, orientation);
    }
    // Needs no controller, because the naming works from the two icons alone: their best shared
    // title option, then the grabbed icon's fallback, then the recipient's, then a localized
    // default.
    static decltype(auto) proposedFolderNameForGrabbedIconRecipientIcon(const KSIcon& grabbed,
                                                                        const KSIcon& recipient) {
        return KSIconDragAndDrop::_proposedFolderNameForGrabbedIconRecipientIcon(grabbed, recipient);
    }
    static decltype(auto) updateEnabledBadgesSetWithSections(KSIconController& self,
                                                             const std::vector<TDSectionInfo>& sections) {
        return self.badgeSettings()._updateEnabledBadgesSetWithSections(sections);
    }
    static decltype(auto) appIconFirmpressGestureRecognizerShouldBegin(KSIconController& self) {
        return self.quickActions()._gestureRecognizerShouldBegin();
    }
    static decltype(auto) aggregateLoggingAppKeyForIcon(const KSIcon& icon) {
        return KSIconQuickActionController::_aggregateLoggingAppKeyForIcon(icon);
    }
    static decltype(auto) ppt_currentHomescreenState(KSIconController& self) {
        return self.performanceTests().currentHomescreenState();
    }
    static decltype(auto) ppt_restoreHomescreenState(KSIconController& self, const Value& state) {
        return self.performanceTests().restoreHomescreenState(state);
    }
    static decltype(auto) createTestFolder(KSIconController& self) {
        return self.performanceTests().createTestFolder();
    }
};
