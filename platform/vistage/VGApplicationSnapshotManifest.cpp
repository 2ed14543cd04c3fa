/*
 * Keeps an application's snapshot records in memory by group and mirrors them to a property list
 * beside the image files it has the store write. The constructor loads that list; saves and
 * deletes change the groups, then go through _listDidChange, which writes the whole list or leaves
 * that to the end of a transaction. An image must be handed to the store before the list that
 * names it. Fetches read the groups, though one with a generation context may first draw and save
 * a plain launch image. Queries, saves and deletes share one recursive mutex, which the helpers
 * they call expect to be held.
 */
#include "vistage/VGApplicationSnapshotManifest.h"

#include "vistage/VGLogSnapshot.h"

#include "vistage/VGInterfaceOrientation.h"

#include "foundation/Clock.h"
#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/PropertyList.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/UUID.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "welkin/WKApplicationInfo.h"
#include "welkin/WKSceneClientPicture.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

// Atomic because the static functions that use it belong to no manifest and take no manifest's
// lock.
struct SystemSnapshotDeletions {
    std::atomic<std::size_t> count = 0;
};

std::shared_ptr<SystemSnapshotDeletions> systemSnapshotDeletions() {
    return SharedInstance<SystemSnapshotDeletions>::get(
        [] { return std::make_shared<SystemSnapshotDeletions>(); });
}

// A bundle identifier names a folder only when it cannot reach outside the snapshots folder.
bool isSafeFolderName(const std::string& name) {
    // Only the exact names "." and ".." are refused, so "a..b" passes while "a/b" does not. A zero
    // character is refused because C path calls would end the name there. Variant identifiers go
    // through the same test.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Serves both as a record's content type and as a bit position in a predicate's content type mask,
// where it stands for 1 << 1 = 2.
constexpr std::int64_t kGeneratedContentType = 1;

// A picture the library made itself, for its own save.
class GeneratedImageProvider final : public VGSnapshotDataProvider {
public:
    GeneratedImageProvider(std::shared_ptr<TKImage> image,
                           std::shared_ptr<VGSnapshotDataProviderContext> context)
        : _image(std::move(image)), _context(std::move(context)) {}
    std::shared_ptr<VGSnapshotDataProviderContext> context() const override { return _context; }
    // Hands out the same image on each call; nothing is drawn or copied here.
    std::shared_ptr<TKImage> fetchImage() override { return _image; }

private:
    const std::shared_ptr<TKImage> _image;
    const std::shared_ptr<VGSnapshotDataProviderContext> _context;
};

} // namespace

std::shared_ptr<VGApplicationSnapshotManifest>
VGApplicationSnapshotManifest::withApplicationInfo(const std::shared_ptr<const WKApplicationInfo>& info,
                                                   std::shared_ptr<VGSnapshotImageStore> store) {
    return info ? withBundleIdentifier(info->bundleIdentifier(), std::move(store)) : nullptr;
}

std::shared_ptr<VGApplicationSnapshotManifest>
VGApplicationSnapshotManifest::withBundleIdentifier(const std::string& bundleIdentifier,
                                                    std::shared_ptr<VGSnapshotImageStore> store) {
    // Checked before the path is built, since the identifier becomes its last component as it
    // stands.
    if (!isSafeFolderName(bundleIdentifier)) {
        VGLogSnapshot().error("No snapshot manifest for the bundle identifier '%{public}@'",
                              bundleIdentifier);
        return nullptr;
    }
    const std::string container =
        FileManager::join(FileManager::join(FileManager::cachesDirectory(), "Snapshots"), bundleIdentifier);
    // Manifests given the same store share its queue of writes, which is what lets _load wait for
    // a list another of them asked for.
    return std::make_shared<VGApplicationSnapshotManifest>(
        bundleIdentifier, container, store ? std::move(store) : std::make_shared<VGSnapshotImageStore>());
}

VGApplicationSnapshotManifest::VGApplicationSnapshotManifest(std::string bundleIdentifier,
                                                             std::string containerPath,
                                                             std::shared_ptr<VGSnapshotImageStore> store)
    : _bundleIdentifier(std::move(bundleIdentifier)), _containerPath(std::move(containerPath)),
      _imageStore(std::move(store)) {
    // Has to come before _load, which uses the store at once.
    KS_PARAMETER_ASSERT(_imageStore != nullptr);
    _load();
}

VGApplicationSnapshotManifest::~VGApplicationSnapshotManifest() {
    _imageStore->waitUntilWrittenAt(FileManager::join(_containerPath, std::string(kManifestFileName)));
}

void VGApplicationSnapshotManifest::waitUntilWritten() const {
    _imageStore->waitUntilWrittenAt(_containerPath);
}

// Called from the constructor, before anyone else can reach the manifest, so it takes no lock.
// Records are appended in file order, which is the order _write put them in, so each group stays
// oldest first across a reload.
void VGApplicationSnapshotManifest::_load() {
    const std::string path = FileManager::join(_containerPath, std::string(kManifestFileName));
    // A list of this application asked for by another manifest of the store is read as it was asked.
    _imageStore->waitUntilWrittenAt(path);
    // No file is the ordinary state of an application without saved snapshots: the groups stay
    // empty and nothing is logged.
    if (!FileManager::fileExists(path)) {
        return;
    }
    PropertyList::ReadResult result = PropertyList::readFile(path, StoredFileKind::PreferenceDomain);
    // The value is looked at only after a successful read; a list that parses but has no
    // "snapshots" array counts as unreadable too.
    if (!result || !result.value["snapshots"].isArray()) {
        VGLogSnapshot().error("The snapshot manifest %{public}@ is unreadable; keeping it aside", path);
        // Moved away so that the next _write does not replace it.
        FileManager::moveAside(path);
        return;
    }
    for (const Value& entry : result.value["snapshots"].arrayValue()) {
        // One malformed record does not cost the others. It is gone from the file after the next
        // _write, though, as that writes only what is in the groups.
        if (std::shared_ptr<VGApplicationSnapshot> snapshot = VGApplicationSnapshot::withDictionary(entry)) {
            snapshot->_setImageStore(_imageStore);
            // The pointer is emptied inside push_back, after groupID() has been read for the key,
            // so the move is in order here.
            _groups[snapshot->groupID()].push_back(std::move(snapshot));
        } else {
            VGLogSnapshot().error("Skipping a malformed record of %{public}@: %@", path, entry);
        }
    }
}

// Flattens the groups into one array. The group is not written beside the records, so each
// record's dictionary has to carry its own group ID for _load to sort it back. A group emptied by
// deletes leaves nothing in the file.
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
    PropertyList::WriteResult written = PropertyList::write(manifest, PropertyList::Format::Binary);
    // Nothing reaches the store on this path, so the file keeps its former content while the
    // groups in memory keep the change until a later write.
    if (written.error) {
        VGLogSnapshot().error("Unable to write the snapshot manifest %{public}@: %{public}@", path,
                              written.error->message);
        return;
    }
    // Written on the store's thread after the image files asked for before
    // it, so the list never names a file not written yet.
    _imageStore->writeFile(std::move(written.bytes), path);
}

// Called with the lock held, after the groups have changed. Inside a transaction it only sets a
// flag, so ten saves there cost one write instead of ten.
void VGApplicationSnapshotManifest::_listDidChange() {
    if (_transactionDepth > 0) {
        _listChangedInTransaction = true;
    } else {
        _write();
    }
}

std::shared_ptr<VGApplicationSnapshot>
VGApplicationSnapshotManifest::createSnapshotWithGroupID(const std::string& groupID) const {
    // The record is not in any group yet, so queries do not see it and deleteSnapshots passes over
    // it until a save. Its fresh UUID later names the image file.
    auto snapshot = std::make_shared<VGApplicationSnapshot>(UUID().UUIDString(), groupID, Date::now());
    snapshot->_setImageStore(_imageStore);
    return snapshot;
}

std::vector<std::shared_ptr<VGApplicationSnapshot>>
VGApplicationSnapshotManifest::snapshotsForGroupIDMatchingPredicate(
    const std::string& groupID,
    const std::shared_ptr<const VGApplicationSnapshotPredicate>& predicate) const {
    std::lock_guard lock(_mutex);
    std::vector<std::shared_ptr<VGApplicationSnapshot>> result;
    // Uses find, not the index operator, so that asking for an unknown group does not create it.
    const auto group = _groups.find(groupID);
    if (group == _groups.end()) {
        return result;
    }
    // Copies pointers, not records: callers get the manifest's own objects, and a change they make
    // to one shows in later queries and in the next written list.
    std::copy_if(
        group->second.begin(), group->second.end(), std::back_inserter(result),
        [&](const auto& snapshot) { return !predicate || predicate->evaluateWithSnapshot(*snapshot); });
    return result;
}

// Looks for a stored image that _generateLaunchImage could have made for this launch. The two
// belong together: a property that tells launches apart has to be both set there and compared
// here, or a launch is given another's image or a new one is generated on each fetch.
bool VGApplicationSnapshotManifest::_hasGeneratedLaunchImageFor(const std::string& groupID,
                                                                const VGLaunchStateRequest& launch) const {
    const auto group = _groups.find(groupID);
    if (group == _groups.end()) {
        return false;
    }
    // One orientation in common is enough, so an image marked for several orientations fits a
    // launch in any of them.
    const std::uint64_t orientations =
        VGInterfaceOrientationMaskForInterfaceOrientationPair(launch.interfaceOrientation());
    return std::any_of(group->second.begin(), group->second.end(), [&](const auto& snapshot) {
        // The launch's status bar state is turned into a mask of one bit for the comparison: state
        // 2 becomes 1 << 2 = 4.
        return snapshot->contentType() == kGeneratedContentType && snapshot->isValid() &&
               snapshot->referenceSize() == launch.referenceSize() &&
               snapshot->contentFrame().size == launch.naturalSize() &&
               (snapshot->interfaceOrientationMask() & orientations) != 0 &&
               snapshot->scheme() == launch.urlSchemeName() &&
               snapshot->launchInterfaceIdentifier() == launch.launchInterfaceIdentifier() &&
               VGStatusBarStateMaskMatchesSettings(std::uint64_t{1} << launch.statusBarState(),
                                                   snapshot->statusBarSettings());
    });
}

// Draws, then saves through the same path as any provider's image. On failure it logs and returns,
// and the calling fetch goes on with the records already there. The caller has checked that the
// launch request is not null.
void VGApplicationSnapshotManifest::_generateLaunchImage(
    const std::string& groupID, const VGApplicationSnapshotGenerationContext& context) {
    const VGLaunchStateRequest& launch = *context.launchRequest();
    const Date start = Clock::current().now();
    // The launch interface of an application of this device is its plain
    // ground, in the colour its scene is drawn on, so the launch grows into
    // what the application then shows.
    std::shared_ptr<TKGraphicsContext> drawing =
        TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(launch.naturalSize(), 1,
                                                                      TKBitmapColorModel::RGB, true);
    if (!drawing) {
        VGLogSnapshot().error("Unable to generate a launch image of %{public}@ for %{public}@",
                              _bundleIdentifier, launch.referenceSize().description());
        return;
    }
    drawing->setFillColor(*WKSceneClientPicture::colorForBundleIdentifier(_bundleIdentifier));
    drawing->fillRect(Rect{{0, 0}, launch.naturalSize()});
    std::shared_ptr<TKImage> image = drawing->makeImage();
    // Measured after the drawing, which is not interrupted. With a timeout of 0.5, a picture that
    // took exactly 0.5 seconds is kept and one that took 0.6 is dropped. No record exists yet, so
    // there is nothing to undo.
    if (Clock::current().now().timeIntervalSinceDate(start) > context.timeout()) {
        VGLogSnapshot().error("Generating a launch image of %{public}@ took longer than %f s; dropped",
                              _bundleIdentifier, context.timeout());
        return;
    }
    std::shared_ptr<VGApplicationSnapshot> snapshot = createSnapshotWithGroupID(groupID);
    snapshot->setContentType(kGeneratedContentType);
    snapshot->setFullScreen(true);
    snapshot->setName(launch.launchInterfaceIdentifier());
    snapshot->setLaunchInterfaceIdentifier(launch.launchInterfaceIdentifier());
    snapshot->setScheme(launch.urlSchemeName());
    snapshot->setReferenceSize(launch.referenceSize());
    // Set only when the sizes differ: a reference size of 400 x 800 with a natural size of 400 x
    // 600 gives a frame at the origin, 400 x 600.
    if (launch.naturalSize() != launch.referenceSize()) {
        snapshot->setContentFrame(Rect{{0, 0}, launch.naturalSize()});
    }
    snapshot->setInterfaceOrientation(launch.interfaceOrientation() == 0 ? 1 : launch.interfaceOrientation());
    auto statusBar = std::make_shared<VGMutableStatusBarSettings>();
    // State 0 is recorded as a hidden bar; other states are all recorded as a shown one.
    statusBar->setHidden(launch.statusBarState() == 0);
    snapshot->setStatusBarSettings(std::move(statusBar));
    auto providerContext = std::make_shared<VGSnapshotDataProviderContext>();
    providerContext->setOpaque(true);
    // May live on the stack because the save fetches the image and context before it returns and
    // does not keep the provider.
    GeneratedImageProvider provider(std::move(image), std::move(providerContext));
    saveSnapshotWithDataProvider(snapshot, provider);
}

std::vector<std::shared_ptr<VGApplicationSnapshot>>
VGApplicationSnapshotManifest::snapshotsForGroupIDFetchRequest(
    const std::string& groupID, const std::shared_ptr<const VGApplicationSnapshotFetchRequest>& request) {
    // Held across the check, the generation and the query, so no other thread can add the same
    // launch image in between. The calls below lock again, which the recursive mutex allows.
    std::lock_guard lock(_mutex);
    if (request && request->generationContext() && request->generationContext()->launchRequest()) {
        const std::shared_ptr<const VGApplicationSnapshotPredicate>& predicate = request->predicate();
        // Tests bit 2 of the mask: a mask of 3 admits generated images, a mask of 1 does not. The
        // predicate's other conditions are not consulted, so a new image may be stored and still
        // be filtered out below.
        const bool admitsGenerated =
            !predicate || (predicate->contentTypeMask() & (std::uint64_t{1} << kGeneratedContentType)) != 0;
        if (admitsGenerated &&
            !_hasGeneratedLaunchImageFor(groupID, *request->generationContext()->launchRequest())) {
            _generateLaunchImage(groupID, *request->generationContext());
        }
    }
    // Queried after the generation, so a new launch image, appended last to its group, can be part
    // of the result.
    std::vector<std::shared_ptr<VGApplicationSnapshot>> result =
        snapshotsForGroupIDMatchingPredicate(groupID, request ? request->predicate() : nullptr);
    // Has to return here, as the sort below dereferences the request.
    if (!request) {
        return result;
    }
    // The first descriptor with a nonzero answer decides: if the first gives 0 and the second -1,
    // a goes before b. Descriptors must answer with opposite signs when a and b are swapped, or
    // the ordering std::stable_sort needs is broken.
    std::stable_sort(result.begin(), result.end(), [&](const auto& a, const auto& b) {
        for (const auto& descriptor : request->sortDescriptors()) {
            if (const int order = descriptor->compareSnapshots(*a, *b); order != 0) {
                return order < 0;
            }
        }
        // A full tie puts neither first, and the stable sort then keeps the stored order.
        return false;
    });
    return result;
}

bool VGApplicationSnapshotManifest::_ownsImageFile(const VGApplicationSnapshot& snapshot) const {
    // Compares the parent folder as text. A file directly in the container counts as owned; one in
    // the application's bundle, or in a subfolder of the container, does not.
    return FileManager::deletingLastPathComponent(snapshot.imagePath()) == _containerPath;
}

// Takes the variants first, each judged by its own path, so an owned variant file goes even when
// the main image lies in the bundle and stays.
void VGApplicationSnapshotManifest::_removeOwnedImageFiles(const VGApplicationSnapshot& snapshot) const {
    for (const auto& variant : snapshot._allVariants()) {
        _removeOwnedImageFiles(*variant);
    }
    // Done for owned and referenced images alike; only the removal of the file depends on
    // ownership.
    snapshot._discardImage();
    if (_ownsImageFile(snapshot)) {
        FileManager::removeItem(snapshot.imagePath());
    }
}

std::size_t VGApplicationSnapshotManifest::deleteSnapshotsForGroupIDPredicateBuilder(
    const std::string& groupID, const std::function<void(VGApplicationSnapshotPredicate&)>& builder) {
    std::lock_guard lock(_mutex);
    const auto group = _groups.find(groupID);
    if (group == _groups.end()) {
        return 0;
    }
    const std::size_t deleted = _lock_deleteFromGroup(group->second, builder);
    // A predicate that matched nothing causes no write. The group itself stays in the map, even
    // when emptied.
    if (deleted > 0) {
        _listDidChange();
    }
    return deleted;
}

std::size_t VGApplicationSnapshotManifest::deleteSnapshotsUsingPredicateBuilder(
    const std::function<void(VGApplicationSnapshotPredicate&)>& builder) {
    std::lock_guard lock(_mutex);
    std::size_t deleted = 0;
    // The builder runs once for each group, on a new predicate, so it must give the same
    // conditions every time. Only the vectors shrink, not the map, so the loop's iterator stays
    // valid.
    for (auto& [groupID, group] : _groups) {
        deleted += _lock_deleteFromGroup(group, builder);
    }
    if (deleted > 0) {
        _listDidChange();
    }
    return deleted;
}

std::size_t VGApplicationSnapshotManifest::_lock_deleteFromGroup(
    std::vector<std::shared_ptr<VGApplicationSnapshot>>& group,
    const std::function<void(VGApplicationSnapshotPredicate&)>& builder) {
    VGApplicationSnapshotPredicate predicate;
    if (builder) {
        builder(predicate);
    }
    std::size_t deleted = 0;
    // Removing files and counting inside the condition works because std::erase_if applies it
    // exactly once to each element.
    std::erase_if(group, [&](const auto& snapshot) {
        if (!predicate.evaluateWithSnapshot(*snapshot)) {
            return false;
        }
        _removeOwnedImageFiles(*snapshot);
        ++deleted;
        return true;
    });
    return deleted;
}

std::size_t VGApplicationSnapshotManifest::deleteSnapshots(
    const std::vector<std::shared_ptr<VGApplicationSnapshot>>& snapshots) {
    std::lock_guard lock(_mutex);
    std::size_t deleted = 0;
    for (const auto& snapshot : snapshots) {
        // A null entry is treated like a record of an unknown group and skipped.
        const auto group = snapshot ? _groups.find(snapshot->groupID()) : _groups.end();
        // Matches by pointer, so another object with the same identifier does not count. A record
        // listed twice is deleted once: the second erase finds nothing, and the result is 1.
        if (group == _groups.end() || std::erase(group->second, snapshot) == 0) {
            continue;
        }
        // The record is still alive after the erase, as the caller's vector holds it.
        _removeOwnedImageFiles(*snapshot);
        ++deleted;
    }
    if (deleted > 0) {
        _listDidChange();
    }
    return deleted;
}

// Adds the record unless it is already there, creating its group if needed. Saving a stored record
// again keeps its place in the order but still reports a change, since its image or properties may
// be new.
bool VGApplicationSnapshotManifest::_store(const std::shared_ptr<VGApplicationSnapshot>& snapshot) {
    std::vector<std::shared_ptr<VGApplicationSnapshot>>& group = _groups[snapshot->groupID()];
    if (std::find(group.begin(), group.end(), snapshot) == group.end()) {
        group.push_back(snapshot);
    }
    _listDidChange();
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
    // The file is neither copied nor read here; without a context the image counts as scale 1 and
    // not opaque.
    snapshot->_setImage(path, context ? context->scale() : 1, context && context->isOpaque());
    return _store(snapshot);
}

// Shared by snapshots and variants. It changes the record but not the list, which the caller must
// report afterwards so that the list's write is queued behind the image's.
bool VGApplicationSnapshotManifest::_keepProviderImage(const std::shared_ptr<VGApplicationSnapshot>& record,
                                                       const std::string& fileName,
                                                       VGSnapshotDataProvider& provider) {
    const std::shared_ptr<TKImage> image = provider.fetchImage();
    // Returns before the record is touched, so a record saved earlier keeps its former image.
    if (!image) {
        VGLogSnapshot().error("Unable to save a snapshot of %{public}@: the provider gave no image",
                              _bundleIdentifier);
        return false;
    }
    const std::shared_ptr<VGSnapshotDataProviderContext> context = provider.context();
    // The context's scale wins over the image's own.
    const double scale = context ? context->scale() : image->scale();
    // The image in memory is the picture its file holds, pixel for pixel:
    // upright, at the record's scale, with alpha only where the file has it.
    const std::shared_ptr<const TKPixelBuffer> pixels = image->uprightPixelBuffer();
    const bool hasAlpha = image->alphaInfo() != TKImageAlphaInfo::None;
    const std::string path = FileManager::join(_containerPath, fileName);
    std::shared_ptr<VGSnapshotImageStore::Write> write = _imageStore->writeImage(pixels, hasAlpha, path);
    // A provider's image that already is that picture (a scene's snapshot) is kept as it is.
    const bool isThePicture = image->imageOrientation() == TKImageOrientation::Up &&
                              image->scale() == scale && image->capInsets() == EdgeInsets{} &&
                              image->renderingMode() == TKImageRenderingMode::Automatic;
    // An image at scale 2 saved under a context of scale 1 is not the picture as stored, so the
    // same pixels are wrapped again at scale 1. That way memory and a later read of the file agree
    // on size.
    record->_setImageKeptInMemory(
        path, scale, context && context->isOpaque(),
        isThePicture ? image
                     : TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
                           pixels, scale, TKImageOrientation::Up,
                           hasAlpha ? TKImageAlphaInfo::PremultipliedFirst : TKImageAlphaInfo::None),
        std::move(write));
    // Means that the write has been asked for, not that the file is on disk yet; waitUntilWritten
    // is the call to make before relying on it.
    return true;
}

bool VGApplicationSnapshotManifest::saveSnapshotWithDataProvider(
    const std::shared_ptr<VGApplicationSnapshot>& snapshot, VGSnapshotDataProvider& provider) {
    std::lock_guard lock(_mutex);
    if (!snapshot) {
        VGLogSnapshot().error("Unable to save a snapshot of %{public}@: no record", _bundleIdentifier);
        return false;
    }
    // The order matters: the image is queued first, and a record whose provider gave none is not
    // stored. Saving the same record again writes to the same file name.
    return _keepProviderImage(snapshot, snapshot->identifier() + ".png", provider) && _store(snapshot);
}

bool VGApplicationSnapshotManifest::saveSnapshotVariantWithIdentifierDataProvider(
    const std::shared_ptr<VGApplicationSnapshot>& snapshot, const std::string& variantID,
    VGSnapshotDataProvider& provider) {
    std::lock_guard lock(_mutex);
    const auto group = snapshot ? _groups.find(snapshot->groupID()) : _groups.end();
    // The parent must already be saved, matched by pointer. The test for a missing group has to
    // stand before the search, which dereferences it.
    if (!isSafeFolderName(variantID) || group == _groups.end() ||
        std::find(group->second.begin(), group->second.end(), snapshot) == group->second.end()) {
        VGLogSnapshot().error("Unable to save the variant '%{public}@' of a snapshot of %{public}@",
                              variantID, _bundleIdentifier);
        return false;
    }
    std::shared_ptr<VGApplicationSnapshot> variant = snapshot->_makeVariant(variantID);
    if (!variant || !_keepProviderImage(variant, variant->identifier() + ".png", provider)) {
        return false;
    }
    // Attached only once its image is kept, so a failed save leaves an earlier variant of this
    // identifier in place. The variant joins its parent, not a group, so queries do not return it
    // on its own.
    snapshot->_setVariant(variantID, std::move(variant));
    _listDidChange();
    return true;
}

void VGApplicationSnapshotManifest::beginSnapshotAccessTransactionCompletion(
    const std::function<void()>& transaction, const std::function<void()>& completion) {
    std::lock_guard lock(_mutex);
    // Counts nesting: an inner transaction goes from 2 back to 1 and leaves the flag alone, and
    // the outer one reaches 0, clears it and writes once.
    ++_transactionDepth;
    if (transaction) {
        transaction();
    }
    // What the transaction changed is stored in one write, before its completion.
    if (--_transactionDepth == 0 && std::exchange(_listChangedInTransaction, false)) {
        _write();
    }
    // Runs with the lock still held. After an outermost transaction the depth is 0 again, so each
    // change made in here is written at once; an inner transaction's completion runs before the
    // outer write.
    if (completion) {
        completion();
    }
}

void VGApplicationSnapshotManifest::deleteAllSystemSnapshots() {
    // Only counts the request; no record or file is touched here.
    ++systemSnapshotDeletions()->count;
}

std::size_t VGApplicationSnapshotManifest::deleteAllSystemSnapshotsCount() {
    return systemSnapshotDeletions()->count;
}
