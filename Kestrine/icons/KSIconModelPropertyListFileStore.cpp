#include "icons/KSIconModelPropertyListFileStore.h"

#include "base/KSLog.h"
#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"

namespace {

struct FileRead {
    Value state;
    Value::Bytes bytes;
    KSIconModelStoreError error;
};

// The dictionary at the top of the file, or an error saying why there is
// none: no such file, or one that is damaged (kOtherCode), whatever is wrong
// with it.
FileRead readState(const std::string& path) {
    FileRead read;
    FileManager::ReadResult file = FileManager::readStoredFile(path, StoredFileKind::IconState);
    if (!file) {
        read.error.code = file.problem == FileManager::ReadProblem::Missing
                              ? KSIconModelStoreError::kNoSuchFileCode
                              : KSIconModelStoreError::kOtherCode;
        read.error.underlyingError = "cannot read " + file.reason;
        return read;
    }
    const PropertyList::ReadResult parsed = PropertyList::read(*file.bytes);
    if (!parsed || !parsed.value.isDictionary()) {
        read.error.code = KSIconModelStoreError::kOtherCode;
        read.error.underlyingError =
            parsed ? std::string("no dictionary at the top of ") + path : path + ": " + parsed.error->message;
        return read;
    }
    read.state = parsed.value;
    read.bytes = std::move(*file.bytes);
    return read;
}

std::string backupPath(const std::string& path) {
    return path + std::string(KSIconModelPropertyListFileStore::kBackupSuffix);
}

// Answers whether the file is aside now.
bool setAside(const std::string& path, const std::string& why) {
    const std::optional<std::string> asideName = FileManager::moveAside(path);
    KSLogIcon().error("Icon state file %{public}@ %{public}@; kept aside as %{public}@", path, why,
                      asideName.value_or("(could not be moved)"));
    return asideName.has_value();
}

bool fail(KSIconModelStoreError* error, std::string underlying) {
    if (error) {
        *error = KSIconModelStoreError{KSIconModelStoreError::kOtherCode, std::move(underlying)};
    }
    return false;
}

} // namespace

KSIconModelPropertyListFileStore::KSIconModelPropertyListFileStore(std::string currentIconStatePath,
                                                                   std::string desiredIconStatePath)
    : _currentIconStateURL(std::move(currentIconStatePath)),
      _desiredIconStateURL(std::move(desiredIconStatePath)) {}

bool KSIconModelPropertyListFileStore::saveCurrentIconStateError(const Value& state, KSIconModelStoreError* error) {
    return _saveUrlError(state, _currentIconStateURL, error);
}

bool KSIconModelPropertyListFileStore::saveDesiredIconStateError(const Value& state, KSIconModelStoreError* error) {
    return _saveUrlError(state, _desiredIconStateURL, error);
}

bool KSIconModelPropertyListFileStore::deleteCurrentIconState(KSIconModelStoreError* error) {
    return _deleteError(_currentIconStateURL, error);
}

bool KSIconModelPropertyListFileStore::deleteDesiredIconState(KSIconModelStoreError* error) {
    return _deleteError(_desiredIconStateURL, error);
}

Value KSIconModelPropertyListFileStore::loadCurrentIconState(KSIconModelStoreError* error) {
    return _loadError(_currentIconStateURL, error);
}

Value KSIconModelPropertyListFileStore::loadDesiredIconState(KSIconModelStoreError* error) {
    return _loadError(_desiredIconStateURL, error);
}

Value KSIconModelPropertyListFileStore::_loadError(const std::string& path, KSIconModelStoreError* error) {
    FileRead read = readState(path);
    if (read.state.isDictionary()) {
        return read.state;
    }
    if (read.error.code == KSIconModelStoreError::kOtherCode) {
        setAside(path, "is damaged (" + read.error.underlyingError + ")");
    }
    const FileRead previous = readState(backupPath(path));
    if (previous.state.isDictionary()) {
        KSLogIcon().log("Icon state file %{public}@ taken from the copy saved before it.", path);
        return previous.state;
    }
    if (previous.error.code == KSIconModelStoreError::kOtherCode) {
        setAside(backupPath(path), "is damaged (" + previous.error.underlyingError + ")");
    }
    if (error) {
        *error = read.error;
    }
    return Value();
}

bool KSIconModelPropertyListFileStore::_saveUrlError(const Value& state, const std::string& path,
                                                     KSIconModelStoreError* error) {
    if (!state.isDictionary()) {
        return fail(error, "an icon state must be a dictionary");
    }
    const PropertyList::WriteResult written = PropertyList::write(state, PropertyList::Format::Binary);
    if (!written) {
        return fail(error, written.error->message);
    }
    if (FileManager::fileExists(path)) {
        // Only a readable file is worth keeping as the copy saved before: a
        // damaged one would push out a good copy. It is kept aside instead,
        // before the new state takes its place.
        const FileRead existing = readState(path);
        if (existing.state.isDictionary()) {
            if (std::optional<std::string> failure = FileManager::writeAtomically(backupPath(path), existing.bytes)) {
                return fail(error, *failure);
            }
        } else if (!setAside(path, "is damaged (" + existing.error.underlyingError + ")")) {
            return fail(error, "the damaged " + path + " could not be kept aside");
        }
    } else if (std::optional<std::string> failure =
                   FileManager::createDirectory(FileManager::deletingLastPathComponent(path))) {
        return fail(error, *failure);
    }
    if (std::optional<std::string> failure = FileManager::writeAtomically(path, written.bytes)) {
        return fail(error, *failure);
    }
    return true;
}

bool KSIconModelPropertyListFileStore::_deleteError(const std::string& path, KSIconModelStoreError* error) {
    for (const std::string& file : {path, backupPath(path)}) {
        if (std::optional<std::string> failure = FileManager::removeItem(file)) {
            return fail(error, *failure);
        }
    }
    return true;
}

void KSIconModelPropertyListFileStore::_discard(const std::string& path) {
    // The state last loaded came from the file, or from its copy when the file was missing.
    const std::string loadedFrom = FileManager::fileExists(path) ? path : backupPath(path);
    if (FileManager::fileExists(loadedFrom)) {
        setAside(loadedFrom, "holds an unusable icon state");
    }
}
