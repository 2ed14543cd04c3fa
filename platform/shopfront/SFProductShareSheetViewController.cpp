/*
 * Gives the activity sheet one item, the page address, built by a static method that can run
 * before the base exists.
 */
#include "shopfront/SFProductShareSheetViewController.h"

SFProductShareSheetViewController::SFProductShareSheetViewController(std::int64_t itemID)
    : TKActivityViewController({productPageURL(itemID)}), _itemID(itemID) {}

std::string SFProductShareSheetViewController::productPageURL(std::int64_t itemID) {
    return "https://shopfront.example/item/" + std::to_string(itemID);
}
