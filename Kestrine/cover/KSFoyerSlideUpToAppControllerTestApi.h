/*
 * Static forwarders let tests drive steps of the slide-up controller directly: choosing the target
 * application, then beginning and ending a slide. Each works on the controller passed in and keeps
 * no state of its own.
 */
#pragma once

#include "cover/KSFoyerSlideUpToAppController.h"

// What tests reach inside KSFoyerSlideUpToAppController.
class KSFoyerSlideUpToAppControllerTestApi {
public:
    // With decltype(auto) the result keeps the exact type of the forwarded call, so a reference
    // stays a reference instead of becoming a copy.
    static decltype(auto)
    setTargetAppWithAppSuggestion(KSFoyerSlideUpToAppController& self,
                                  const std::shared_ptr<KSApplication>& application,
                                  const std::shared_ptr<KSBestAppSuggestion>& suggestion) {
        return self._setTargetAppWithAppSuggestion(application, suggestion);
    }
    static decltype(auto) beginSlideWithYTranslation(KSFoyerSlideUpToAppController& self,
                                                     double translation) {
        return self._beginSlideWithYTranslation(translation);
    }
    static decltype(auto) endSlideWithYTranslationVelocityCancelled(KSFoyerSlideUpToAppController& self,
                                                                    double translation, double velocity,
                                                                    bool cancelled) {
        return self._endSlideWithYTranslationVelocityCancelled(translation, velocity, cancelled);
    }
};
