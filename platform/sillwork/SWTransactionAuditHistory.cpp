/*
 * Appends items to a transaction's history and renders them as text.
 */
#include "sillwork/SWTransactionAuditHistory.h"

#include "foundation/Clock.h"

#include <utility>

std::string SWTransactionAuditHistory::Item::description() const {
    return time.description() + " " + text;
}

void SWTransactionAuditHistory::addItem(std::string text) {
    _items.push_back(Item{Clock::current().now(), std::move(text)});
}

std::string SWTransactionAuditHistory::description() const {
    std::string text;
    for (const Item& item : _items) {
        // An item's line holds at least a space, so the text is empty only before the first item.
        if (!text.empty()) {
            text += "\n";
        }
        text += item.description();
    }
    return text;
}
