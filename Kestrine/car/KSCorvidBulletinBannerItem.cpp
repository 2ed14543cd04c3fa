/*
 * Turns one bulletin into what a car banner shows and does. Texts, image and actions are worked
 * out from the held bulletin at each call, so exchanging the bulletin and reloading brings the
 * banner up to date; the sound is the one result kept between calls. The policy of the bulletin's
 * application steers both the default action and whether sub-actions are offered. Labels and
 * sub-actions are built from the same list, so their positions correspond. Items should come from
 * the factory method, which completes the set-up after construction.
 */
#include "car/KSCorvidBulletinBannerItem.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "assistant/KSAssistantController.h"
#include "banners/KSBulletinUtilities.h"
#include "base/KSShellServices.h"
#include "car/KSCorvidBannerView.h"
#include "car/KSCorvidSessionConfiguring.h"
#include "icons/KSIconStrings.h"

#include "foundation/InternalInconsistencyException.h"
#include "roadlink/RLAppPolicy.h"

// The observing and the first load run on a finished object that a shared_ptr already owns. An
// item built directly with the constructor gets neither.
std::shared_ptr<KSCorvidBulletinBannerItem> KSCorvidBulletinBannerItem::withBulletinFeedConfiguration(
    TDBulletinRef bulletin, std::uint64_t feed, std::shared_ptr<KSCorvidSessionConfiguring> configuration) {
    auto item =
        std::make_shared<KSCorvidBulletinBannerItem>(std::move(bulletin), feed, std::move(configuration));
    item->_observeCallState();
    item->reloadDisplayProperties();
    return item;
}

KSCorvidBulletinBannerItem::KSCorvidBulletinBannerItem(
    TDBulletinRef bulletin, std::uint64_t feed, std::shared_ptr<KSCorvidSessionConfiguring> configuration)
    : KSCorvidBannerItem(std::move(configuration)), _bulletin(std::move(bulletin)), _feed(feed) {
    // Methods below dereference _bulletin without a check, so null is refused here;
    // updateBulletinToInstance() keeps the rule by ignoring a null bulletin.
    if (!_bulletin) {
        RaiseInternalInconsistency("must provide a bulletin");
    }
}

void KSCorvidBulletinBannerItem::updateBulletinToInstance(const TDBulletinRef& bulletin) {
    if (!bulletin || !matchesContext(*bulletin)) {
        return;
    }
    _bulletin = bulletin;
    // The kept sound came from the previous instance. It is dropped before the reload, so whoever
    // asks for the sound from then on gets one made from the new bulletin.
    _sound.reset();
    reloadDisplayProperties();
}

// Two bulletin objects match when their identifiers are equal, which is what lets a newer instance
// find its banner. A context of another type fails the cast and gives false, unless the base class
// has already accepted it.
bool KSCorvidBulletinBannerItem::matchesContext(const Object& context) const {
    if (KSCorvidBannerItem::matchesContext(context)) {
        return true;
    }
    const auto* bulletin = dynamic_cast<const TDBulletin*>(&context);
    return bulletin && bulletin->bulletinID == _bulletin->bulletinID;
}

std::string KSCorvidBulletinBannerItem::appName() const {
    const auto application =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            _bulletin->sectionID);
    return application ? application->displayName() : std::string();
}

namespace {

// What a car banner reads of a bulletin: its car banner content's text, else
// its modal alert's (where that has such a text), else the bulletin's own.
std::string bannerText(const TDBulletin& bulletin, std::string TDBulletin::CarBannerContent::*car,
                       std::string TDBulletin::ModalAlertContent::*modal, const std::string& own) {
    // Car banner content, once present, shuts out the modal alert even where its own text is
    // empty: with an empty car title, the modal title "A" and the bulletin title "B", the result
    // is "B". A null `modal` means the modal alert has no such text.
    std::string text;
    if (bulletin.carBannerContent) {
        // The leading * is applied first and unwraps the content; .* then picks the field the
        // caller chose.
        text = *bulletin.carBannerContent.*car;
    } else if (modal && bulletin.modalAlertContent) {
        text = *bulletin.modalAlertContent.*modal;
    }
    return text.empty() ? own : text;
}

} // namespace

std::string KSCorvidBulletinBannerItem::_title() const {
    return bannerText(*_bulletin, &TDBulletin::CarBannerContent::title, &TDBulletin::ModalAlertContent::title,
                      _bulletin->title);
}

std::string KSCorvidBulletinBannerItem::_subTitle() const {
    return bannerText(*_bulletin, &TDBulletin::CarBannerContent::subtitle, nullptr, _bulletin->subtitle);
}

std::string KSCorvidBulletinBannerItem::message() const {
    return bannerText(*_bulletin, &TDBulletin::CarBannerContent::message, &TDBulletin::ModalAlertContent::message,
                      _bulletin->message);
}

std::string KSCorvidBulletinBannerItem::title() const {
    const std::string own = _title();
    return own.empty() ? appName() : own;
}

std::string KSCorvidBulletinBannerItem::subTitle() const {
    if (const std::string own = _subTitle(); !own.empty()) {
        return own;
    }
    // Without a title of its own the bulletin already shows the application's name in title(), so
    // it is not repeated here. A bulletin titled "Lunch" from Calendar gives "Lunch" over
    // "Calendar"; an untitled one gives "Calendar" over nothing, unless it has its own subtitle.
    return _title().empty() ? std::string() : appName();
}

namespace {

// The assistant's activation by a car notification, from no button.
constexpr KSUIPluginActivationEvent kCarNotificationAssistantEvent = 8;
constexpr KSUIPluginEventSource kNoEventSource = 0;
// The icon image format of a car banner's application icon.
constexpr int kCarBannerIconFormat = 9;

std::string titleOf(const TDBulletinAction& action) {
    return action.appearance ? action.appearance->title : std::string();
}

} // namespace

// Null when no application has the section's identifier, as well as when the configuration gives
// no policy, so callers must check it.
std::shared_ptr<RLAppPolicy> KSCorvidBulletinBannerItem::_policy() const {
    const auto application =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            _bulletin->sectionID);
    return application ? configuration()->policyForApp(*application) : nullptr;
}

bool KSCorvidBulletinBannerItem::_subActionsSupported() const {
    const auto policy = _policy();
    // No policy counts as supported; only a policy that demands the voice assistant turns
    // sub-actions off.
    return !(policy && policy->launchUsingVoiceAssistant());
}

std::shared_ptr<const TKImage> KSCorvidBulletinBannerItem::categoryImage() const {
    if (_bulletin->sectionDisplaysCriticalBulletins) {
        // The night setting is read at the time of the call, so a change of brightness shows once
        // the image is asked for again.
        return KSCorvidBannerView::glyphImage(configuration()->isAmbientBrightnessNighttime());
    }
    return KSIconImageForSection(_bulletin->sectionID, nullptr, false, kCarBannerIconFormat);
}

// The order of the checks matters. The assistant comes first, so a critical section goes there
// even if its application can display on the car screen. An application with no place on the car
// screen still gets Open when it has supplementary actions to offer, and Dismiss when it has none.
KSCorvidBannerDefaultActionType KSCorvidBulletinBannerItem::defaultActionType() const {
    const auto policy = _policy();
    if ((policy && policy->launchUsingVoiceAssistant()) || _bulletin->sectionDisplaysCriticalBulletins) {
        return KSCorvidBannerDefaultActionType::Assistant;
    }
    if (policy && policy->canDisplayOnCarScreen()) {
        return KSCorvidBannerDefaultActionType::Open;
    }
    return shouldShowModalSubActions() ? KSCorvidBannerDefaultActionType::Open
                                       : KSCorvidBannerDefaultActionType::Dismiss;
}

// The dismiss action does not count here, although _subActionList() adds it: without supplementary
// actions this is false while the list can still hold the dismiss entry.
bool KSCorvidBulletinBannerItem::shouldShowModalSubActions() const {
    return _subActionsSupported() && !_bulletin->supplementaryActions.empty();
}

std::vector<TDBulletinAction> KSCorvidBulletinBannerItem::_subActionList() const {
    std::vector<TDBulletinAction> list;
    if (!_subActionsSupported()) {
        return list;
    }
    // A copy, so that adding to it and moving out of it below leave the bulletin, which others may
    // share, untouched.
    std::vector<TDBulletinAction> all = _bulletin->supplementaryActions;
    TDBulletinAction dismiss = _bulletin->dismissAction.value_or(TDBulletinAction{});
    // The close title is filled in only when there is no appearance at all. A dismiss action that
    // has an appearance with an empty title keeps it and is dropped by the filter below.
    if (!dismiss.appearance) {
        dismiss.appearance = TDBulletinAction::Appearance{KSIconLocalizedStringFromTable("CLOSE", "Tidings"),
                                                          std::nullopt, {}, 0};
    }
    all.push_back(std::move(dismiss));
    for (TDBulletinAction& action : all) {
        // Supplementary actions titled "Reply" and "" with no dismiss action leave two entries:
        // "Reply" and the localized close title.
        if (!titleOf(action).empty()) {
            list.push_back(std::move(action));
        }
    }
    return list;
}

std::vector<std::string> KSCorvidBulletinBannerItem::subActionLabels() const {
    std::vector<std::string> labels;
    for (const TDBulletinAction& action : _subActionList()) {
        labels.push_back(titleOf(action));
    }
    return labels;
}

std::vector<std::shared_ptr<KSUIBannerAction>> KSCorvidBulletinBannerItem::subActions() const {
    std::vector<std::shared_ptr<KSUIBannerAction>> actions;
    for (const TDBulletinAction& action : _subActionList()) {
        // The block is made from the bulletin held now and captured by value, so actions already
        // handed out are unaffected when the item takes a newer bulletin.
        const TDBulletin::ActionBlock block = TDBulletin::actionBlockForActionWithOrigin(action, kActionOrigin);
        actions.push_back(std::make_shared<KSUIBannerAction>(
            titleOf(action), [block](const std::shared_ptr<KSUIBannerContext>&, const std::shared_ptr<Object>&) {
                if (block) {
                    block();
                }
            }));
    }
    return actions;
}

std::optional<Date> KSCorvidBulletinBannerItem::sourceDate() const {
    return _bulletin->date ? _bulletin->date : _bulletin->recencyDate;
}

KSUIBannerActionBlock KSCorvidBulletinBannerItem::action() const {
    // The assistant's block captures this pointer rather than the item, which keeps the bulletin
    // alive and the same until the block runs, even if the item has been updated or destroyed by
    // then.
    const TDBulletinRef bulletin = _bulletin;
    switch (effectiveDefaultActionType()) {
    case KSCorvidBannerDefaultActionType::Assistant:
        return [bulletin](const std::shared_ptr<KSUIBannerContext>&, const std::shared_ptr<Object>&) {
            // The assistant reads the bulletin it is handed; it never changes it.
            KSShellServices::current().assistant().assistantController()->activatePluginForEventEventSourceContext(
                kCarNotificationAssistantEvent, kNoEventSource,
                std::const_pointer_cast<TDBulletin>(bulletin));
        };
    case KSCorvidBannerDefaultActionType::Dismiss: {
        const TDBulletin::ActionBlock block = TDBulletin::actionBlockForActionWithOrigin(
            bulletin->dismissAction.value_or(TDBulletinAction{}), kActionOrigin);
        // Dismiss returns a callable even if there is no block to run, whereas Open below returns
        // null when it has nothing to run.
        return [block](const std::shared_ptr<KSUIBannerContext>&, const std::shared_ptr<Object>&) {
            if (block) {
                block();
            }
        };
    }
    case KSCorvidBannerDefaultActionType::Open:
        break;
    }
    const std::optional<TDBulletinAction>& defaultAction = bulletin->defaultAction;
    // Null is the answer for a bulletin that has no default action and also for one whose default
    // action is a plugin action.
    if (!defaultAction || defaultAction->pluginAction) {
        return nullptr;
    }
    const TDBulletin::ActionBlock block =
        TDBulletin::actionBlockForActionWithOrigin(*defaultAction, kActionOrigin);
    if (!block) {
        return nullptr;
    }
    return [block](const std::shared_ptr<KSUIBannerContext>&, const std::shared_ptr<Object>&) { block(); };
}

std::shared_ptr<KSUISound> KSCorvidBulletinBannerItem::sound() const {
    // Made at the first request and then reused, which is why the field is mutable. A bulletin
    // without a sound gives null, and the check is repeated at the next call.
    if (!_sound && _bulletin->sound) {
        _sound = KSUISound::soundWithSystemSoundID(_bulletin->sound->systemSoundID);
    }
    return _sound;
}
