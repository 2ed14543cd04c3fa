#pragma once

#include "foundation/Date.h"

#include <string>
#include <vector>

// What happened to one transaction, in order: its life-cycle steps and the
// items its code added, each stamped with the time of the platform clock, so
// that a transaction that hangs or fails can be read back step by step.
class SWTransactionAuditHistory {
public:
    struct Item {
        Date time;
        std::string text;

        // "<time> <text>", the time as Date::description() writes it.
        std::string description() const;
    };

    // Stamped with the current time of the platform clock.
    void addItem(std::string text);

    const std::vector<Item>& items() const { return _items; }
    bool isEmpty() const { return _items.empty(); }

    // One line per item, oldest first, without a final newline.
    std::string description() const;

private:
    std::vector<Item> _items;
};
