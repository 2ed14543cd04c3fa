#include "legacylock/KSAwayBulletinListItem.h"

#include "legacylock/KSBulletinListUtilities.h"

#include "banners/KSBulletinUtilities.h"
#include "icons/KSIconStrings.h"

#include "foundation/NumberFormatter.h"
#include "tidings/TDObserver.h"
#include "toolkit/TKViewController.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

namespace {

constexpr std::string_view kTidingsTable = "Tidings";
// The icon artwork format of list rows.
constexpr int kListIconFormat = 5;

std::string tidingsString(std::string_view key) {
    const std::string text = KSIconLocalizedStringFromTable(key, kTidingsTable);
    return text == key ? std::string() : text;
}

Date lastInterruptDateOf(const TDBulletin& bulletin) {
    return bulletin.lastInterruptDate.value_or(Date::distantPast());
}

// Telephone numbers compare by their digits alone.
std::string digitsOf(const std::string& text) {
    std::string digits;
    for (const char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            digits.push_back(c);
    }
    return digits;
}

bool looksLikePhoneNumber(const std::string& text) {
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return c == '@' || std::isalpha(static_cast<unsigned char>(c)); });
}

bool qualifiesForCoalescing(const TDBulletin& bulletin) {
    // Custom secondary content is not part of the simulated bulletins.
    return bulletin.coalescesWhenLocked || bulletin.suppressesMessageForPrivacy;
}

} // namespace

KSAwayBulletinListItem::KSAwayBulletinListItem(const TDBulletinRef& bulletin,
                                               std::shared_ptr<TDObserver> observer)
    : _observer(std::move(observer)) {
    if (bulletin) {
        _bulletins.push_back(bulletin);
        _personID = bulletin->addressBookRecordID;
        _contactInfo = bulletin->contactInfo;
        _listItemImage = sectionIconImageWithFormat(*bulletin, kListIconFormat);
    }
    _updateItem();
}

std::shared_ptr<KSAwayBulletinListItem>
KSAwayBulletinListItem::withBulletinAndObserver(const TDBulletinRef& bulletin,
                                                std::shared_ptr<TDObserver> observer) {
    return std::make_shared<KSAwayBulletinListItem>(bulletin, std::move(observer));
}

void KSAwayBulletinListItem::addBulletin(const TDBulletinRef& bulletin) {
    if (!bulletin)
        return;
    _bulletins.push_back(bulletin);
    _updateItem();
}

void KSAwayBulletinListItem::removeBulletin(const TDBulletinRef& bulletin) {
    if (!bulletin || !_eraseBulletinWithID(bulletin->bulletinID))
        return;
    _updateItem();
}

void KSAwayBulletinListItem::modifyBulletin(const TDBulletinRef& bulletin) {
    if (!bulletin || !_eraseBulletinWithID(bulletin->bulletinID))
        return;
    _bulletins.push_back(bulletin);
    _updateItem();
}

void KSAwayBulletinListItem::removeAllBulletins() {
    _bulletins.clear();
    _updateItem();
}

std::vector<TDBulletinRef>::const_iterator
KSAwayBulletinListItem::_findBulletinWithID(const std::string& bulletinID) const {
    return std::find_if(_bulletins.begin(), _bulletins.end(),
                        [&](const TDBulletinRef& held) { return held->bulletinID == bulletinID; });
}

bool KSAwayBulletinListItem::_eraseBulletinWithID(const std::string& bulletinID) {
    const auto found = _findBulletinWithID(bulletinID);
    if (found == _bulletins.end())
        return false;
    _bulletins.erase(found);
    return true;
}

TDBulletinRef KSAwayBulletinListItem::bulletinWithID(const std::string& bulletinID) const {
    const auto found = _findBulletinWithID(bulletinID);
    return found == _bulletins.end() ? nullptr : *found;
}

std::vector<TDBulletinRef> KSAwayBulletinListItem::sortedBulletins() const {
    std::vector<TDBulletinRef> sorted = _bulletins;
    std::stable_sort(sorted.begin(), sorted.end(), [](const TDBulletinRef& a, const TDBulletinRef& b) {
        if (a->subtypePriority != b->subtypePriority)
            return a->subtypePriority > b->subtypePriority;
        return lastInterruptDateOf(*a) > lastInterruptDateOf(*b);
    });
    return sorted;
}

TDBulletinRef KSAwayBulletinListItem::activeBulletin() const {
    std::lock_guard guard(_lock);
    return _activeBulletin;
}

void KSAwayBulletinListItem::setActiveBulletin(TDBulletinRef bulletin) {
    std::lock_guard guard(_lock);
    _activeBulletin = std::move(bulletin);
}

std::shared_ptr<TKViewController> KSAwayBulletinListItem::secondaryContentViewController() const {
    std::lock_guard guard(_lock);
    return _secondaryContentViewController;
}

void KSAwayBulletinListItem::setSecondaryContentViewController(std::shared_ptr<TKViewController> controller) {
    std::lock_guard guard(_lock);
    _secondaryContentViewController = std::move(controller);
}

std::string KSAwayBulletinListItem::title() const {
    const auto active = activeBulletin();
    if (!active)
        return {};
    if (!active->title.empty() && !active->suppressesTitle)
        return active->title;
    return ks_defaultTitle(*active);
}

bool KSAwayBulletinListItem::isCritical() const {
    const auto active = activeBulletin();
    return active ? ::isCritical(*active) : KSAwayListItem::isCritical();
}

bool KSAwayBulletinListItem::inertWhenLocked() const {
    const auto active = activeBulletin();
    return active ? active->inertWhenLocked : KSAwayListItem::inertWhenLocked();
}

bool KSAwayBulletinListItem::overridesQuietMode() const {
    const auto active = activeBulletin();
    return active ? ::overridesQuietMode(*active) : KSAwayListItem::overridesQuietMode();
}

bool KSAwayBulletinListItem::overridesPocketMode() const {
    const auto active = activeBulletin();
    return active ? ::overridesPocketMode(*active) : KSAwayListItem::overridesPocketMode();
}

std::optional<std::string> KSAwayBulletinListItem::subtitle() const {
    const auto active = activeBulletin();
    if (!active || _bulletins.size() != 1 || suppressesMessageForPrivacy())
        return std::nullopt;
    return active->subtitle;
}

std::optional<Date> KSAwayBulletinListItem::publishDate() const {
    const auto active = activeBulletin();
    if (!active)
        return std::nullopt;
    return active->recencyDate ? active->recencyDate : active->date;
}

bool KSAwayBulletinListItem::hasEventDate() const {
    const auto active = activeBulletin();
    return active && active->hasEventDate;
}

std::uint64_t KSAwayBulletinListItem::maxMessageLines() const {
    const auto active = activeBulletin();
    return active ? active->messageNumberOfLines : 0;
}

bool KSAwayBulletinListItem::wantsFullscreenPresentation() const {
    const auto active = activeBulletin();
    return active && active->wantsFullscreenPresentation;
}

bool KSAwayBulletinListItem::allowsAutomaticRemovalFromLockScreen() const {
    const auto active = activeBulletin();
    return active && active->allowsAutomaticRemovalFromLockScreen;
}

bool KSAwayBulletinListItem::canSnooze() const {
    const auto active = activeBulletin();
    return active && active->snoozeAction.has_value();
}

bool KSAwayBulletinListItem::suppressesMessageForPrivacy() const {
    const auto active = activeBulletin();
    return active && active->suppressesMessageForPrivacy;
}

bool KSAwayBulletinListItem::hasSamePersonAsBulletin(const TDBulletin& bulletin) const {
    if (!_contactInfo || !bulletin.contactInfo)
        return false;
    if (_personID != -1)
        return bulletin.addressBookRecordID == _personID;
    if (looksLikePhoneNumber(*_contactInfo)) {
        const std::string digits = digitsOf(*_contactInfo);
        return !digits.empty() && digits == digitsOf(*bulletin.contactInfo);
    }
    return *_contactInfo == *bulletin.contactInfo;
}

bool KSAwayBulletinListItem::canCoalesceWithBulletin(const TDBulletin& bulletin) const {
    const auto active = activeBulletin();
    return active && bulletin.sectionID == active->sectionID && hasSamePersonAsBulletin(bulletin) &&
           qualifiesForCoalescing(*active) && qualifiesForCoalescing(bulletin);
}

bool KSAwayBulletinListItem::canBeRemovedByNotificationCenterPresentation() const {
    if (canSnooze() || wantsFullscreenPresentation())
        return false;
    return allowsAutomaticRemovalFromLockScreen();
}

void KSAwayBulletinListItem::prepareWithCompletion(Completion completion) {
    if (!completion)
        return;
    if (secondaryContentViewController()) {
        completion();
        return;
    }
    const std::weak_ptr<KSAwayBulletinListItem> weakSelf = sharedFromThis<KSAwayBulletinListItem>();
    KSBulletinListUtilities::requestSecondaryContentViewControllerForBulletinCompletion(
        activeBulletin(), [weakSelf, completion](std::shared_ptr<TKViewController> controller) {
            if (const auto self = weakSelf.lock()) {
                self->setSecondaryContentViewController(std::move(controller));
            }
            completion();
        });
}

void KSAwayBulletinListItem::buttonPressed() {
    const auto active = activeBulletin();
    if (active && active->snoozeAction && active->snoozeAction->handler) {
        // Origin 4: the lock screen.
        active->snoozeAction->handler(4);
    }
}

std::string KSAwayBulletinListItem::description() const {
    const auto active = activeBulletin();
    char count[32];
    std::snprintf(count, sizeof count, "%ld", static_cast<long>(_bulletins.size()));
    return Object::description() + ": " + count + " bulletins\n\tTitle:" + (active ? active->title : "") +
           "\tMessage: " + _message.value_or("(null)") + "\n\tPerson ID: " + std::to_string(_personID) +
           "\n\tContact: " + _contactInfo.value_or("(null)") +
           "\n\tActive Bulletin: " + (active ? active->bulletinID : "(null)");
}

void KSAwayBulletinListItem::_updateItem() {
    if (_bulletins.empty()) {
        return;
    }
    const auto sorted = sortedBulletins();
    setActiveBulletin(sorted.front());
    Date sortDate = Date::distantPast();
    std::optional<Date> displayDate;
    for (const auto& bulletin : _bulletins) {
        sortDate = std::max(sortDate, lastInterruptDateOf(*bulletin));
        if (bulletin->date && (!displayDate || *bulletin->date > *displayDate)) {
            displayDate = bulletin->date;
        }
    }
    _sortDate = sortDate;
    _displayDate = displayDate;
    if (auto image = sectionIconImageWithFormat(*sorted.front(), kListIconFormat)) {
        _listItemImage = std::move(image);
    }
    _message = _messageForBulletins();
}

std::optional<std::string> KSAwayBulletinListItem::_messageForBulletins() const {
    const auto sorted = sortedBulletins();
    const auto& active = sorted.front();
    if (sorted.size() == 1) {
        if (active->suppressesMessageForPrivacy)
            return active->topic;
        if (active->messageNumberOfLines == 0)
            return std::nullopt;
        return active->isLoading ? tidingsString("LOADING") : active->message;
    }
    std::vector<std::string> topics;
    std::map<std::string, long> counts;
    for (const auto& bulletin : sorted) {
        if (bulletin->topic.empty())
            continue;
        if (counts[bulletin->topic]++ == 0)
            topics.push_back(bulletin->topic);
    }
    if (topics.empty())
        return std::nullopt;
    const std::string countFormat = tidingsString("AWAY_ITEM_TYPE_COUNT_FORMAT");
    std::string text = topics.front();
    if (counts[text] >= 2) {
        NumberFormatter formatter;
        text = KSIconStringWithNames(
            countFormat, {topics.front(), formatter.stringFromNumber(static_cast<double>(counts[text]))});
    }
    for (std::size_t index = 1; index < topics.size(); ++index) {
        const std::string& topic = topics[index];
        const std::string label =
            counts[topic] >= 2 ? KSIconStringWithNames(countFormat, {topic, std::to_string(counts[topic])})
                               : topic;
        const bool last = index + 1 == topics.size();
        text = KSIconStringWithNames(
            tidingsString(last ? "AWAY_ITEM_TYPE_END_FORMAT" : "AWAY_ITEM_TYPE_MIDDLE_FORMAT"),
            {text, label});
    }
    return text;
}
