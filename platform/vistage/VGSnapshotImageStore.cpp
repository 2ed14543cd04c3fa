/*
 * Queues file writes for one writer thread and keeps a list, most recently used first, of the
 * snapshots that hold pictures. Callers append to _writes under _writesMutex and wake the writer,
 * which takes writes from the front and performs each with that mutex released. The list and its
 * byte total have their own mutex, _keptMutex: noteImageUsed reorders the list, purges what lies
 * past the budget and then asks the writer to give memory back. Each write guards its content,
 * cancel flag and state with a mutex of its own.
 */
#include "vistage/VGSnapshotImageStore.h"

#include "vistage/VGApplicationSnapshot.h"
#include "vistage/VGLogSnapshot.h"

#include "foundation/FileManager.h"
#include "graphics/PNGCodec.h"
#include "graphics/TKPixelBuffer.h"

#include <algorithm>
#include <malloc.h>
#include <utility>
#include <variant>
#include <vector>

VGSnapshotImageStore::Write::Write(std::shared_ptr<const TKPixelBuffer> pixels, bool hasAlpha,
                                   std::string path)
    : _path(std::move(path)), _pixels(std::move(pixels)), _hasAlpha(hasAlpha) {}

VGSnapshotImageStore::Write::Write(std::vector<std::uint8_t> bytes, std::string path)
    : _path(std::move(path)), _bytes(std::move(bytes)) {}

VGSnapshotImageStore::Write::State VGSnapshotImageStore::Write::state() {
    std::lock_guard lock(_mutex);
    return _state;
}

VGSnapshotImageStore::Write::State VGSnapshotImageStore::Write::wait() {
    std::unique_lock lock(_mutex);
    // The condition is tested before sleeping, so a write that has already ended returns at once.
    _ended.wait(lock, [this] { return _state != State::Pending; });
    return _state;
}

void VGSnapshotImageStore::Write::cancel() {
    std::lock_guard lock(_mutex);
    // _perform reads this flag twice: before taking the content, to skip the write, and after
    // writing, to remove the file.
    _cancelled = true;
    // A write not begun lets its picture go now.
    _pixels = nullptr;
    _bytes.clear();
}

VGSnapshotImageStore::VGSnapshotImageStore() : VGSnapshotImageStore(Options{}) {}

VGSnapshotImageStore::VGSnapshotImageStore(Options options)
    : _options(options), _writer([this] { _writerMain(); }) {}

VGSnapshotImageStore::~VGSnapshotImageStore() {
    {
        std::lock_guard lock(_writesMutex);
        // Set under the mutex so the writer cannot miss it between testing its condition and going
        // to sleep; join then lasts until the queue is empty.
        _ending = true;
    }
    _workAsked.notify_one();
    _writer.join();
}

std::shared_ptr<VGSnapshotImageStore::Write>
VGSnapshotImageStore::writeImage(std::shared_ptr<const TKPixelBuffer> pixels, bool hasAlpha,
                                 std::string path) {
    // The constructors are private to Write and its friend, so std::make_shared could not reach
    // them.
    return _ask(std::shared_ptr<Write>(new Write(std::move(pixels), hasAlpha, std::move(path))));
}

std::shared_ptr<VGSnapshotImageStore::Write> VGSnapshotImageStore::writeFile(std::vector<std::uint8_t> bytes,
                                                                             std::string path) {
    return _ask(std::shared_ptr<Write>(new Write(std::move(bytes), std::move(path))));
}

std::shared_ptr<VGSnapshotImageStore::Write> VGSnapshotImageStore::_ask(std::shared_ptr<Write> write) {
    {
        std::lock_guard lock(_writesMutex);
        _writes.push_back(write);
    }
    _workAsked.notify_one();
    return write;
}

void VGSnapshotImageStore::waitUntilWrittenAt(const std::string& path) {
    std::unique_lock lock(_writesMutex);
    const auto into = [&](const std::string& written) {
        // For "/a/b" this matches "/a/b" and "/a/b/c.png" but not "/a/bc.png", because the
        // character after the prefix must be a slash.
        return written == path ||
               (written.starts_with(path) && written.size() > path.size() && written[path.size()] == '/');
    };
    _writesEnded.wait(lock, [&] {
        return !into(_pathBeingWritten) &&
               std::ranges::none_of(_writes, [&](const std::shared_ptr<Write>& write) { return into(write->_path); });
    });
}

void VGSnapshotImageStore::waitUntilWritten() {
    std::unique_lock lock(_writesMutex);
    _writesEnded.wait(lock, [this] { return !_writing && _writes.empty() && !_givesBackMemory; });
}

void VGSnapshotImageStore::_writerMain() {
    std::unique_lock lock(_writesMutex);
    for (;;) {
        _workAsked.wait(lock, [this] { return _ending || _givesBackMemory || !_writes.empty(); });
        _writing = true;
        while (!_writes.empty()) {
            const std::shared_ptr<Write> write = std::move(_writes.front());
            _writes.pop_front();
            // The write has just left the queue, so this path is what still shows it to
            // waitUntilWrittenAt; it must be set before the mutex is released.
            _pathBeingWritten = write->_path;
            lock.unlock();
            _perform(*write);
            lock.lock();
            _pathBeingWritten.clear();
            _writesEnded.notify_all();
        }
        // The flag is cleared before unlocking, so a request that comes in during the trim sets it
        // again and gets another round.
        if (std::exchange(_givesBackMemory, false)) {
            // Pictures were let go past the budget: their pages, and what the
            // encodings took meanwhile (a screen's rows and their compressed
            // copy), go back to the system, off the main thread. Writes
            // asked for meanwhile come first.
            lock.unlock();
            ::malloc_trim(0);
            lock.lock();
        }
        // Tested again because the mutex was released for the trim. The thread ends only here,
        // with no write and no trim outstanding.
        if (_writes.empty() && !_givesBackMemory) {
            _writing = false;
            _writesEnded.notify_all();
            if (_ending) {
                return;
            }
        }
    }
}

void VGSnapshotImageStore::_perform(Write& write) {
    std::shared_ptr<const TKPixelBuffer> pixels;
    std::vector<std::uint8_t> bytes;
    bool cancelled = false;
    {
        // The content is moved out under the lock and encoded without it, so cancel and state do
        // not wait for the encoding or the disk.
        std::lock_guard lock(write._mutex);
        cancelled = write._cancelled;
        if (!cancelled) {
            pixels = std::move(write._pixels);
            bytes = std::move(write._bytes);
        }
    }
    Write::State state = Write::State::Cancelled;
    if (!cancelled) {
        std::optional<std::string> error;
        if (pixels) {
            auto encoded = PNGCodec::encode(*pixels, write._hasAlpha);
            // Lets go of this reference to the raw picture before the file is written.
            pixels = nullptr;
            if (auto* reason = std::get_if<std::string>(&encoded)) {
                error = std::move(*reason);
            } else {
                bytes = std::move(std::get<PNGCodec::Bytes>(encoded));
            }
        }
        if (!error) {
            error = FileManager::writeAtomically(write._path, bytes);
        }
        // A failure is logged and kept as this write's state; the writer goes on with the next
        // one.
        if (error) {
            VGLogSnapshot().error("Unable to write the snapshot %{public}@: %{public}@", write._path, *error);
        }
        state = error ? Write::State::Failed : Write::State::Written;
    }
    // Held from the second look at the flag until the state is set, so a cancel made during the
    // write is seen here and waiters learn the state after the removal.
    std::lock_guard lock(write._mutex);
    if (write._cancelled && state == Write::State::Written) {
        // Deleted while it was being written: nothing of it stays.
        FileManager::removeItem(write._path);
        state = Write::State::Cancelled;
    }
    write._pixels = nullptr;
    write._bytes.clear();
    write._state = state;
    write._ended.notify_all();
}

void VGSnapshotImageStore::noteImageUsed(const std::shared_ptr<const VGApplicationSnapshot>& snapshot,
                                         std::size_t bytes) {
    std::vector<std::shared_ptr<const VGApplicationSnapshot>> dropped;
    {
        std::lock_guard lock(_keptMutex);
        _lock_keep(snapshot, bytes, dropped);
    }
    // Purged after _keptMutex is released: purging reports back through noteImageDropped, which
    // locks that same non-recursive mutex.
    for (const auto& held : dropped) {
        held->purgeImage();
    }
    if (!dropped.empty()) {
        {
            std::lock_guard lock(_writesMutex);
            _givesBackMemory = true;
        }
        _workAsked.notify_one();
    }
}

void VGSnapshotImageStore::_lock_keep(const std::shared_ptr<const VGApplicationSnapshot>& snapshot,
                                      std::size_t bytes,
                                      std::vector<std::shared_ptr<const VGApplicationSnapshot>>& dropped) {
    const auto found = std::find_if(_kept.begin(), _kept.end(),
                                    [&](const Kept& kept) { return kept.key == snapshot.get(); });
    // An entry already there is taken out with its old byte count, so a snapshot used again is
    // counted once, at its new size.
    if (found != _kept.end()) {
        _bytesKept -= found->bytes;
        _kept.erase(found);
    }
    _kept.push_front({snapshot.get(), snapshot, bytes});
    _bytesKept += bytes;
    // Let go from the end, the one used least recently first, never the one
    // just used; each lets the store know through noteImageDropped.
    std::size_t bytesLeft = _bytesKept;
    // With a budget of 12 MB and pictures of 5, 5 and 4 MB, newest first, the 4 MB one goes and 10
    // MB are left. The std::next test stops before the front entry. _bytesKept itself is not
    // lowered here.
    for (auto kept = _kept.rbegin(); std::next(kept) != _kept.rend() && bytesLeft > _options.budgetBytes;
         ++kept) {
        bytesLeft -= kept->bytes;
        if (std::shared_ptr<const VGApplicationSnapshot> held = kept->snapshot.lock()) {
            dropped.push_back(std::move(held));
        }
    }
    // Entries whose snapshot is gone have nothing to purge, so they are removed and their bytes
    // subtracted here, wherever they stand in the list.
    std::erase_if(_kept, [&](const Kept& kept) {
        if (kept.key == snapshot.get() || !kept.snapshot.expired()) {
            return false;
        }
        _bytesKept -= kept.bytes;
        return true;
    });
}

void VGSnapshotImageStore::noteImageDropped(const VGApplicationSnapshot* snapshot) {
    std::lock_guard lock(_keptMutex);
    // The pointer serves only as a key and is not dereferenced; a snapshot not in the list changes
    // nothing.
    const auto found =
        std::find_if(_kept.begin(), _kept.end(), [&](const Kept& kept) { return kept.key == snapshot; });
    if (found != _kept.end()) {
        _bytesKept -= found->bytes;
        _kept.erase(found);
    }
}

std::size_t VGSnapshotImageStore::bytesKept() const {
    std::lock_guard lock(_keptMutex);
    return _bytesKept;
}
