#pragma once

#include "vistage/VGApplicationSnapshot.h"
#include "vistage/VGApplicationSnapshotFetchRequest.h"
#include "vistage/VGApplicationSnapshotPredicate.h"
#include "vistage/VGSnapshotDataProvider.h"
#include "vistage/VGSnapshotImageStore.h"

#include "foundation/Object.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class WKApplicationInfo;

// The stored images of one application, grouped by scene identifier, kept on
// disk in the application's container under the caches folder
// ("<caches>/Snapshots/<bundle identifier>"): a "manifest.plist" of the
// records and the images written from data providers. Images saved from a
// path (launch images of the bundle) are referred to where they are.
//
// A record becomes part of the manifest when it is saved; every save and
// delete rewrites the record list atomically, on the store's thread after
// the image files asked for before it. An image saved from a provider stays
// in memory (within the store's budget) and its file is written on the
// store's thread. A list that cannot be read is logged and kept aside, and
// the manifest starts empty. Main thread only;
// the lock lets an access transaction nest the manifest's own calls.
class VGApplicationSnapshotManifest final : public Object {
public:
    static constexpr std::string_view kManifestFileName = "manifest.plist";

    // The manifest of the application, its images kept by `store` (one of
    // its own when none is given); nullptr when there is no information or
    // its bundle identifier cannot name a folder (empty, a separator, "..").
    static std::shared_ptr<VGApplicationSnapshotManifest>
    withApplicationInfo(const std::shared_ptr<const WKApplicationInfo>& info,
                        std::shared_ptr<VGSnapshotImageStore> store = nullptr);
    static std::shared_ptr<VGApplicationSnapshotManifest>
    withBundleIdentifier(const std::string& bundleIdentifier, std::shared_ptr<VGSnapshotImageStore> store = nullptr);

    // Use the factories.
    VGApplicationSnapshotManifest(std::string bundleIdentifier, std::string containerPath,
                                  std::shared_ptr<VGSnapshotImageStore> store);
    // Returns once the store has written the list last asked for: a manifest
    // leaves no write of its own behind it.
    ~VGApplicationSnapshotManifest() override;

    const std::string& bundleIdentifier() const { return _bundleIdentifier; }
    const std::string& containerPath() const { return _containerPath; }
    const std::shared_ptr<VGSnapshotImageStore>& imageStore() const { return _imageStore; }
    // Returns once the store has written every file of the container asked
    // for so far (the list and the pictures): a caller may then remove it.
    void waitUntilWritten() const;

    // A new record in `groupID`, stored once saved.
    std::shared_ptr<VGApplicationSnapshot> createSnapshotWithGroupID(const std::string& groupID) const;

    // The group's records that the predicate (nullptr: any) admits, oldest first.
    std::vector<std::shared_ptr<VGApplicationSnapshot>> snapshotsForGroupIDMatchingPredicate(
        const std::string& groupID,
        const std::shared_ptr<const VGApplicationSnapshotPredicate>& predicate) const;
    // The same, sorted by the request's descriptors; ties keep the oldest
    // first. A request with a generation context first generates and stores
    // a launch image (content type 1) when the group has no valid generated
    // one for that launch and the predicate admits generated images.
    std::vector<std::shared_ptr<VGApplicationSnapshot>>
    snapshotsForGroupIDFetchRequest(const std::string& groupID,
                                    const std::shared_ptr<const VGApplicationSnapshotFetchRequest>& request);

    // Deletes the group's records that a predicate made by `builder` admits,
    // with the image files the manifest wrote. How many were deleted.
    std::size_t deleteSnapshotsForGroupIDPredicateBuilder(
        const std::string& groupID, const std::function<void(VGApplicationSnapshotPredicate&)>& builder);

    // The same in every group.
    std::size_t deleteSnapshotsUsingPredicateBuilder(const std::function<void(VGApplicationSnapshotPredicate&)>& builder);

    // Deletes these records, with the image files the manifest wrote; records
    // not in the manifest are passed over. How many were deleted.
    std::size_t deleteSnapshots(const std::vector<std::shared_ptr<VGApplicationSnapshot>>& snapshots);

    // Stores `snapshot` with the image file at `path`; false, logged, when
    // there is no file there.
    bool saveSnapshotAtPathWithContext(const std::shared_ptr<VGApplicationSnapshot>& snapshot,
                                       const std::string& path,
                                       const std::shared_ptr<const VGSnapshotDataProviderContext>& context);
    // Stores `snapshot` with the provider's image written as PNG into the
    // container; false, logged, when the provider gives no image or it cannot be written.
    bool saveSnapshotWithDataProvider(const std::shared_ptr<VGApplicationSnapshot>& snapshot,
                                      VGSnapshotDataProvider& provider);

    // Stores the provider's image as the variant `variantID` of a saved
    // snapshot (replacing one of that identifier); false, logged, for an
    // identifier that cannot name a file, a snapshot not in the manifest or
    // no image.
    bool saveSnapshotVariantWithIdentifierDataProvider(const std::shared_ptr<VGApplicationSnapshot>& snapshot,
                                                       const std::string& variantID,
                                                       VGSnapshotDataProvider& provider);

    // Runs `transaction`, then `completion`, with no other user of the manifest
    // between them. The record list is written once for all the transaction
    // changed (a transaction within one: once the outer one ends), before
    // `completion` runs.
    void beginSnapshotAccessTransactionCompletion(const std::function<void()>& transaction,
                                                  const std::function<void()>& completion);

    // Start-up's request to drop the snapshots of every system application;
    // counted, per process (the registry resets the count).
    static void deleteAllSystemSnapshots();
    static std::size_t deleteAllSystemSnapshotsCount();

private:
    void _load();
    void _write() const;
    // The record list changed: written now, or once the access transaction under way ends.
    void _listDidChange();
    bool _store(const std::shared_ptr<VGApplicationSnapshot>& snapshot);
    // Deletes the group's records that a predicate made by `builder` admits;
    // the lock must be held, and the caller writes.
    std::size_t _lock_deleteFromGroup(std::vector<std::shared_ptr<VGApplicationSnapshot>>& group,
                                      const std::function<void(VGApplicationSnapshotPredicate&)>& builder);
    bool _ownsImageFile(const VGApplicationSnapshot& snapshot) const;
    void _removeOwnedImageFiles(const VGApplicationSnapshot& snapshot) const;
    // Sets the provider's image on `record`, in memory, and has the store
    // write it as `fileName` in the container; false, logged, when there is none.
    bool _keepProviderImage(const std::shared_ptr<VGApplicationSnapshot>& record, const std::string& fileName,
                            VGSnapshotDataProvider& provider);
    bool _hasGeneratedLaunchImageFor(const std::string& groupID, const VGLaunchStateRequest& launch) const;
    void _generateLaunchImage(const std::string& groupID,
                              const VGApplicationSnapshotGenerationContext& context);

    const std::string _bundleIdentifier;
    const std::string _containerPath;
    const std::shared_ptr<VGSnapshotImageStore> _imageStore;
    mutable std::recursive_mutex _mutex;
    int _transactionDepth = 0;
    bool _listChangedInTransaction = false;
    std::map<std::string, std::vector<std::shared_ptr<VGApplicationSnapshot>>> _groups;
};
