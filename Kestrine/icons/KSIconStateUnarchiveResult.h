#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class KSFolder;
class KSIconModel;
class KSRootFolder;

// What one read of an icon state found: the root folder (none when the
// archive gave none), its metadata, and whether the archive was broken
// (not valid) or read with deviations (dirty: icons thrown out, moved or
// missing). It also carries the reader's context while the read goes on.
class KSIconStateUnarchiveResult final : public Object {
public:
    bool isValid() const { return !_corrupted; }
    bool isDirty() const { return _dirty; }
    const std::shared_ptr<KSRootFolder>& rootFolder() const { return _rootFolder; }
    void setRootFolder(std::shared_ptr<KSRootFolder> rootFolder) { _rootFolder = std::move(rootFolder); }
    const Value& metadata() const { return _metadata; }
    void setMetadata(Value metadata) { _metadata = std::move(metadata); }

    // The reader's context.
    KSIconModel* _iconSource() const { return _source; }
    void _setIconSource(KSIconModel* source) { _source = source; }
    void pushFolder(const std::shared_ptr<KSFolder>& folder);
    std::shared_ptr<KSFolder> currentFolder() const;
    std::shared_ptr<KSFolder> popFolder();
    std::size_t _folderDepth() const { return _folderStack.size(); }
    void _noteEnteredNode() { ++_parseDepth; }
    void noteExitedNode();
    std::int64_t _currentParseDepth() const { return _parseDepth; }
    void _noteRepresentationIsCorrupted() { _corrupted = true; }
    void _noteSignificantDeviation() { _dirty = true; }
    bool _isNodeIdentifierAlreadyUnarchived(const std::string& identifier) const {
        return _nodeIdentifiersUnarchived.contains(identifier);
    }
    void _noteNodeIdentifierWasUnarchived(const std::string& identifier) {
        _nodeIdentifiersUnarchived.insert(identifier);
    }

private:
    KSIconModel* _source = nullptr;
    std::shared_ptr<KSRootFolder> _rootFolder;
    std::vector<std::shared_ptr<KSFolder>> _folderStack;
    std::int64_t _parseDepth = 0;
    std::set<std::string> _nodeIdentifiersUnarchived;
    bool _corrupted = false;
    bool _dirty = false;
    Value _metadata;
};
