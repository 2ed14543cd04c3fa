/*
 * Feeds bulletins into the car's banner queue and keeps queued and shown banners in step with
 * them. The observer callbacks for added, changed and removed bulletins forward to the public
 * methods, which find the affected items by matching context. Quiet mode is a flag that is read
 * only when a bulletin is added, so switching it on leaves waiting banners in place. Sample
 * banners are queued directly and do not pass that check.
 */
#include "car/KSCorvidBulletinBannerSource.h"

#include "base/KSShellServices.h"
#include "car/KSCorvidBulletinBannerItem.h"

#include "base/KSDefaults.h"
#include "settings/KSSettingsHost.h"

namespace {

constexpr const char* kCalendarBundleIdentifier = "com.orvane.calendar";
// The text tone, among the tone alerts.
constexpr std::int64_t kTextToneAlertType = 2;

} // namespace

KSCorvidBulletinBannerSource::~KSCorvidBulletinBannerSource() {
    // The bandit is known by its plain pointer, so it is withdrawn before that pointer goes stale.
    // There may be no settings host, hence the check.
    if (const auto& settings = KSShellServices::current().settings().settingsHost()) {
        settings->removeVolumePressBandit(this);
    }
}

void KSCorvidBulletinBannerSource::showTestBanner(const std::string& title) {
    static long counter = 0;
    auto bulletin = std::make_shared<TDBulletin>();
    // The counter is shared by all sources of the process, giving "0", "1" and so on, so two
    // samples do not match by identifier and each gets its own banner.
    bulletin->bulletinID = std::to_string(counter++);
    bulletin->sectionID = kCalendarBundleIdentifier;
    bulletin->title = title;
    TDBulletinAction snooze;
    snooze.handler = [](std::int64_t) { return true; };
    bulletin->snoozeAction = std::move(snooze);
    if (KSShellServices::current().base().localDefaults()->notificationDefaults()->shouldTestBannerPlayTextTone()) {
        bulletin->sound = TDSound::withToneAlert(kTextToneAlertType);
    }
    enqueueItem(KSCorvidBulletinBannerItem::withBulletinFeedConfiguration(bulletin, kTestBannerFeed, configuration()));
}

void KSCorvidBulletinBannerSource::observerAddBulletinForFeed(TDObserver&, const TDBulletinRef& bulletin,
                                                              std::uint64_t feed) {
    // Bulletins arriving through the observer respect quiet mode; only a direct caller of
    // addBulletinForFeed() can override it.
    addBulletinForFeed(bulletin, feed, false);
}

void KSCorvidBulletinBannerSource::observerModifyBulletin(TDObserver&, const TDBulletinRef& bulletin) {
    modifyBulletin(bulletin);
}

void KSCorvidBulletinBannerSource::observerRemoveBulletin(TDObserver&, const TDBulletinRef& bulletin) {
    removeBulletin(bulletin);
}

void KSCorvidBulletinBannerSource::observerNoteAlertBehaviorOverridesChanged(TDObserver&,
                                                                             std::uint64_t overrides) {
    _quietModeEnabled = overrides == 1;
}

void KSCorvidBulletinBannerSource::addBulletinForFeed(const TDBulletinRef& bulletin, std::uint64_t feed,
                                                      bool overridesQuietMode) {
    // This comes before the search for matches, so in quiet mode a repeated add does not refresh a
    // waiting banner either, while modifyBulletin() still does.
    if (!bulletin || (_quietModeEnabled && !overridesQuietMode)) {
        return;
    }
    const std::size_t matched =
        enumerateAllItemsMatchingContextWithBlock(*bulletin, [&](KSCorvidBannerItem& item) {
            if (auto* bulletinItem = dynamic_cast<KSCorvidBulletinBannerItem*>(&item)) {
                bulletinItem->updateBulletinToInstance(bulletin);
            }
        });
    // A new item is made only when nothing matched. Adding identifier "7" again while its banner
    // is waiting therefore leaves one banner, with the newer content.
    if (matched == 0) {
        enqueueItem(
            KSCorvidBulletinBannerItem::withBulletinFeedConfiguration(bulletin, feed, configuration()));
    }
}

void KSCorvidBulletinBannerSource::modifyBulletin(const TDBulletinRef& bulletin) {
    if (!bulletin) {
        return;
    }
    // Without a match nothing happens: a change to a bulletin that has no banner does not queue
    // one.
    enumerateAllItemsMatchingContextWithBlock(*bulletin, [&](KSCorvidBannerItem& item) {
        if (auto* bulletinItem = dynamic_cast<KSCorvidBulletinBannerItem*>(&item)) {
            bulletinItem->updateBulletinToInstance(bulletin);
        }
    });
}

void KSCorvidBulletinBannerSource::removeBulletin(const TDBulletinRef& bulletin) {
    if (!bulletin) {
        return;
    }
    // The queue is cleared first, so no matching item is left waiting in it when the current one
    // is dismissed.
    removeEnqueuedItemsAtIndexes(indexesOfEnqueuedItemsMatchingContext(*bulletin));
    if (const auto current = currentItemFromTarget(); current && current->matchesContext(*bulletin)) {
        dismissCurrentItemFromTarget();
    }
}
