#include "vistage/VGApplicationSnapshotManifest.h"

#include "vistage/VGLogSnapshot.h"

#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/UUID.h"
#include "graphics/TKImage.h"
#include "welkin/WKApplicationInfo.h"

#include <algorithm>
#include <atomic>

namespace {

struct SystemSnapshotDeletions {
    std::atomic<std::size_t> count = 0;
};

std::shared_ptr<SystemSnapshotDeletions> systemSnapshotDeletions() {
    return SharedInstance<SystemSnapshotDeletions>::get(
        [] { return std::make_shared<SystemSnapshotDeletions>(); });
}

// A bundle identifier names a folder only when it cannot reach outside the snapshots folder.
bool isSafeFolderName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

std::shared_ptr<VGApplicationSnapshotManifest>
VGApplicationSnapshotManifest::withApplicationInfo(const std::shared_ptr<const WKApplicationInfo>& info) {
    return info ? withBundleIdentifier(info->bundleIdentifier()) : nullptr;
}

std::shared_ptr<VGApplicationSnapshotManifest>
VGApplicationSnapshotManifest::withBundleIdentifier(const std::string& bundleIdentifier) {
    if (!isSafeFolderName(bundleIdentifier)) {
        VGLogSnapshot().error("No snapshot manifest for the bundle identifier '%{public}@'",
                              bundleIdentifier);
        return nullptr;
    }
    const std::string container =
        FileManager::join(FileManager::join(FileManager::cachesDirectory(), "Snapshots"), bundleIdentifier);
    return std::make_shared<VGApplicationSnapshotManifest>(bundleIdentifier, container);
}

VGApplicationSnapshotManifest::VGApplicationSnapshotManifest(std::string bundleIdentifier,
                                                             std::string containerPath)
    : _bundleIdentifier(std::move(bundleIdentifier)), _containerPath(std::move(containerPath)) {
    _load();
}

void VGApplicationSnapshotManifest::_load() {
    const std::string path = FileManager::join(_containerPath, std::string(kManifestFileName));
    if (!FileManager::fileExists(path)) {
        return;
    }
    PropertyList::ReadResult result = PropertyList::readFile(path);
    if (!result || !result.value["snapshots"].isArray()) {
        VGLogSnapshot().error("The snapshot manifest %{public}@ is unreadable; keeping it aside", path);
        FileManager::moveAside(path);
        return;
    }
    for (const Value& entry : result.value["snapshots"].arrayValue()) {
        if (std::shared_ptr<VGApplicationSnapshot> snapshot = VGApplicationSnapshot::withDictionary(entry)) {
            _groups[snapshot->groupID()].push_back(std::move(snapshot));
        } else {
            VGLogSnapshot().error("Skipping a malformed record of %{public}@: %@", path, entry);
        }
    }
}

void VGApplicationSnapshotManifest::_write() const {
    Value::Array records;
    for (const auto& [group, snapshots] : _groups) {
        for (const auto& snapshot : snapshots) {
            records.push_back(snapshot->dictionaryRepresentation());
        }
    }
    Value manifest(Value::Dictionary{});
    manifest.set("snapshots", Value(std::move(records)));
    const std::string path = FileManager::join(_containerPath, std::string(kManifestFileName));
    std::optional<std::string> error = FileManager::createDirectory(_containerPath);
    if (!error) {
        PropertyList::WriteResult written = PropertyList::write(manifest, PropertyList::Format::Binary);
        error = written.error ? std::optional<std::string>(written.error->message)
                              : FileManager::writeAtomically(path, written.bytes);
    }
    if (error) {
        VGLogSnapshot().error("Unable to write the snapshot manifest %{public}@: %{public}@", path, *error);
    }
}

std::shared_ptr<VGApplicationSnapshot>
VGApplicationSnapshotManifest::createSnapshotWithGroupID(const std::string& groupID) const {
    return std::make_shared<VGApplicationSnapshot>(UUID().UUIDString(), groupID, Date::now());
}

std::vector<std::shared_ptr<VGApplicationSnapshot>>
VGApplicationSnapshotManifest::snapshotsForGroupIDMatchingPredicate(
    const std::string& groupID,
    const std::shared_ptr<const VGApplicationSnapshotPredicate>& predicate) const {
    std::lock_guard lock(_mutex);
    std::vector<std::shared_ptr<VGApplicationSnapshot>> result;
    const auto group = _groups.find(groupID);
    if (group == _groups.end()) {
        return result;
    }
    std::copy_if(
        group->second.begin(), group->second.end(), std::back_inserter(result),
        [&](const auto& snapshot) { return !predicate || predicate->evaluateWithSnapshot(*snapshot); });
    return result;
}

std::vector<std::shared_ptr<VGApplicationSnapshot>>
VGApplicationSnapshotManifest::snapshotsForGroupIDFetchRequest(
    const std::string& groupID,
    const std::shared_ptr<const VGApplicationSnapshotFetchRequest>& request) const {
    std::vector<std::shared_ptr<VGApplicationSnapshot>> result =
        snapshotsForGroupIDMatchingPredicate(groupID, request ? request->predicate() : nullptr);
    if (!request) {
        return result;
    }
    std::stable_sort(result.begin(), result.end(), [&](const auto& a, const auto& b) {
        for (const auto& descriptor : request->sortDescriptors()) {
            if (const int order = descriptor->compareSnapshots(*a, *b); order != 0) {
                return order < 0;
            }
        }
        return false;
    });
    return result;
}

bool VGApplicationSnapshotManifest::_ownsImageFile(const VGApplicationSnapshot& snapshot) const {
    return FileManager::deletingLastPathComponent(snapshot.imagePath()) == _containerPath;
}

std::size_t VGApplicationSnapshotManifest::deleteSnapshotsForGroupIDPredicateBuilder(
    const std::string& groupID, const std::function<void(VGApplicationSnapshotPredicate&)>& builder) {
    std::lock_guard lock(_mutex);
    const auto group = _groups.find(groupID);
    if (group == _groups.end()) {
        return 0;
    }
    VGApplicationSnapshotPredicate predicate;
    if (builder) {
        builder(predicate);
    }
    std::size_t deleted = 0;
    std::erase_if(group->second, [&](const auto& snapshot) {
        if (!predicate.evaluateWithSnapshot(*snapshot)) {
            return false;
        }
        if (_ownsImageFile(*snapshot)) {
            FileManager::removeItem(snapshot->imagePath());
        }
        ++deleted;
        return true;
    });
    if (deleted > 0) {
        _write();
    }
    return deleted;
}

bool VGApplicationSnapshotManifest::_store(const std::shared_ptr<VGApplicationSnapshot>& snapshot) {
    std::vector<std::shared_ptr<VGApplicationSnapshot>>& group = _groups[snapshot->groupID()];
    if (std::find(group.begin(), group.end(), snapshot) == group.end()) {
        group.push_back(snapshot);
    }
    _write();
    return true;
}

bool VGApplicationSnapshotManifest::saveSnapshotAtPathWithContext(
    const std::shared_ptr<VGApplicationSnapshot>& snapshot, const std::string& path,
    const std::shared_ptr<const VGSnapshotDataProviderContext>& context) {
    if (!snapshot || !FileManager::fileExists(path)) {
        VGLogSnapshot().error("Unable to save a snapshot of %{public}@: no image at %{public}@",
                              _bundleIdentifier, path);
        return false;
    }
    std::lock_guard lock(_mutex);
    snapshot->_setImage(path, context ? context->scale() : 1, context && context->isOpaque());
    return _store(snapshot);
}

bool VGApplicationSnapshotManifest::saveSnapshotWithDataProvider(
    const std::shared_ptr<VGApplicationSnapshot>& snapshot, VGSnapshotDataProvider& provider) {
    const std::shared_ptr<TKImage> image = provider.fetchImage();
    const std::optional<TKImage::Bytes> png = image ? image->pngData() : std::nullopt;
    if (!snapshot || !png) {
        VGLogSnapshot().error("Unable to save a snapshot of %{public}@: the provider gave no image",
                              _bundleIdentifier);
        return false;
    }
    const std::string path = FileManager::join(_containerPath, snapshot->identifier() + ".png");
    std::optional<std::string> error = FileManager::createDirectory(_containerPath);
    if (!error) {
        error = FileManager::writeAtomically(path, *png);
    }
    if (error) {
        VGLogSnapshot().error("Unable to write the snapshot %{public}@: %{public}@", path, *error);
        return false;
    }
    const std::shared_ptr<VGSnapshotDataProviderContext> context = provider.context();
    std::lock_guard lock(_mutex);
    snapshot->_setImage(path, context ? context->scale() : image->scale(), context && context->isOpaque());
    return _store(snapshot);
}

void VGApplicationSnapshotManifest::beginSnapshotAccessTransactionCompletion(
    const std::function<void()>& transaction, const std::function<void()>& completion) {
    std::lock_guard lock(_mutex);
    if (transaction) {
        transaction();
    }
    if (completion) {
        completion();
    }
}

void VGApplicationSnapshotManifest::deleteAllSystemSnapshots() {
    ++systemSnapshotDeletions()->count;
}

std::size_t VGApplicationSnapshotManifest::deleteAllSystemSnapshotsCount() {
    return systemSnapshotDeletions()->count;
}
