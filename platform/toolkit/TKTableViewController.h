#pragma once

#include "toolkit/TKTableView.h"
#include "toolkit/TKViewController.h"

#include <memory>

// A view controller whose view is a table on white filling the main screen, with
// the controller as the table's data source and delegate; subclasses answer
// the table's questions. Held by std::shared_ptr; main thread only.
class TKTableViewController : public TKViewController, public TKTableViewDataSource, public TKTableViewDelegate {
public:
    explicit TKTableViewController(TKTableViewStyle style = TKTableViewStyle::Plain) : _style(style) {}

    // The view, as the table it is (loading it on first use).
    std::shared_ptr<TKTableView> tableView();
    void loadView() override;

private:
    TKTableViewStyle _style;
};
