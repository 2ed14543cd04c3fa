/*
 * Connects a slide-up suggestion to the assistant, or to the in-call alert for a continued call.
 * For the assistant, one function supplies the view controller, another places its view under the
 * slide without touch input, reveal progress is passed to the plug-in, and the last step hands
 * over the activity; removal undoes the placing. No state is kept here between calls: the plug-in
 * is looked up anew each time, so it may be absent at one step though it was there before.
 */
#include "cover/KSSlideUpSuggestionRoads.h"

#include "applications/KSBestAppSuggestion.h"
#include "assistant/KSAssistantActivityHandOff.h"
#include "assistant/KSAssistantController.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "telephony/KSInCallAlertManager.h"

#include "foundation/UUID.h"
#include "kestrineuiservices/KSUIPluginActivationContext.h"
#include "kestrineuiservices/KSUIPluginController.h"
#include "kestrineuiservices/KSUIPluginViewController.h"
#include "pellis/PLSUserActivity.h"
#include "praxwarden/PWProfileConnection.h"
#include "sillwork/SWChildViewControllers.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"

#include <string_view>

namespace {

// Where the assistant hears a lock-screen hand-over come from.
constexpr KSUIPluginEventSource kHandoffEventSource = 12;
constexpr std::string_view kAssistantWhileLockedAllowedFeature = "allowAssistantWhileLocked";

// None while the shell has no assistant or the assistant is not loaded.
std::shared_ptr<KSUIPluginController> assistantPlugin() {
    const auto assistant = KSShellServices::current().assistant().assistantController();
    return assistant ? assistant->pluginController() : nullptr;
}

} // namespace

bool KSSlideUpProfileAllowsOutright(std::string_view feature) {
    // Only Yes passes; whatever other value the connection reports counts as not allowed.
    return PWProfileConnection::sharedConnection()->effectiveBoolValueForSetting(feature) == PWRestrictedBoolValue::Yes;
}

bool KSSlideUpAssistantAllowedWhileLocked() {
    return KSSlideUpProfileAllowsOutright(kAssistantWhileLockedAllowedFeature);
}

std::shared_ptr<KSUIPluginViewController> KSSlideUpAssistantViewControllerForHandoff() {
    const auto plugin = assistantPlugin();
    // Callers must check for null, because KSSlideUpShowAssistantUnderSlide uses its assistant
    // without a test.
    if (!plugin) {
        KSLogFoyer().error("The assistant's hand-over cannot be shown: the assistant is not loaded");
        return nullptr;
    }
    auto context = std::make_shared<KSUIPluginActivationContext>(KSUIPluginActivationEventHandoff);
    context->setScreen(TKScreen::mainScreen());
    return plugin->viewControllerForActivationContext(context);
}

std::shared_ptr<TKView> KSSlideUpShowAssistantUnderSlide(const std::shared_ptr<TKViewController>& parent,
                                                         const std::shared_ptr<KSUIPluginViewController>& assistant,
                                                         const std::shared_ptr<TKView>& clippingView) {
    const auto content = assistant->view();
    // Touches stay off while the view is only partly uncovered.
    // KSSlideUpRevealAssistantWithActivity turns them on again for the view passed to it, so the
    // caller needs to keep the one returned here.
    content->setUserInteractionEnabled(false);
    sw_addChildViewControllerAnimatedTransitionBlock(parent, assistant, false,
                                                     [clippingView, content](std::function<void()> completion) {
                                                         // Adding the view inside the block places it in the
                                                         // clipping view rather than directly in the
                                                         // parent's. completion() has to follow, as it tells
                                                         // the helper that the transition is over.
                                                         clippingView->addSubview(content);
                                                         completion();
                                                     });
    return content;
}

void KSSlideUpRemoveAssistantFromSlide(const std::shared_ptr<KSUIPluginViewController>& assistant) {
    // A null assistant, or one without a parent, is left alone, so this can be called even if the
    // assistant was never shown.
    if (const auto parent = assistant ? assistant->parentViewController() : nullptr) {
        sw_removeChildViewControllerAnimatedTransitionBlock(parent, assistant, false,
                                                            [](std::function<void()> completion) { completion(); });
    }
}

void KSSlideUpNoteAssistantRevealed(double fraction) {
    // Without a plug-in the progress report is dropped, and unlike a failed hand-over this is not
    // logged.
    if (const auto plugin = assistantPlugin()) {
        plugin->viewPartiallyRevealedWithPercentRevealed(fraction);
    }
}

void KSSlideUpTakeOverContinuedCall(const KSBestAppSuggestion& suggestion) {
    // The suggestion carries its identifier as text; text that is not a UUID gives nothing, and
    // the call is then left where it is.
    const auto identifier = UUID::withUUIDString(suggestion.uniqueIdentifier());
    if (!identifier) {
        KSLogFoyer().error("A call hand-over without a valid activity identifier cannot be taken over");
        return;
    }
    if (const auto inCall = KSShellServices::current().telephony().inCallAlertManager()) {
        inCall->reactivateAlertForActivityContinuationWithActivityIdentifier(*identifier);
    }
}

// The order matters: touches come on first, the plug-in then learns that its view is fully
// uncovered, and only after that does the activity reach it.
void KSSlideUpRevealAssistantWithActivity(const KSBestAppSuggestion& suggestion,
                                          const std::shared_ptr<TKView>& appDefaultImageView) {
    if (appDefaultImageView) {
        appDefaultImageView->setUserInteractionEnabled(true);
    }
    if (const auto plugin = assistantPlugin()) {
        plugin->handleViewFullyRevealed();
    }
    const auto activity = PLSUserActivity::fetchUserActivityWithUUID(suggestion.uniqueIdentifier());
    // No return here: the hand-over below still runs, with an empty value in place of the
    // activity's user info.
    if (!activity) {
        KSLogFoyer().error("No handed-over activity %{public}@ has come: the assistant comes up without it",
                           suggestion.uniqueIdentifier());
    }
    KSAssistantHandActivityOver(KSUIPluginActivationEventHandoff, kHandoffEventSource,
                                activity ? activity->userInfo() : Value());
    // Invalidated last, after its user info has been read and handed over.
    if (activity) {
        activity->invalidate();
    }
}
