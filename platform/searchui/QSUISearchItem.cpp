/*
 * Finds and orders the items whose titles match a query. The query is trimmed, each title gets a
 * rank from where the match begins, titles without a match are dropped, and the rest are sorted by
 * rank and then title.
 */
#include "searchui/QSUISearchItem.h"

#include <algorithm>
#include <cctype>

namespace {

// The cast matters for non-ASCII bytes: a plain char may be negative, and std::tolower is
// undefined for negative values other than EOF.
char lowered(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    // The size check has to come first, since std::equal would otherwise read past the end of a
    // text shorter than the prefix.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) { return lowered(a) == lowered(b); });
}

std::string_view trimmed(std::string_view text) {
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// 0: the title starts with the query; 1: a later word does; 2: neither.
int rankOfTitle(std::string_view title, std::string_view query) {
    if (startsWithIgnoringCase(title, query)) return 0;
    // Only a space begins a new word: "map" gives "Road Map" rank 1, but "Road-Map" rank 2.
    for (std::size_t space = title.find(' '); space != std::string_view::npos; space = title.find(' ', space + 1)) {
        if (startsWithIgnoringCase(title.substr(space + 1), query)) return 1;
    }
    return 2;
}

} // namespace

std::vector<QSUISearchItem> QSUISearchItemsMatchingQuery(std::vector<QSUISearchItem> items, std::string_view query) {
    query = trimmed(query);
    // Without this, an empty prefix would match every title at rank 0 and return all items.
    if (query.empty()) return {};
    std::vector<std::pair<int, QSUISearchItem>> ranked;
    for (QSUISearchItem& item : items) {
        const int rank = rankOfTitle(item.title, query);
        if (rank < 2) ranked.emplace_back(rank, std::move(item));
    }
    // Titles compare by byte, case included: for "ma", "Maps" comes before "mail". Items equal in
    // rank and title keep the order they came in.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.title < b.second.title;
    });
    std::vector<QSUISearchItem> found;
    found.reserve(ranked.size());
    for (auto& [rank, item] : ranked) found.push_back(std::move(item));
    return found;
}
