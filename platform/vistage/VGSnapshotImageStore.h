#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TKPixelBuffer;
class VGApplicationSnapshot;

// Where the snapshots' pictures live between being taken and being shown
// again, for every manifest of the shell: the pictures kept in memory, within
// a budget, and their PNG files, written on a thread of the store's own with
// the manifests' record lists.
//
// A snapshot saved from a picture keeps that picture: it is shown from memory,
// never read back from the file just written. The store keeps the pictures of
// the snapshots used last, up to its budget; past it, the picture used least
// recently is let go (once its file is written) and read from the file when
// next shown; the run of writes after that gives the process's free pages
// back to the system.
//
// Each write encodes the picture (a record list comes encoded) and writes it
// atomically on the store's thread, in the order asked, so a record list
// written after a picture's file never names a file not there yet: one thread, made with the store and
// waiting while there is nothing to write; destroying the store finishes the writes asked for before it ends.
// Safe from any thread.
class VGSnapshotImageStore final {
public:
    struct Options {
        // The bytes of pictures kept in memory (four bytes a pixel): on the
        // phone three full-screen pictures, the applications used last. The
        // picture used last is kept even when it alone is larger (one of
        // the tablet's screen).
        std::size_t budgetBytes = 12u * 1024 * 1024;
    };

    // One file, a picture's or a record list's, asked for and written on the
    // store's thread.
    class Write {
    public:
        enum class State { Pending, Written, Failed, Cancelled };
        // How the write stands now.
        State state();
        // Waits until the write has ended one way or another, and answers how.
        State wait();
        // The file is not wanted any more: a write not yet begun never
        // starts, and one under way removes what it wrote.
        void cancel();

    private:
        friend class VGSnapshotImageStore;
        Write(std::shared_ptr<const TKPixelBuffer> pixels, bool hasAlpha, std::string path);
        Write(std::vector<std::uint8_t> bytes, std::string path);

        const std::string _path;
        std::mutex _mutex;
        std::condition_variable _ended;
        // A picture to encode, or the file's bytes as they are.
        std::shared_ptr<const TKPixelBuffer> _pixels;
        const bool _hasAlpha = false;
        std::vector<std::uint8_t> _bytes;
        State _state = State::Pending;
        bool _cancelled = false;
    };

    VGSnapshotImageStore();
    explicit VGSnapshotImageStore(Options options);
    ~VGSnapshotImageStore();
    VGSnapshotImageStore(const VGSnapshotImageStore&) = delete;
    VGSnapshotImageStore& operator=(const VGSnapshotImageStore&) = delete;

    // Encodes `pixels` as PNG (with alpha when `hasAlpha`) into `path`, later,
    // on the store's thread.
    std::shared_ptr<Write> writeImage(std::shared_ptr<const TKPixelBuffer> pixels, bool hasAlpha,
                                      std::string path);
    // Writes `bytes` into `path` as they are, later, on the store's thread,
    // after the writes asked for before.
    std::shared_ptr<Write> writeFile(std::vector<std::uint8_t> bytes, std::string path);
    // Returns once no write into `path`, or into a file under the folder
    // `path`, is waiting or under way: what a reader then finds is what was
    // asked for last, and a folder removed then stays removed.
    void waitUntilWrittenAt(const std::string& path);
    // Returns once every write asked for so far has ended, and the memory
    // of the pictures let go past the budget meanwhile has been given back.
    void waitUntilWritten();

    // `snapshot` holds a picture of `bytes` in memory and was just used: it is
    // kept before the others, and those used least recently past the budget
    // are let go.
    void noteImageUsed(const std::shared_ptr<const VGApplicationSnapshot>& snapshot, std::size_t bytes);
    // `snapshot` no longer holds its picture.
    void noteImageDropped(const VGApplicationSnapshot* snapshot);
    // The bytes of the pictures held in memory now.
    std::size_t bytesKept() const;
    const Options& options() const { return _options; }

private:
    struct Kept {
        const VGApplicationSnapshot* key;
        std::weak_ptr<const VGApplicationSnapshot> snapshot;
        std::size_t bytes;
    };

    // Puts `snapshot` first and gathers those to let go past the budget.
    void _lock_keep(const std::shared_ptr<const VGApplicationSnapshot>& snapshot, std::size_t bytes,
                    std::vector<std::shared_ptr<const VGApplicationSnapshot>>& dropped);
    std::shared_ptr<Write> _ask(std::shared_ptr<Write> write);
    void _writerMain();
    static void _perform(Write& write);

    const Options _options;
    mutable std::mutex _keptMutex;
    std::list<Kept> _kept; // the one used last first
    std::size_t _bytesKept = 0;

    std::mutex _writesMutex;
    // Writes were asked for, memory is to be given back, or the store ends.
    std::condition_variable _workAsked;
    std::condition_variable _writesEnded;
    std::deque<std::shared_ptr<Write>> _writes;
    // The writer is performing a write or giving memory back.
    bool _writing = false;
    // The path of the write under way; empty between writes.
    std::string _pathBeingWritten;
    // Pictures were let go past the budget since the writer last gave memory back.
    bool _givesBackMemory = false;
    bool _ending = false;
    // Last: started once the rest is made.
    std::thread _writer;
};
