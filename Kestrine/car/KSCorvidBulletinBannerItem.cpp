#include "car/KSCorvidBulletinBannerItem.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "car/KSCorvidSessionConfiguring.h"

#include "foundation/InternalInconsistencyException.h"
#include "roadlink/RLAppPolicy.h"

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
    if (!_bulletin) {
        RaiseInternalInconsistency("must provide a bulletin");
    }
}

void KSCorvidBulletinBannerItem::updateBulletinToInstance(const TDBulletinRef& bulletin) {
    if (!bulletin || !matchesContext(*bulletin)) {
        return;
    }
    _bulletin = bulletin;
    _sound.reset();
    reloadDisplayProperties();
}

bool KSCorvidBulletinBannerItem::matchesContext(const Object& context) const {
    if (KSCorvidBannerItem::matchesContext(context)) {
        return true;
    }
    const auto* bulletin = dynamic_cast<const TDBulletin*>(&context);
    return bulletin && bulletin->bulletinID == _bulletin->bulletinID;
}

std::string KSCorvidBulletinBannerItem::appName() const {
    const auto application =
        KSApplicationController::sharedInstance()->applicationWithBundleIdentifier(_bulletin->sectionID);
    return application ? application->displayName() : std::string();
}

// The bulletin's own title, else the application's name.
std::string KSCorvidBulletinBannerItem::title() const {
    return _bulletin->title.empty() ? appName() : _bulletin->title;
}

// Under a title of its own, the subtitle, else the application's name.
std::string KSCorvidBulletinBannerItem::subTitle() const {
    if (!_bulletin->subtitle.empty()) {
        return _bulletin->subtitle;
    }
    return _bulletin->title.empty() ? std::string() : appName();
}

KSCorvidBannerDefaultActionType KSCorvidBulletinBannerItem::defaultActionType() const {
    const auto application =
        KSApplicationController::sharedInstance()->applicationWithBundleIdentifier(_bulletin->sectionID);
    const auto policy = application ? configuration()->policyForApp(*application) : nullptr;
    if (policy && policy->canDisplayOnCarScreen()) {
        return KSCorvidBannerDefaultActionType::Open;
    }
    return shouldShowModalSubActions() ? KSCorvidBannerDefaultActionType::Open
                                       : KSCorvidBannerDefaultActionType::Dismiss;
}

KSUIBannerActionBlock KSCorvidBulletinBannerItem::action() const {
    if (effectiveDefaultActionType() != KSCorvidBannerDefaultActionType::Open) {
        return nullptr;
    }
    const std::optional<TDBulletinAction>& defaultAction = _bulletin->defaultAction;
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
    if (!_sound && _bulletin->sound) {
        _sound = KSUISound::soundWithSystemSoundID(_bulletin->sound->systemSoundID);
    }
    return _sound;
}
