#include "icons/KSIconStateUnarchiveResult.h"

#include "foundation/InternalInconsistencyException.h"
#include "icons/KSFolder.h"

void KSIconStateUnarchiveResult::_pushFolder(const std::shared_ptr<KSFolder>& folder) {
    if (!folder) {
        return;
    }
    _folderStack.push_back(folder);
    _noteEnteredNode();
}

std::shared_ptr<KSFolder> KSIconStateUnarchiveResult::_currentFolder() const {
    return _folderStack.empty() ? nullptr : _folderStack.back();
}

std::shared_ptr<KSFolder> KSIconStateUnarchiveResult::_popFolder() {
    if (_folderStack.empty()) {
        return nullptr;
    }
    std::shared_ptr<KSFolder> folder = std::move(_folderStack.back());
    _folderStack.pop_back();
    _noteExitedNode();
    return folder;
}

void KSIconStateUnarchiveResult::_noteExitedNode() {
    KS_ASSERT(_parseDepth > 0, "the parse depth can't go negative");
    --_parseDepth;
}
