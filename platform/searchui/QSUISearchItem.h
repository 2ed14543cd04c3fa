#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TKImage;

// One thing search can find: what it is called, the picture its result row
// shows and the URL a tap on the row opens.
struct QSUISearchItem {
    std::string title;
    std::string url;
    std::shared_ptr<TKImage> image;
};

// What the search view controller searches: its host's items, asked for each
// time the query changes, so that they are as the host has them now.
class QSUISearchViewControllerDataSource {
public:
    virtual ~QSUISearchViewControllerDataSource() = default;
    virtual std::vector<QSUISearchItem> searchableItems() = 0;
};

// The items a query finds: those whose title, or a word of it, starts with
// the query, ignoring case (ASCII letters) and the spaces around the query;
// titles that start with it come first, then by title. Nothing for an empty
// query.
std::vector<QSUISearchItem> QSUISearchItemsMatchingQuery(std::vector<QSUISearchItem> items, std::string_view query);
