/*
 * Maps a kind of stored file to its size limit and to a phrase for messages, through two switches
 * that must both gain a case when a kind is added. Neither has a default, so a compiler that warns
 * of unhandled enumerators can point to the one left out.
 */
#include "foundation/StoredFileKind.h"

namespace {

constexpr std::size_t kKiB = 1024;
constexpr std::size_t kMiB = 1024 * kKiB;

} // namespace

std::size_t StoredFileMaximumSize(StoredFileKind kind) {
    switch (kind) {
    case StoredFileKind::InfoPropertyList:
        return 1 * kMiB;
    case StoredFileKind::IconState:
        return 4 * kMiB;
    case StoredFileKind::LockOutState:
    case StoredFileKind::KeyStore:
        // 65,536 bytes, the smallest limit here, shared by both kinds.
        return 64 * kKiB;
    case StoredFileKind::PreferenceDomain:
        return 4 * kMiB;
    case StoredFileKind::Wallpaper:
        return 32 * kMiB;
    case StoredFileKind::IconImage:
        return 4 * kMiB;
    case StoredFileKind::Picture:
        return 32 * kMiB;
    case StoredFileKind::Resource:
        return 64 * kMiB;
    case StoredFileKind::Other:
        return 256 * kMiB;
    }
    // Reached only by a value that is none of the enumerators; it gets a limit of zero, not an
    // unbounded one.
    return 0;
}

std::string_view StoredFileKindDescription(StoredFileKind kind) {
    switch (kind) {
    case StoredFileKind::InfoPropertyList:
        return "a bundle's property list";
    case StoredFileKind::IconState:
        return "an icon state";
    case StoredFileKind::LockOutState:
        return "the lock-out state";
    case StoredFileKind::KeyStore:
        return "the key store";
    case StoredFileKind::PreferenceDomain:
        return "a preference domain";
    case StoredFileKind::Wallpaper:
        return "a wallpaper";
    case StoredFileKind::IconImage:
        return "an icon image";
    case StoredFileKind::Picture:
        return "a picture";
    case StoredFileKind::Resource:
        return "a resource";
    case StoredFileKind::Other:
        return "a file";
    }
    // A value outside the enumerators reads like Other.
    return "a file";
}
