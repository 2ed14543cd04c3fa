#pragma once

#include <memory>
#include <string_view>

class KSBestAppSuggestion;
class KSUIPluginViewController;
class TKView;
class TKViewController;

// What a slide up to a suggestion does once it is done, for the suggestions
// that do not simply open an application: the ones the cover's slide-up and
// the older lock screen's slide-up both take the same way. Main thread only.

// The device-management profile allows `feature` outright (not merely by
// default).
bool KSSlideUpProfileAllowsOutright(std::string_view feature);
// The profile lets the assistant take a hand-over while the device is locked.
bool KSSlideUpAssistantAllowedWhileLocked();

// The assistant's view controller for a hand-over; none (logged) while the
// assistant is not loaded.
std::shared_ptr<KSUIPluginViewController> KSSlideUpAssistantViewControllerForHandoff();
// The assistant's view rises under the slide: `assistant` becomes a child of
// `parent` and its view goes into `clippingView`, taking no touches until the
// assistant is revealed in full. Answers that view.
std::shared_ptr<TKView> KSSlideUpShowAssistantUnderSlide(const std::shared_ptr<TKViewController>& parent,
                                                         const std::shared_ptr<KSUIPluginViewController>& assistant,
                                                         const std::shared_ptr<TKView>& clippingView);
// The slide is over: the assistant's view controller leaves its parent.
void KSSlideUpRemoveAssistantFromSlide(const std::shared_ptr<KSUIPluginViewController>& assistant);
// How much of the assistant the slide shows, 0 to 1.
void KSSlideUpNoteAssistantRevealed(double fraction);

// A call going on on another device comes over: the in-call alert takes the
// call's activity up again. A suggestion without a valid activity identifier
// is logged and dropped.
void KSSlideUpTakeOverContinuedCall(const KSBestAppSuggestion& suggestion);

// The assistant comes up with what the other device put in the handed-over
// activity (without it when none has come); the activity is used up. The
// application picture under the slide takes touches again, for the
// assistant's own view to pass them on.
void KSSlideUpRevealAssistantWithActivity(const KSBestAppSuggestion& suggestion,
                                          const std::shared_ptr<TKView>& appDefaultImageView);
