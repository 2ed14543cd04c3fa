/*
 * Shows a bulletin as an alert sheet and carries out the button pressed on it. The sheet is filled
 * from the bulletin's own buttons if it has some, otherwise from a list built out of its default,
 * supplementary and dismiss actions. That list is kept in the alert, so pressing the options entry
 * can replace it and activate the alert again with the longer choice. A press stops the sound,
 * asks for an unlock where needed, runs the action and then deactivates the alert. Activation
 * plays the sound and afterwards retires the alert that this one supersedes.
 */
#include "banners/KSBulletinModalAlert.h"

#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItemsController.h"
#include "backlight/KSSoundController.h"
#include "banners/KSBulletinActionUnlock.h"
#include "banners/KSBulletinBannerController.h"
#include "banners/KSBulletinModalController.h"
#include "banners/KSBulletinUtilities.h"
#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"

#include "foundation/SingletonRegistry.h"
#include "kestrineui/KSUIBulletinAdditions.h"
#include "kestrineui/KSUISound.h"
#include "toolkit/TKAlertController.h"
#include "toolkit/TKContentSizeCategory.h"
#include "toolkit/TKFontTextStyle.h"
#include "graphics/TKAttributedString.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"

namespace {

constexpr std::string_view kTidingsTable = "Tidings";
// A fifth supplementary action and those after it are left out. With the default and the dismiss
// action added, an opened options list has at most six entries.
constexpr std::size_t kMostSupplementaryActions = 4;

std::string tidingsString(std::string_view key) {
    return KSIconLocalizedStringFromTable(key, kTidingsTable);
}

// The action with an appearance: its own, or one titled `title`.
TDBulletinAction withAppearance(TDBulletinAction action, std::string_view key) {
    // An appearance the action brings is kept as it is. Without one titleOf() would give an empty
    // button title, so the text is looked up under the key.
    if (!action.appearance) {
        action.appearance = TDBulletinAction::Appearance{tidingsString(key), std::nullopt, {}, 0};
    }
    return action;
}

std::string titleOf(const TDBulletinAction& action) {
    return action.appearance ? action.appearance->title : "";
}

} // namespace

std::shared_ptr<KSBulletinModalAlert>
KSBulletinModalAlert::withBulletinSupersededAlert(TDBulletinRef bulletin,
                                                  std::shared_ptr<KSBulletinModalAlert> superseded) {
    return std::make_shared<KSBulletinModalAlert>(std::move(bulletin), std::move(superseded));
}

KSBulletinModalAlert::KSBulletinModalAlert(TDBulletinRef bulletin,
                                           std::shared_ptr<KSBulletinModalAlert> superseded)
    : _bulletin(std::move(bulletin)), _superseded(std::move(superseded)) {
    setAllowInCar(false);
}

KSBulletinModalAlert::~KSBulletinModalAlert() {
    // No shared pointer to this alert can be made during destruction, so a raw one is passed; it
    // must not be kept after the call. The bulletin is still held here, as members are released
    // after this body.
    if (const auto controller = KSShellServices::current().banners().bulletinModalControllerIfExists()) {
        controller->destroyingAlertWithBulletin(this, _bulletin);
    }
}

std::string KSBulletinModalAlert::alertTitle() const {
    // Modal content wins as soon as it exists. If its title is empty the default title is used,
    // not the bulletin's own.
    const std::string& title =
        _bulletin->modalAlertContent ? _bulletin->modalAlertContent->title : _bulletin->title;
    return title.empty() || _bulletin->suppressesTitle ? ks_defaultTitle(*_bulletin) : title;
}

std::string KSBulletinModalAlert::alertMessage() const {
    // Tested first, so a private bulletin gives neither its loading state nor its modal content
    // away, only its topic.
    if (ks_shouldSuppressMessageForPrivacy(*_bulletin)) {
        return _bulletin->topic;
    }
    if (_bulletin->isLoading) {
        return tidingsString("LOADING");
    }
    return _bulletin->modalAlertContent ? _bulletin->modalAlertContent->message : _bulletin->message;
}

void KSBulletinModalAlert::configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) {
    KSAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    _configureTitleAccessoryIcon();
    // One button is enough to leave the bulletin's actions out of the sheet altogether; the two
    // sources are never mixed.
    if (!_bulletin->buttons.empty()) {
        _configureSheetWithBulletinButtons();
    } else {
        _configureSheetWithBulletinActions();
    }
}

void KSBulletinModalAlert::_configureTitleAccessoryIcon() {
    if (!_bulletin->accessoryIcon) {
        return;
    }
    auto image = preferredImageForContentSizeCategoryTintColor(
        *_bulletin->accessoryIcon, TKPreferredContentSizeCategory(), TKColor::blackColor());
    // The attributed title exists only to carry the icon, so without an image the title is left as
    // it was.
    if (!image) {
        return;
    }
    // The title in the headline style, then a space that keeps the icon on its line.
    auto title = std::make_shared<TKAttributedString>(
        alertTitle() + "\u00A0",
        TKTextAttributes{.font = TKPreferredFontForTextStyle(TKFontTextStyleHeadline),
                         .foregroundColor = TKColor::blackColor()});
    alertController()->_setAttributedTitle(std::move(title), std::move(image));
}

void KSBulletinModalAlert::_configureSheetWithBulletinButtons() {
    // The buttons are sorted before the first one is added, because the sheet gets either all the
    // survivors or none, and that is known only after the whole list has been read.
    std::vector<const TDBulletin::Button*> surviving;
    bool droppedLaunching = false;
    bool keptLaunching = false;
    for (const auto& button : _bulletin->buttons) {
        const bool launches = button.action && button.action->hasLaunchAction();
        // Only a launching button can be dropped, namely when no block can be made for its action.
        // A button without an action, or with one that launches nothing, stays.
        if (launches && !TDBulletin::actionBlockForActionWithOrigin(*button.action, 0)) {
            droppedLaunching = true;
            continue;
        }
        keptLaunching = keptLaunching || launches;
        surviving.push_back(&button);
    }
    if (droppedLaunching && !keptLaunching) {
        return;
    }
    const auto& controller = alertController();
    // The handlers belong to the sheet. A strong pointer in them would let the sheet keep its own
    // alert alive.
    const std::weak_ptr<KSBulletinModalAlert> weakSelf = sharedFromThis<KSBulletinModalAlert>();
    for (const auto* button : surviving) {
        std::optional<TDBulletinAction> action = button->action;
        controller->addAction(std::make_shared<TKAlertAction>(
            button->title, TKAlertActionStyle::Default, [weakSelf, action](TKAlertAction&) {
                const auto self = weakSelf.lock();
                if (self && action)
                    self->_handleAction(Entry{*action, std::nullopt});
            }));
    }
}

void KSBulletinModalAlert::_configureSheetWithBulletinActions() {
    // The list is built from the bulletin only once. After an options press it holds the opened
    // group, and building it again would bring back the short list the user has just left.
    if (!_actionsSet) {
        _actions = _actionsFromBulletin();
        _actionsSet = true;
    }
    const auto& controller = alertController();
    const std::weak_ptr<KSBulletinModalAlert> weakSelf = sharedFromThis<KSBulletinModalAlert>();
    std::vector<std::shared_ptr<TKAlertAction>> added;
    for (const auto& entry : _actions) {
        auto alertAction = std::make_shared<TKAlertAction>(titleOf(entry.action), TKAlertActionStyle::Default,
                                                           [weakSelf, entry](TKAlertAction&) {
                                                               if (const auto self = weakSelf.lock()) {
                                                                   self->_handleAction(entry);
                                                               }
                                                           });
        controller->addAction(alertAction);
        added.push_back(alertAction);
    }
    if (!added.empty()) {
        // Up to two entries prefer the first, more prefer the last. Close and Open prefer Close;
        // an opened group of Open, Reply and Close also prefers Close, which stands last there.
        controller->setPreferredAction(added.size() > 2 ? added.back() : added.front());
    }
}

std::vector<KSBulletinModalAlert::Entry> KSBulletinModalAlert::_actionsFromBulletin() const {
    auto withOptions = _actionsWithOptions();
    return withOptions ? *withOptions : _defaultActions();
}

std::optional<std::vector<KSBulletinModalAlert::Entry>> KSBulletinModalAlert::_actionsWithOptions() const {
    const auto& supplementary = _bulletin->supplementaryActions;
    // An empty result sends _actionsFromBulletin() to the default actions, so the options entry
    // can only appear for a bulletin with supplementary actions.
    if (supplementary.empty()) {
        return std::nullopt;
    }
    std::vector<TDBulletinAction> all;
    if (const auto defaultAction = _defaultAction()) {
        all.push_back(*defaultAction);
    }
    for (std::size_t index = 0; index < supplementary.size() && index < kMostSupplementaryActions; ++index) {
        all.push_back(supplementary[index]);
    }
    all.push_back(_dismissAction());
    // One supplementary action without a default one makes two with the dismiss action, and both
    // are shown directly. A default action, two supplementary ones and the dismiss action make
    // four, so the sheet first shows the dismiss action and an options entry that holds all four.
    if (all.size() <= 2) {
        std::vector<Entry> entries;
        for (const auto& action : all) {
            entries.push_back({action, std::nullopt});
        }
        return entries;
    }
    // This action carries only a title. It is the group beside it that makes the entry work, as
    // _handleAction() looks at the group before the action.
    TDBulletinAction options;
    options.appearance = TDBulletinAction::Appearance{tidingsString("OPTIONS"), std::nullopt, {}, 0};
    return std::vector<Entry>{{_dismissAction(), std::nullopt}, {options, all}};
}

std::vector<KSBulletinModalAlert::Entry> KSBulletinModalAlert::_defaultActions() const {
    // The dismiss action goes first, which makes it the preferred one in a list of one or two.
    std::vector<Entry> entries{{_dismissAction(), std::nullopt}};
    if (const auto defaultAction = _defaultAction()) {
        entries.push_back({*defaultAction, std::nullopt});
    }
    return entries;
}

std::optional<TDBulletinAction> KSBulletinModalAlert::_defaultAction() const {
    const auto action = ks_nonPluginDefaultAction(*_bulletin);
    // A default action that launches nothing gets no entry of its own in the sheet.
    if (!action || !action->hasLaunchAction()) {
        return std::nullopt;
    }
    return withAppearance(*action, "OPEN");
}

TDBulletinAction KSBulletinModalAlert::_dismissAction() const {
    // A bulletin without a dismiss action still gets a way to close the alert, made from an empty
    // action. Background mode is set even over the bulletin's own, so that the mode cannot ask for
    // an unlock just to close; authenticationRequired still can.
    TDBulletinAction action = withAppearance(_bulletin->dismissAction.value_or(TDBulletinAction{}), "CLOSE");
    action.activationMode = TDBulletinAction::ActivationModeBackground;
    return action;
}

void KSBulletinModalAlert::_handleAction(const Entry& pressed) {
    // The entry may live in the sheet's own list, which a group replaces.
    const Entry entry = pressed;
    _killSound();
    if (entry.group) {
        _handleActionGroup(*entry.group);
        return;
    }
    const TDBulletinAction action = entry.action;
    // May be empty; the completion then skips the run and only deactivates the alert.
    const TDBulletin::ActionBlock block = TDBulletin::actionBlockForActionWithOrigin(action, 0);
    const std::weak_ptr<KSBulletinModalAlert> weakSelf = sharedFromThis<KSBulletinModalAlert>();
    const TDBulletinRef bulletin = _bulletin;
    // May run after an unlock, so the bulletin, the action and the block are captured by value and
    // work even if the alert has gone. Only the deactivation needs the alert and is skipped
    // without it.
    auto completion = [weakSelf, action, block, bulletin](bool success) {
        if (success) {
            // An interactive action is handed to a pulled-down banner in place of running its
            // block, so it is never carried out twice.
            if (action.hasInteractiveAction()) {
                KSShellServices::current().banners().bulletinBannerController()->modallyPresentBannerForBulletinAction(
                    bulletin, action);
            } else if (block) {
                block();
            }
        }
        if (const auto self = weakSelf.lock()) {
            self->deactivateForButton();
        }
    };
    const bool needsUnlock =
        action.authenticationRequired || action.activationMode == TDBulletinAction::ActivationModeForeground;
    // A true answer means the helper holds the completion and this call must leave it alone;
    // otherwise it runs here at once, as a success.
    if (!KSBulletinActionUnlockIfNeeded("KSBulletinModalAlert", needsUnlock, completion)) {
        completion(true);
    }
}

void KSBulletinModalAlert::_handleActionGroup(const std::vector<TDBulletinAction>& actions) {
    // The argument must not point into this list, which is emptied before it is read.
    // _handleAction() passes the group of its own copy for that reason.
    _actions.clear();
    for (const auto& action : actions) {
        _actions.push_back({action, std::nullopt});
    }
    // Keeps the next configuring from replacing the group with the list built from the bulletin.
    _actionsSet = true;
    KSAlertItem::activateAlertItem(sharedFromThis<KSBulletinModalAlert>());
}

void KSBulletinModalAlert::willActivate() {
    // Once a sound has started, later activations stay silent, such as the one after an options
    // press. If there was no sound or it did not start, the flag stays false and the next
    // activation tries again.
    if (_playedSound) {
        return;
    }
    _sound = soundWithTDSound(_bulletin->sound ? &*_bulletin->sound : nullptr);
    _playedSound =
        _sound && KSShellServices::current().backlight().soundController()->playSoundWithDefaultEnvironment(_sound);
}

void KSBulletinModalAlert::didActivate() {
    KSAlertItem::didActivate();
    // The member is emptied by the move before the old alert is told to go, so a second activation
    // does not retire it again. Doing this only now keeps the old alert up until its successor is
    // active.
    if (const auto superseded = std::move(_superseded)) {
        superseded->deactivateForReason(KSAlertItemDeactivateReason::Replaced);
    }
}

// May be called several times on the way out, by the press and by both deactivation steps. It
// leaves the played flag set, so a stopped sound does not start again.
void KSBulletinModalAlert::_killSound() {
    if (_sound) {
        if (const auto controller = KSShellServices::current().backlight().soundControllerIfExists()) {
            controller->stopSound(_sound);
        }
    }
}

void KSBulletinModalAlert::willDeactivateForReason(KSAlertItemDeactivateReason reason) {
    // A pended alert keeps its sound. The same test stands in deactivateForReason(), which stops
    // the sound before the controller is asked; this one serves deactivations that do not come
    // through there.
    if (reason != KSAlertItemDeactivateReason::Pended) {
        _killSound();
    }
}

void KSBulletinModalAlert::deactivateForReason(KSAlertItemDeactivateReason reason) {
    if (reason != KSAlertItemDeactivateReason::Pended) {
        _killSound();
    }
    // Needs an alert owned by a shared pointer, as the factory makes it; one on the stack could
    // not be passed on here.
    KSShellServices::current().alerts().alertItemsController()->deactivateAlertItemReason(
        sharedFromThis<KSBulletinModalAlert>(), reason);
}
