/*
 * Keeps the reader's folder stack and parse depth in step: a push enters a node, a pop leaves it.
 */
#include "icons/KSIconStateUnarchiveResult.h"

#include "foundation/InternalInconsistencyException.h"
#include "icons/KSFolder.h"

// A null folder changes neither stack nor depth, so popping after it would take off the enclosing
// folder.
void KSIconStateUnarchiveResult::pushFolder(const std::shared_ptr<KSFolder>& folder) {
    if (!folder) {
        return;
    }
    _folderStack.push_back(folder);
    _noteEnteredNode();
}

std::shared_ptr<KSFolder> KSIconStateUnarchiveResult::currentFolder() const {
    return _folderStack.empty() ? nullptr : _folderStack.back();
}

std::shared_ptr<KSFolder> KSIconStateUnarchiveResult::popFolder() {
    if (_folderStack.empty()) {
        return nullptr;
    }
    std::shared_ptr<KSFolder> folder = std::move(_folderStack.back());
    _folderStack.pop_back();
    noteExitedNode();
    return folder;
}

void KSIconStateUnarchiveResult::noteExitedNode() {
    KS_ASSERT(_parseDepth > 0, "the parse depth can't go negative");
    --_parseDepth;
}
