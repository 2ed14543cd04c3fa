/*
 * Keeps an ordered list of nodes together with an index from each contained identifier to the
 * nodes that contain it. Inserting, replacing and removing change the list first and then start or
 * stop observing the node, which feeds its identifiers into the index through the same two
 * callbacks that nodes use to report their own changes. Those callbacks tell the list's observer
 * what was added or removed, so the observer already sees the changed list. A node may stand at
 * several positions, yet insertion and replacement observe it only once. Lookups use the index to
 * skip nodes that cannot hold an identifier.
 */
#include "icons/KSIconIndexMutableList.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "foundation/Strings.h"

#include <algorithm>
#include <utility>

namespace {

// The index as the debug listing shows it: one row per identifier with the
// identifiers of the nodes that contain it.
struct IndexRow {
    std::string key;
    std::string nodes;
    // The 4 is the length of the " -> " that joins the two parts in the listing.
    std::size_t width() const { return key.size() + 4 + nodes.size(); }
};

bool caseInsensitiveLess(const std::string& a, const std::string& b) {
    return StringCaseInsensitiveCompare(a, b) < 0;
}

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    // Text already at or over the width comes back whole; nothing is cut.
    return text;
}

constexpr std::size_t kMaximumLineWidth = 200;
// The length of the "  |  " between two columns.
constexpr std::size_t kColumnBorderWidth = 5;

// The widths of the columns when `rowsPerColumn` rows fill each column top to bottom.
std::vector<std::size_t> columnWidths(const std::vector<IndexRow>& rows, std::size_t rowsPerColumn) {
    std::vector<std::size_t> widths;
    for (std::size_t start = 0; start < rows.size(); start += rowsPerColumn) {
        std::size_t width = 0;
        // The last column may be short, so its end is capped at the number of rows.
        for (std::size_t row = start; row < std::min(rows.size(), start + rowsPerColumn); ++row) {
            width = std::max(width, rows[row].width());
        }
        widths.push_back(width);
    }
    return widths;
}

std::size_t lineWidth(const std::vector<std::size_t>& widths) {
    std::size_t total = 0;
    for (std::size_t width : widths) {
        total += width;
    }
    // Needs at least one column, because the unsigned subtraction would wrap for none. Columns of
    // 30, 40 and 20 give 90 + 2 * 5 = 100.
    return total + kColumnBorderWidth * (widths.size() - 1);
}

std::size_t rowsPerColumnForColumns(std::size_t rows, std::size_t columns) {
    // Division rounded up, with columns at least 1: 7 rows in 3 columns need (7 + 2) / 3 = 3 rows
    // each, filled as 3, 3 and 1.
    return (rows + columns - 1) / columns;
}

// The most columns tried before one would leave a column a single row or
// make the line too wide.
std::size_t columnCount(const std::vector<IndexRow>& rows) {
    // One column is the answer even when a single column is already too wide.
    std::size_t columns = 1;
    for (std::size_t trying = 1;; ++trying) {
        // The loop ends at the latest when as many columns are tried as there are rows, as each
        // then holds one. With 7 short rows, trying 1 to 6 gives 7, 4, 3, 2, 2 and 2 rows per
        // column, and 7 gives 1, so the result is 6. At 2 rows per column only 4 columns are
        // really filled.
        const std::size_t rowsPerColumn = rowsPerColumnForColumns(rows.size(), trying);
        if (rowsPerColumn <= 1 || lineWidth(columnWidths(rows, rowsPerColumn)) >= kMaximumLineWidth) {
            return columns;
        }
        columns = trying;
    }
}

} // namespace

const KSIconIndexMutableList::Node& KSIconIndexMutableList::nodeAtIndex(std::size_t index) const {
    KS_PARAMETER_ASSERT(index < _nodes.size());
    return _nodes[index];
}

std::size_t KSIconIndexMutableList::indexOfNode(const KSIconIndexNode& node) const {
    const Object& object = KSIconIndexNodeObject(node);
    // Compares with isEqual, so an equal but distinct object is found; isMember, in contrast,
    // looks for the very same node. The first match wins.
    const auto position = std::ranges::find_if(
        _nodes, [&](const Node& candidate) { return KSIconIndexNodeObject(*candidate).isEqual(object); });
    return position == _nodes.end() ? KSNotFound : static_cast<std::size_t>(position - _nodes.begin());
}

bool KSIconIndexMutableList::containsNodeIdentifier(const KSNodeIdentifier& identifier) const {
    return _index.contains(identifier);
}

bool KSIconIndexMutableList::containsNode(const KSIconIndexNode& node) const {
    // Answers by identifier, so it is also true for a node that merely sits somewhere inside a
    // member of the list.
    return containsNodeIdentifier(node.nodeIdentifier());
}

KSNodeIdentifierSet KSIconIndexMutableList::containedNodeIdentifiers() const {
    KSNodeIdentifierSet identifiers;
    for (const auto& [identifier, nodes] : _index) {
        identifiers.insert(identifier);
    }
    return identifiers;
}

KSIndexPathSet
KSIconIndexMutableList::indexPathsForContainedNodeIdentifierPrefixPath(const KSNodeIdentifier& identifier,
                                                                       const KSIndexPath& prefixPath) const {
    KSIndexPathSet paths;
    // Looked up with find, because operator[] would add an empty entry for an unknown identifier.
    const auto entry = _index.find(identifier);
    if (entry == _index.end()) {
        return paths;
    }
    for (std::size_t position = 0; position < _nodes.size(); ++position) {
        if (entry->second.contains(_nodes[position])) {
            // Each containing node is asked to finish the path from its own position: with prefix
            // [2], the node at position 3 continues from [2, 3]. A node that stands in the list
            // twice yields paths for both positions.
            paths.merge(_nodes[position]->indexPathsForContainedNodeIdentifierPrefixPath(
                identifier, KSIndexPathByAddingIndex(prefixPath, position)));
        }
    }
    return paths;
}

std::vector<KSIconIndexMutableList::Node>
KSIconIndexMutableList::nodesAlongIndexPathConsumedIndexes(const KSIndexPath& path,
                                                           std::size_t consumedIndexes) const {
    if (consumedIndexes < path.size() && path[consumedIndexes] < _nodes.size()) {
        // This list uses up one index and hands the rest on: for path [4, 1] with none consumed,
        // node 4 is asked to go on from the second index. A path that is used up or points past
        // the end gives no nodes.
        return _nodes[path[consumedIndexes]]->nodesAlongIndexPathConsumedIndexes(path, consumedIndexes + 1);
    }
    return {};
}

void KSIconIndexMutableList::enumerateNodesUsingBlock(
    const std::function<void(const Node&, std::size_t, bool&)>& block) const {
    // Walks a copy, so the block may change the list without upsetting the loop; it still gets the
    // nodes that were there at the start.
    const std::vector<Node> nodes = _nodes;
    bool stop = false;
    for (std::size_t index = 0; index < nodes.size() && !stop; ++index) {
        block(nodes[index], index, stop);
    }
}

std::string KSIconIndexMutableList::indexDescriptionWithPrefix(const std::string& prefix) const {
    std::vector<IndexRow> rows;
    for (const auto& [identifier, nodes] : _index) {
        std::vector<std::string> nodeTexts;
        for (const Node& node : nodes) {
            nodeTexts.push_back(KSNodeIdentifierDescription(node->nodeIdentifier()));
        }
        // Sorted so that the text does not depend on the order in which the set holds its nodes.
        std::ranges::sort(nodeTexts, caseInsensitiveLess);
        std::string joined;
        for (const std::string& text : nodeTexts) {
            joined += (joined.empty() ? "" : ", ") + text;
        }
        rows.push_back({KSNodeIdentifierDescription(identifier), joined});
    }
    std::ranges::sort(rows,
                      [](const IndexRow& a, const IndexRow& b) { return caseInsensitiveLess(a.key, b.key); });
    // Without rows there would be no lines to print below, and even the label would be missing.
    if (rows.empty()) {
        return prefix + "Index: ";
    }

    // The rows per column are worked out again from the chosen count; the real number of columns
    // is the size of widths, which can be smaller.
    const std::size_t rowsPerColumn = rowsPerColumnForColumns(rows.size(), columnCount(rows));
    const std::vector<std::size_t> widths = columnWidths(rows, rowsPerColumn);
    std::vector<std::size_t> keyWidths;
    for (std::size_t start = 0; start < rows.size(); start += rowsPerColumn) {
        std::size_t width = 0;
        for (std::size_t row = start; row < std::min(rows.size(), start + rowsPerColumn); ++row) {
            width = std::max(width, rows[row].key.size());
        }
        keyWidths.push_back(width);
    }

    std::string listing;
    for (std::size_t line = 0; line < rowsPerColumn; ++line) {
        // Later lines are indented by the seven characters of the label. The prefix and the label
        // are not counted in the maximum line width.
        listing += (line == 0 ? "" : "\n") + prefix + (line == 0 ? "Index: " : "       ");
        for (std::size_t column = 0; column < widths.size(); ++column) {
            const std::size_t row = column * rowsPerColumn + line;
            if (row >= rows.size()) {
                break;
            }
            const std::string entry = padded(rows[row].key, keyWidths[column]) + " -> " + rows[row].nodes;
            listing += (column == 0 ? "" : "  |  ") + padded(entry, widths[column]);
        }
    }
    return listing;
}

void KSIconIndexMutableList::insertNodeAtIndex(Node node, std::size_t index) {
    KS_PARAMETER_ASSERT(node != nullptr);
    // An index equal to the size is allowed and appends.
    KS_PARAMETER_ASSERT(index <= _nodes.size());
    // Must be asked before the insertion, after which the answer would always be yes. A node
    // already in the list is observed and indexed, so another position for it changes only the
    // order.
    const bool wasMember = isMember(node);
    _nodes.insert(_nodes.begin() + static_cast<std::ptrdiff_t>(index), node);
    if (!wasMember) {
        startObserving(node);
    }
}

void KSIconIndexMutableList::replaceNodeAtIndexWithNode(std::size_t index, Node node) {
    KS_PARAMETER_ASSERT(node != nullptr);
    KS_PARAMETER_ASSERT(index < _nodes.size());
    const bool wasMember = isMember(node);
    Node old = std::exchange(_nodes[index], node);
    // The new node is indexed before the old one is dropped, so identifiers they share never leave
    // the index. Replacing a node holding a and b by one holding b and c reports only a as
    // removed.
    if (!wasMember) {
        startObserving(node);
    }
    // The old node may still stand at another position, and then it stays observed. This also
    // makes replacing a node by itself harmless.
    if (!isMember(old)) {
        stopObserving(old);
    }
}

void KSIconIndexMutableList::removeNode(const Node& node) {
    if (!isMember(node)) {
        return;
    }
    // Takes out every position of the node, so it can be left for good below.
    std::erase(_nodes, node);
    stopObserving(node);
}

void KSIconIndexMutableList::removeNodesAtIndexes(const std::set<std::size_t>& indexes) {
    std::vector<Node> removed;
    for (std::size_t index : indexes) {
        // Collects the nodes while the indexes still fit. nodeAtIndex checks each index, so a bad
        // one is caught before the list has changed.
        removed.push_back(nodeAtIndex(index));
    }
    // Goes from the highest index down, because erasing shifts everything behind it: for 1 and 3,
    // erasing 1 first would move the node at 3 to 2.
    for (auto index = indexes.rbegin(); index != indexes.rend(); ++index) {
        _nodes.erase(_nodes.begin() + static_cast<std::ptrdiff_t>(*index));
    }
    for (const Node& node : removed) {
        stopObserving(node);
    }
}

void KSIconIndexMutableList::removeAllNodes() {
    // Taken before the index is cleared, as the observer is told of these at the end.
    const KSNodeIdentifierSet identifiers = containedNodeIdentifiers();
    const std::vector<Node> nodes = std::exchange(_nodes, {});
    for (const Node& node : nodes) {
        // The nodes are left directly rather than through stopObserving, so the observer gets one
        // message for the whole list instead of one per node.
        node->removeNodeObserver(this);
    }
    _index.clear();
    if (auto observer = this->observer()) {
        observer->listDidRemoveContainedNodeIdentifiers(*this, identifiers);
    }
}

void KSIconIndexMutableList::sortUsingComparator(const Comparator& comparator) {
    // Equal nodes keep their order. The index holds no positions, so it needs no change, and the
    // observer is not told.
    std::ranges::stable_sort(_nodes, comparator);
}

void KSIconIndexMutableList::nodeDidAddContainedNodeIdentifiers(const Node& node,
                                                                const KSNodeIdentifierSet& identifiers) {
    KSNodeIdentifierSet reported;
    for (const KSNodeIdentifier& identifier : identifiers) {
        // The entry is created if it is missing and gets its node at once, so no entry stays
        // empty; containsNodeIdentifier relies on that. A node already listed for the identifier
        // is not reported again.
        if (_index[identifier].insert(node).second) {
            reported.insert(identifier);
        }
    }
    if (auto observer = this->observer()) {
        observer->listDidAddContainedNodeIdentifiers(*this, reported);
    }
}

void KSIconIndexMutableList::nodeDidRemoveContainedNodeIdentifiers(const Node& node,
                                                                   const KSNodeIdentifierSet& identifiers) {
    KSNodeIdentifierSet reported;
    for (const KSNodeIdentifier& identifier : identifiers) {
        const auto entry = _index.find(identifier);
        // A node may only take back what it reported before; an unknown identifier means that the
        // index and the node no longer agree.
        KS_ASSERT(entry != _index.end(),
                  LogFormat::format("%@: no containing nodes known for removedNodeIdentifier=%@",
                                    {ownerDescription(), KSNodeIdentifierDescription(identifier)}));
        const bool wasContained = entry->second.erase(node) == 1;
        KS_ASSERT(
            wasContained,
            LogFormat::format("%@: previous containment of removedNodeIdentifier=%@ in node=%@ was unknown",
                              {ownerDescription(), KSNodeIdentifierDescription(identifier),
                               KSIconIndexNodeObject(*node).description()}));
        // An identifier is gone only when its last containing node is. If two nodes contain x, the
        // first removal just shrinks the set, and the second erases the entry and reports x.
        if (entry->second.empty()) {
            _index.erase(entry);
            reported.insert(identifier);
        }
    }
    // The observer is called even when nothing is left to report, with an empty set.
    if (auto observer = this->observer()) {
        observer->listDidRemoveContainedNodeIdentifiers(*this, reported);
    }
}

bool KSIconIndexMutableList::isMember(const Node& node) const {
    return std::ranges::find(_nodes, node) != _nodes.end();
}

void KSIconIndexMutableList::startObserving(const Node& node) {
    node->addNodeObserver(sharedFromThis<KSIconIndexMutableList>());
    // What the node already contains is treated as if it had just been added, so the index and the
    // observer learn of it in the usual way.
    nodeDidAddContainedNodeIdentifiers(node, node->containedNodeIdentifiers());
}

void KSIconIndexMutableList::stopObserving(const Node& node) {
    node->removeNodeObserver(this);
    // Relies on the node still giving the same identifiers that it reported while observed; the
    // assertions in the callback check this.
    nodeDidRemoveContainedNodeIdentifiers(node, node->containedNodeIdentifiers());
}

std::string KSIconIndexMutableList::ownerDescription() const {
    // Messages name the list's observer when it is an Object, and otherwise the list itself.
    if (auto owner = std::dynamic_pointer_cast<Object>(observer())) {
        return owner->description();
    }
    return description();
}
