/*
 * Builds a table the size of the main screen as the controller's view, wired back to the
 * controller.
 */
#include "toolkit/TKTableViewController.h"

#include "graphics/TKColor.h"
#include "toolkit/TKScreen.h"

std::shared_ptr<TKTableView> TKTableViewController::tableView() {
    // Unchecked cast: an override of loadView must still set a TKTableView.
    return std::static_pointer_cast<TKTableView>(view());
}

void TKTableViewController::loadView() {
    const auto table = std::make_shared<TKTableView>(TKScreen::mainScreen()->bounds(), _style);
    table->setBackgroundColor(TKColor::whiteColor());
    table->setDataSource(sharedFromThis<TKTableViewController>());
    table->setTableDelegate(sharedFromThis<TKTableViewController>());
    setView(table);
}
