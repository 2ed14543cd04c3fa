/*
 * Answers what a banner shows and does from a seed bulletin and the bulletins folded behind it.
 * Texts, flags and actions are worked out from the seed at each call, while the sound is chosen
 * once at construction and the icon is kept after its first use. A bulletin action is wrapped into
 * a banner action whose block leads back to _runBannerAction(), which acknowledges a folded group,
 * asks for an unlock where needed, runs the action and clears the seed. A table shared by the
 * whole program holds arrival times beside the bulletins; sortDate() reads it, so a time must be
 * set there before an item can be sorted by it.
 */
#include "banners/KSBulletinBannerItem.h"

#include "banners/KSBannerController.h"
#include "banners/KSBulletinActionUnlock.h"
#include "banners/KSBulletinAttachmentFactory.h"
#include "banners/KSBulletinUtilities.h"
#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconStrings.h"
#include "icons/KSLeafIcon.h"
#include "lock/KSLockScreenActionContextFactory.h"
#include "workspace/KSLockScreenActionContext.h"

#include "backlight/KSSoundController.h"
#include "foundation/NumberFormatter.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/TKImage.h"
#include "kestrineui/KSUIBulletinAdditions.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "tidings/TDObserver.h"

#include <map>

namespace {

// Given both to the action blocks built here and to the lock screen's action context, so that the
// two name the same origin.
constexpr std::int64_t kBannerActionOrigin = 3;
constexpr std::int64_t kSectionIconFormat = 5;
constexpr std::string_view kTidingsTable = "Tidings";

// The map's key is a bare address, which a new bulletin may get after an old one is freed. The
// weak pointer tells the two apart.
struct ReceivedTime {
    std::weak_ptr<const Object> bulletin;
    Date date;
};

// The received times of bulletins, beside them: an entry counts only while
// its bulletin lives.
std::map<const TDBulletin*, ReceivedTime>& receivedTimes() {
    // Made on first use and shared by all callers. No lock guards it, so every access must stay on
    // one thread.
    static std::map<const TDBulletin*, ReceivedTime> times;
    return times;
}

std::string decimal(std::size_t count) {
    return NumberFormatter().stringFromNumber(static_cast<double>(count));
}

} // namespace

// Setting a time again replaces the earlier one, and passing no date removes the entry.
void _setReceivedTime(const TDBulletin& bulletin, std::optional<Date> date) {
    auto& times = receivedTimes();
    // Each call sweeps out the entries of freed bulletins first, so the table does not keep
    // growing, and a stale entry at a reused address is gone before a new one is written.
    std::erase_if(times, [](const auto& entry) { return entry.second.bulletin.expired(); });
    if (date) {
        // The bulletin must already be owned by a shared pointer. Otherwise weak_from_this() is
        // empty, the entry counts as expired at once and _receivedTime() finds no date.
        times[&bulletin] = {bulletin.weak_from_this(), *date};
    } else {
        times.erase(&bulletin);
    }
}

std::optional<Date> _receivedTime(const TDBulletin& bulletin) {
    const auto& times = receivedTimes();
    const auto found = times.find(&bulletin);
    // An entry left by a freed bulletin is treated as missing, since lookups do not sweep the
    // table. The pointers are compared as Object, the type the weak pointer holds.
    if (found == times.end() || found->second.bulletin.expired() ||
        found->second.bulletin.lock().get() != static_cast<const Object*>(&bulletin)) {
        return std::nullopt;
    }
    return found->second.date;
}

std::shared_ptr<KSBulletinBannerItem>
KSBulletinBannerItem::itemWithBulletinAndObserver(const TDBulletinRef& bulletin,
                                                  const std::shared_ptr<TDObserver>& observer) {
    return itemWithSeedBulletinAdditionalBulletinsAndObserver(bulletin, {}, observer);
}

std::shared_ptr<KSBulletinBannerItem>
KSBulletinBannerItem::itemWithSeedBulletinAdditionalBulletinsAndObserver(
    const TDBulletinRef& seed, const std::vector<TDBulletinRef>& additionalBulletins,
    const std::shared_ptr<TDObserver>& observer) {
    return std::make_shared<KSBulletinBannerItem>(seed, additionalBulletins, observer);
}

KSBulletinBannerItem::KSBulletinBannerItem(TDBulletinRef seed, std::vector<TDBulletinRef> additionalBulletins,
                                           std::shared_ptr<TDObserver> observer)
    : _seedBulletin(std::move(seed)), _observer(std::move(observer)),
      _additionalBulletins(std::move(additionalBulletins)) {
    // Reads the members, because the parameters have been moved from by now. The seed comes first,
    // then the folded bulletins, and the sound is picked from the whole list; a bulletin that
    // changes later does not change it.
    std::vector<TDBulletinRef> all{_seedBulletin};
    all.insert(all.end(), _additionalBulletins.begin(), _additionalBulletins.end());
    _sound = KSBannerSoundForBulletins(all);
}

KSBulletinBannerItem::~KSBulletinBannerItem() {
    // The sound ends with the item, so whoever keeps the item alive also keeps its sound going. An
    // item without a sound, or a missing sound controller, needs nothing.
    if (_sound) {
        if (const auto controller = KSShellServices::current().backlight().soundControllerIfExists()) {
            controller->stopSound(_sound);
        }
    }
}

std::string KSBulletinBannerItem::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendObjectWithName(_seedBulletin, "Seed Bulletin");
    std::string additional = "(";
    // The separator goes before every entry but the first: two bulletins give "(a, b)" and none
    // gives "()".
    for (std::size_t i = 0; i < _additionalBulletins.size(); ++i) {
        additional +=
            (i ? ", " : "") + SWDescriptionBuilder::succinctDescriptionForObject(_additionalBulletins[i]);
    }
    builder.appendStringWithName(additional + ")", "Additional Bulletins");
    return builder.build();
}

std::optional<std::string> KSBulletinBannerItem::title() const {
    if (!_seedBulletin)
        return std::nullopt;
    // The seed's own title would speak for just one bulletin of a folded group, so a folded banner
    // takes the default title, as does a seed whose title is empty or suppressed.
    if (isFolded() || _seedBulletin->title.empty() || _seedBulletin->suppressesTitle) {
        return ks_defaultTitle(*_seedBulletin);
    }
    return _seedBulletin->title;
}

std::optional<std::string> KSBulletinBannerItem::subtitle() const {
    if (!_seedBulletin || _seedBulletin->subtitle.empty())
        return std::nullopt;
    return _seedBulletin->subtitle;
}

std::optional<std::string> KSBulletinBannerItem::message() const {
    if (!_seedBulletin)
        return std::nullopt;
    const TDBulletin& seed = *_seedBulletin;
    if (isFolded()) {
        // The seed is not in the additional list, hence the one added: a seed with three
        // additional bulletins is announced as 4.
        const std::string count = decimal(_additionalBulletins.size() + 1);
        // A format the bulletin brings takes the count alone. The default format takes two values,
        // the count first and then the title, so a translation has to expect them in that order.
        if (!seed.missedBannerDescriptionFormat.empty()) {
            return KSIconStringWithName(seed.missedBannerDescriptionFormat, count);
        }
        return KSIconStringWithNames(
            KSIconLocalizedStringFromTable("AWAY_ITEM_PENDED_DEFAULT_FORMAT", kTidingsTable),
            {count, ks_defaultTitle(seed)});
    }
    // Privacy is tested before loading, so a private bulletin shows its topic even while it still
    // loads. The text held back here is what suppressedMessage() returns.
    if (ks_shouldSuppressMessageForPrivacy(seed)) {
        return seed.topic;
    }
    if (seed.isLoading) {
        return KSIconLocalizedStringFromTable("LOADING", kTidingsTable);
    }
    return seed.message;
}

// The counterpart of message(): it has a value only where that method showed the topic instead. A
// folded banner shows a count and so holds nothing back.
std::optional<std::string> KSBulletinBannerItem::suppressedMessage() const {
    if (!_seedBulletin || isFolded() || !ks_shouldSuppressMessageForPrivacy(*_seedBulletin))
        return std::nullopt;
    return _seedBulletin->isLoading ? KSIconLocalizedStringFromTable("LOADING", kTidingsTable)
                                    : _seedBulletin->message;
}

std::optional<Date> KSBulletinBannerItem::sourceDate() const {
    if (!_seedBulletin)
        return std::nullopt;
    // The bulletin's own date comes first and the recency date stands in for it; if both are
    // absent the result is empty too.
    return _seedBulletin->date ? _seedBulletin->date : _seedBulletin->recencyDate;
}

std::shared_ptr<TKImage> KSBulletinBannerItem::iconImage() const {
    // A flag, not the pointer, marks the work as done, so a section that yields no icon is not
    // asked again at each call. A later change of the section's icon does not reach this item.
    if (!_iconImageMade && _seedBulletin) {
        _iconImage = sectionIconImageWithFormat(*_seedBulletin, kSectionIconFormat);
        _iconImageMade = true;
    }
    return _iconImage;
}

std::optional<std::string> KSBulletinBannerItem::attachmentText() const {
    // The wording depends on whether an image is shown, so the image is requested here as well. A
    // primary attachment type of 0 yields no text.
    if (!_seedBulletin || isFolded() || _seedBulletin->primaryAttachmentType == 0)
        return std::nullopt;
    return KSBulletinAttachmentFactory::bannerTextForAdditionalAttachmentsShowingImage(
        _seedBulletin->additionalAttachmentsCount, attachmentImage() != nullptr);
}

std::shared_ptr<TKImage> KSBulletinBannerItem::attachmentImage() const {
    if (!_seedBulletin || isFolded() || !_observer)
        return nullptr;
    // Composing needs the observer, so an item made without one has no image. A composed object of
    // another type than TKImage gives null through the cast.
    return std::dynamic_pointer_cast<TKImage>(_seedBulletin->composedAttachmentImageWithObserver(*_observer));
}

bool KSBulletinBannerItem::showMessagePreview() const {
    return !_seedBulletin || !ks_shouldSuppressMessageForPrivacy(*_seedBulletin);
}

const TDAccessoryIcon* KSBulletinBannerItem::accessoryIconMask() const {
    // Points into the bulletin itself, so the result must not be kept longer than the bulletin or
    // past a change of its icon.
    return _seedBulletin && _seedBulletin->accessoryIcon ? &*_seedBulletin->accessoryIcon : nullptr;
}

std::optional<Date> KSBulletinBannerItem::sortDate() const {
    // Sorting goes by arrival, not by the date shown in the banner. It is empty for a bulletin
    // whose time was never set or was removed.
    return _seedBulletin ? _receivedTime(*_seedBulletin) : std::nullopt;
}

std::shared_ptr<Object> KSBulletinBannerItem::pullDownNotification() const {
    // The cast only fits the return type. The caller gets the very bulletin this item holds, not a
    // copy, so a change made through it is seen here as well.
    return std::const_pointer_cast<TDBulletin>(_seedBulletin);
}

bool KSBulletinBannerItem::inertWhenLocked() const {
    return _seedBulletin ? _seedBulletin->inertWhenLocked : KSUIBannerItem::inertWhenLocked();
}

bool KSBulletinBannerItem::isCritical() const {
    // The leading :: is needed here and in the next two methods: without it the name would resolve
    // to the method itself, which takes no argument.
    return _seedBulletin ? ::isCritical(*_seedBulletin) : KSUIBannerItem::isCritical();
}

bool KSBulletinBannerItem::overridesQuietMode() const {
    return _seedBulletin ? ::overridesQuietMode(*_seedBulletin) : KSUIBannerItem::overridesQuietMode();
}

bool KSBulletinBannerItem::overridesPocketMode() const {
    return _seedBulletin ? ::overridesPocketMode(*_seedBulletin) : KSUIBannerItem::overridesPocketMode();
}

std::optional<TDBulletinAction> KSBulletinBannerItem::_defaultBBAction() const {
    if (!_seedBulletin)
        return std::nullopt;
    if (!isFolded()) {
        return ks_nonPluginDefaultAction(*_seedBulletin);
    }
    const std::string& bundleID = _seedBulletin->sectionID;
    const auto iconController = KSShellServices::current().homeScreen().iconControllerIfExists();
    const auto model = iconController ? iconController->model() : nullptr;
    const auto icon = model ? model->leafIconForIdentifier(bundleID) : nullptr;
    // A missing controller, model or icon, or an icon that is not visible, all end in no action.
    // An icon can only come from a model, so the model is not null when it is used here.
    if (!icon || !model->isIconVisible(icon.get())) {
        return std::nullopt;
    }
    TDBulletinAction launch;
    launch.launchBundleID = bundleID;
    // The handler does no work and just answers true; what to open is named by launchBundleID
    // alone.
    launch.handler = [](std::int64_t) { return true; };
    return launch;
}

bool KSBulletinBannerItem::_runBannerAction(const std::optional<TDBulletinAction>& action,
                                            const Value& parameters) const {
    if (!_seedBulletin)
        return false;
    // Sent before any unlock is asked for, so the acknowledgements do not wait for its outcome,
    // and they go out even when no action was given.
    if (isFolded()) {
        _seedBulletin->sendAcknowledgeResponse();
        for (const auto& bulletin : _additionalBulletins) {
            bulletin->sendAcknowledgeResponse();
        }
    }
    // Without an action the mode and the behavior count as 0 and no authentication is asked for,
    // so the unlock test below works on defined values.
    const std::int64_t activationMode = action ? static_cast<std::int64_t>(action->activationMode) : 0;
    const std::int64_t behavior = action ? action->behavior : 0;
    const bool authenticationRequired = action && action->authenticationRequired;
    if (activationMode == TDBulletinAction::ActivationModeBackground) {
        if (const auto bannerController = KSShellServices::current().banners().bannerControllerIfExists()) {
            bannerController->invalidateLockScreenActionContext();
        }
    }
    const TDBulletin::ParameterizedActionBlock block =
        action ? TDBulletin::actionBlockForActionWithOriginParameters(*action, kBannerActionOrigin)
               : TDBulletin::ParameterizedActionBlock{};
    // The completion may run after an unlock, when the banner and this item are gone. It therefore
    // captures copies and shared pointers, never this.
    const TDBulletinRef seed = _seedBulletin;
    const std::shared_ptr<TDObserver> observer = _observer;
    // An action, where there is one, decides about clearing by itself; the bulletin's clearable
    // flag counts only without one.
    const bool dismissesBulletin = action ? action->shouldDismissBulletin : seed->clearable;
    auto completion = [block, parameters, seed, observer, dismissesBulletin](bool success) {
        if (block && success) {
            block(parameters);
        }
        if (!dismissesBulletin) {
            return;
        }
        if (observer) {
            observer->clearBulletinsInSection({seed}, seed->sectionID);
        }
    };

    // Either reason is enough: behavior 0 in background mode with authenticationRequired set gives
    // true. With any other behavior the result is false, whatever the mode.
    const bool needsUnlock = behavior == 0 && (authenticationRequired ||
                                               activationMode == TDBulletinAction::ActivationModeForeground);
    // When the helper answers true the completion is in its hands. Calling it here too would run
    // the action twice.
    if (KSBulletinActionUnlockIfNeeded("KSBulletinBannerItem", needsUnlock, completion)) {
        return false;
    }
    // True is returned only for a block run within this call. An action waiting for an unlock has
    // already answered false above, although it may still run.
    if (block) {
        completion(true);
        return true;
    }
    return false;
}

std::shared_ptr<KSUIBannerAction>
KSBulletinBannerItem::_uiBannerActionForBBActionContext(const std::optional<TDBulletinAction>& action,
                                                        const std::shared_ptr<Object>& context) const {
    (void)context;
    // Held weakly, as a banner action may outlive its banner. A strong pointer would keep the item
    // alive, and with it the sound that its destructor stops. The action is copied, so a press
    // runs what was offered even if the bulletin has changed since.
    const std::weak_ptr<const KSBulletinBannerItem> weakSelf = sharedFromThis<KSBulletinBannerItem>();
    auto block = [weakSelf, action](const std::shared_ptr<KSUIBannerContext>&,
                                    const std::shared_ptr<Object>& argument) {
        const auto self = weakSelf.lock();
        if (!self)
            return;
        // An argument that is null or of another type leaves the parameters empty instead of
        // stopping the action.
        const auto response = std::dynamic_pointer_cast<KSUIBannerActionResponse>(argument);
        self->_runBannerAction(action, response ? response->values() : Value());
    };
    auto bannerAction = std::make_shared<KSUIBannerAction>(
        action && action->appearance ? action->appearance->title : std::string(), block);
    // With no bulletin action the object keeps its own defaults, but its block still works: it
    // calls _runBannerAction() without an action, which for a folded item sends the
    // acknowledgements.
    if (action) {
        bannerAction->setRemoteViewControllerClassName(action->remoteViewControllerClassName);
        bannerAction->setRemoteServiceBundleIdentifier(action->remoteServiceBundleIdentifier);
        bannerAction->setIdentifier(action->identifier);
        bannerAction->setActivationMode(action->activationMode);
        bannerAction->setBehavior(action->behavior);
        bannerAction->setParameters(action->behaviorParameters);
    }
    return bannerAction;
}

std::shared_ptr<KSUIBannerAction>
KSBulletinBannerItem::defaultActionWithContext(const std::shared_ptr<Object>& context) const {
    return _uiBannerActionForBBActionContext(_defaultBBAction(), context);
}

KSUIBannerActionBlock KSBulletinBannerItem::action() const {
    // No null test is needed, because a banner action is made even when there is no default
    // bulletin action. The block does not keep the item alive; once the item is gone it does
    // nothing.
    return defaultActionWithContext(nullptr)->actionBlock();
}

std::vector<std::string> KSBulletinBannerItem::subActionLabels() const {
    std::vector<std::string> labels;
    if (!_seedBulletin || isFolded())
        return labels;
    for (const auto& action : ks_minimalSupplementaryActions(*_seedBulletin)) {
        // Actions without a title are left out here but kept in subActions(), so the lists cannot
        // be paired by index: titled, untitled, titled gives two labels and three actions.
        if (action.appearance && !action.appearance->title.empty()) {
            labels.push_back(action.appearance->title);
        }
    }
    return labels;
}

std::vector<std::shared_ptr<KSUIBannerAction>> KSBulletinBannerItem::subActions() const {
    std::vector<std::shared_ptr<KSUIBannerAction>> actions;
    if (!_seedBulletin || isFolded())
        return actions;
    for (const auto& action : ks_minimalSupplementaryActions(*_seedBulletin)) {
        actions.push_back(_uiBannerActionForBBActionContext(action, nullptr));
    }
    return actions;
}

std::shared_ptr<KSUIBannerAction>
KSBulletinBannerItem::actionWithIdentifier(const std::string& identifier) const {
    if (!_seedBulletin)
        return nullptr;
    const TDBulletin& seed = *_seedBulletin;
    // Pointers into the seed, used only within this call; the chosen action is copied when it is
    // wrapped. The order matters when identifiers repeat, as the first match wins: default,
    // alternate, dismiss, snooze, then the supplementary ones. Folded items are searched too,
    // unlike in subActions().
    std::vector<const TDBulletinAction*> candidates;
    for (const auto* action :
         {&seed.defaultAction, &seed.alternateAction, &seed.dismissAction, &seed.snoozeAction}) {
        if (*action)
            candidates.push_back(&**action);
    }
    for (const auto& action : seed.supplementaryActions) {
        candidates.push_back(&action);
    }
    for (const auto* action : candidates) {
        if (action->identifier == identifier) {
            return _uiBannerActionForBBActionContext(*action, nullptr);
        }
    }
    return nullptr;
}

std::shared_ptr<Object>
KSBulletinBannerItem::lockScreenActionContextWithContext(const std::shared_ptr<Object>& context) const {
    (void)context;
    if (!_seedBulletin)
        return nullptr;
    // Uses the same default action as a tap, so for a folded item the context is about opening the
    // section's application, or has no action when its icon is not visible.
    return KSShellServices::current().lock().lockScreenActionContextFactory()->lockScreenActionContextForBulletin(
        _seedBulletin, _defaultBBAction(), kBannerActionOrigin, false, nullptr);
}
