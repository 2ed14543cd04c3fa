#pragma once

#include "usernotifications/NCNotificationAction.h"
#include "usernotifications/NCNotificationRequest.h"

#include "foundation/Date.h"
#include "foundation/Value.h"
#include "toolkit/TKViewController.h"

#include <functional>
#include <memory>
#include <optional>

class NCNotificationPlateView;
class NCNotificationShortLookViewController;

// What a banner tells whoever shows it. Main thread.
class NCNotificationViewControllerDelegate {
public:
    virtual ~NCNotificationViewControllerDelegate() = default;

    // The banner's content is ready: it can be shown now.
    virtual void notificationViewControllerIsReadyToBePresented(NCNotificationShortLookViewController& banner) = 0;
    // The banner has begun to come up (`presenting` YES) or to go, for `duration` seconds.
    virtual void notificationViewControllerDidCommitToShortLookPresentation(NCNotificationShortLookViewController& banner,
                                                                            bool presenting, TimeInterval duration) = 0;
    // The banner has gone (`finished` NO: its dismissal did not end).
    virtual void notificationViewControllerDidDismissShortLook(NCNotificationShortLookViewController& banner,
                                                               bool finished) = 0;
    // The user touches the banner, and lets go of it.
    virtual void notificationViewControllerWillBeginUserInteraction(NCNotificationShortLookViewController& banner) = 0;
    virtual void notificationViewControllerDidEndUserInteraction(NCNotificationShortLookViewController& banner) = 0;
    // The user flicked the banner up and away; YES when the delegate took it away.
    virtual bool notificationViewControllerSuggestsDismissingShortLook(NCNotificationShortLookViewController& banner) = 0;
    // Texts to show in place of the request's own (its preview is hidden); none: its own.
    virtual std::optional<NCNotificationContent>
    notificationViewControllerStaticContentForNotificationRequest(NCNotificationShortLookViewController&,
                                                                 const NCNotificationRequestRef&) {
        return std::nullopt;
    }
    // The tunables of the materials the banner is drawn with; none: the defaults.
    virtual std::shared_ptr<Object> materialSettingsForNotificationViewController(NCNotificationShortLookViewController&) {
        return nullptr;
    }
    // The expanded form, the long look. It is about to come (the banner asks
    // first whether it may finish), has come (`presented` NO: it was not
    // allowed), has begun to go (`presenting` NO) and has gone, taking the
    // banner with it.
    virtual void longLookWillPresentForNotificationViewController(NCNotificationShortLookViewController&) {}
    virtual void notificationViewControllerShouldFinishLongLookTransition(NCNotificationShortLookViewController&,
                                                                         const std::function<void(bool)>& completion) {
        completion(true);
    }
    virtual void notificationViewControllerDidCommitToLongLookPresentation(NCNotificationShortLookViewController&,
                                                                           bool /*presenting*/,
                                                                           TimeInterval /*duration*/) {}
    virtual void notificationViewControllerDidPresentLongLook(NCNotificationShortLookViewController&,
                                                              bool /*presented*/) {}
    virtual void notificationViewControllerDidDismissLongLook(NCNotificationShortLookViewController&,
                                                              bool /*finished*/) {}
    // Whether the long look carries the player of the request's audio message.
    virtual bool shouldLoadAudioAccessoryViewForNotificationViewController(NCNotificationShortLookViewController&) {
        return false;
    }
    // Whether a tap on the banner runs its request's default action.
    virtual bool notificationViewControllerShouldInterpretTapAsDefaultAction(NCNotificationShortLookViewController&) {
        return false;
    }
    // The banner asks whether `action` may run, and runs it; `completion` hears the answer.
    virtual void notificationViewControllerRequestPermissionToExecuteAction(
        NCNotificationShortLookViewController& banner, const NCNotificationActionRef& action, const Value& parameters,
        const std::function<void(bool)>& completion) = 0;
    virtual void notificationViewControllerExecuteAction(NCNotificationShortLookViewController& banner,
                                                         const NCNotificationActionRef& action,
                                                         const Value& parameters,
                                                         const std::function<void(bool)>& completion) = 0;
};

// A banner: the compact form of one notification request (the short look),
// a plate with the request's title over its message. It is presented (custom
// style) from the view controller under it and slides down from the top
// edge, over what was there. A touch on it is a user interaction; a tap runs
// the request's default action when the delegate agrees; a drag up by more
// than a third of its height flicks it away, a drag down as far expands it
// into the long look, a taller plate that stays until it is dismissed and
// takes the banner with it. Main thread only.
class NCNotificationShortLookViewController final : public TKViewController {
public:
    static constexpr double kBannerHeight = 76;
    static constexpr double kBannerMargin = 8;
    static constexpr double kExpandedHeight = 240;
    static constexpr TimeInterval kTransitionDuration = 0.3;
    // A finger pressing this hard on the banner expands it as a pull down does.
    static constexpr double kFirmPressForce = 0.5;

    static std::shared_ptr<NCNotificationShortLookViewController>
    withNotificationRequest(NCNotificationRequestRef request);
    ~NCNotificationShortLookViewController() override;

    const NCNotificationRequestRef& notificationRequest() const { return _notificationRequest; }
    // Takes the new request; the view shows it after updateContent.
    void setNotificationRequest(NCNotificationRequestRef request) { _notificationRequest = std::move(request); }
    // Shows the request's texts, or those the delegate gives in their place.
    void updateContent();
    // Asks the delegate again whether the preview is hidden.
    void reloadStaticContentProvider() { updateContent(); }
    // A request handed to the expanded banner while it is open (the next
    // message of its conversation): the plate shows the newest one's texts;
    // the banner's own request, its actions and its matching stay.
    void didReceiveNotificationRequest(const NCNotificationRequestRef& request);
    const NCNotificationRequestRef& lastReceivedNotificationRequest() const { return _lastReceivedNotificationRequest; }
    // The texts on the plate.
    const NCNotificationContent& displayedContent() const { return _displayedContent; }
    // Asked of the delegate as the view loads.
    const std::shared_ptr<Object>& materialSettings() const { return _materialSettings; }

    std::shared_ptr<NCNotificationViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<NCNotificationViewControllerDelegate> delegate) { _delegate = std::move(delegate); }
    // What slides the banner in and out; it answers the toolkit's
    // transition-duration question, also without a transition context.
    std::shared_ptr<Object> presentationAnimator() const;
    // Readies the content; the delegate hears when the banner can be shown.
    void prepareToBePresented();

    // Whether the banner comes up expanded, and the action that asked for it.
    bool revealAdditionalContentOnPresentation() const { return _revealAdditionalContentOnPresentation; }
    void setRevealAdditionalContentOnPresentation(bool reveal) { _revealAdditionalContentOnPresentation = reveal; }
    const NCNotificationActionRef& presentationSourceAction() const { return _presentationSourceAction; }
    void setPresentationSourceAction(NCNotificationActionRef action) { _presentationSourceAction = std::move(action); }
    // A banner being replaced stops taking touches.
    bool isInteractionEnabled() const { return _interactionEnabled; }
    void setInteractionEnabled(bool enabled);

    // From the moment the long look may finish until it has gone.
    bool hasCommittedToPresentingCustomContentProvidingViewController() const { return _longLook; }
    // Expands the banner (once it is up); `completion` hears whether the long look came.
    void presentLongLookAnimated(bool animated, std::function<void(bool finished)> completion = nullptr);
    // Takes the long look and the banner off screen.
    void dismissLongLookAnimated(bool animated);
    // Expands the banner with its audio message playing.
    void expandAndPlayAudioMessage();
    bool isPlayingAudioMessage() const { return _playingAudioMessage; }
    // The long look shows the player of the request's audio message.
    bool hasAudioAccessoryView() const { return _audioAccessoryView; }
    bool isContentExtensionVisible(const NCNotificationRequestRef&) const { return false; }
    // The user holds the banner, past a tap.
    bool isDragging() const { return _dragging; }
    bool isBeingDismissed() const { return _beingDismissed; }
    // Takes the banner off screen (once it is fully up); the delegate hears
    // when it has gone.
    void dismissShortLookAnimated(bool animated);

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesMovedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesCancelledWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;

    explicit NCNotificationShortLookViewController(NCNotificationRequestRef request);

private:
    class Transition;

    void _endTouch();
    void _dismissAnimated(bool animated);
    double _touchOffset(const TKTouchSet& touches) const;

    NCNotificationRequestRef _notificationRequest;
    NCNotificationRequestRef _lastReceivedNotificationRequest;
    std::weak_ptr<NCNotificationViewControllerDelegate> _delegate;
    std::shared_ptr<Transition> _transition;
    NCNotificationActionRef _presentationSourceAction;
    std::shared_ptr<NCNotificationPlateView> _plate;
    NCNotificationContent _displayedContent;
    std::shared_ptr<Object> _materialSettings;
    bool _revealAdditionalContentOnPresentation = false;
    bool _interactionEnabled = true;
    bool _committedToPresentation = false;
    bool _presenting = false;
    // A dismissal asked for while the banner came up waits for it to be up.
    std::optional<bool> _pendingDismissalAnimated;
    bool _beingDismissed = false;
    bool _longLookPending = false;
    bool _longLook = false;
    bool _playingAudioMessage = false;
    bool _audioAccessoryView = false;
    bool _touching = false;
    bool _dragging = false;
    double _touchStartY = 0;
};
