/*
 * Forwards title, body and thumbnail from the held card at each call, with empty strings or
 * nullptr while no card is set, and looks the icon up by bundle identifier.
 */
#include "legacylock/KSAwayCardListItem.h"

#include "kestrineservices/KSSCardItem.h"

std::string KSAwayCardListItem::title() const { return _cardItem ? _cardItem->title() : std::string(); }

std::string KSAwayCardListItem::body() const { return _cardItem ? _cardItem->body() : std::string(); }

std::shared_ptr<TKImage> KSAwayCardListItem::cardThumbnail() const {
    return _cardItem ? _cardItem->thumbnail() : nullptr;
}

std::shared_ptr<TKImage> KSAwayCardListItem::iconImage() const {
    return KSAwayListItemIconForBundleIdentifier(kPassApplicationBundleIdentifier);
}
