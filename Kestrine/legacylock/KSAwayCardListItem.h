#pragma once

#include "legacylock/KSAwayListItem.h"

#include <memory>
#include <string>

class KSSCardItem;

// A row of a pass that another process put on the lock screen (the
// card-items service): the card's title and body with a thumbnail of the
// pass. It sorts just after the rows of distant-future date (snoozed alarms).
class KSAwayCardListItem final : public KSAwayListItem {
public:
    const std::shared_ptr<KSSCardItem>& cardItem() const { return _cardItem; }
    void setCardItem(std::shared_ptr<KSSCardItem> cardItem) { _cardItem = std::move(cardItem); }
    std::string title() const;
    std::string body() const;
    std::shared_ptr<TKImage> cardThumbnail() const;
    // The pass application's icon.
    std::shared_ptr<TKImage> iconImage() const override;
    Date sortDate() const override { return Date::distantFuture().dateByAddingTimeInterval(1); }

    static constexpr const char* kPassApplicationBundleIdentifier = "com.orvane.cardfold";

private:
    std::shared_ptr<KSSCardItem> _cardItem;
};
