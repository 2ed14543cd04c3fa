#pragma once

#include <cstddef>
#include <string_view>

// What a file read whole from the home, a bundle, a device profile or the
// program's resources is, which bounds how large it may be. The limits are
// generous for what the system writes itself, and every one is here: a file
// put in place of a stored one, however large, costs no more than its limit.
enum class StoredFileKind {
    // A bundle's Info.plist and the other property lists of a bundle or a
    // device profile (device.plist, entitlements, string tables, placeholders).
    InfoPropertyList,
    // A layout of icons (IconState.plist and its kin).
    IconState,
    // The count of wrong passcodes and the block it calls for.
    LockOutState,
    // The kept passcode's digest.
    KeyStore,
    // A preference domain, a settings archive, or another small record the
    // system keeps for itself or for an application.
    PreferenceDomain,
    // A wallpaper's configuration or picture.
    Wallpaper,
    // An icon's picture.
    IconImage,
    // Another picture: a snapshot, a launch image, a notification's attachment.
    Picture,
    // A file the program ships.
    Resource,
    // What a person hands a tool: a script, a log, a screenshot to compare.
    Other,
};

// The most bytes a file of `kind` may hold.
std::size_t StoredFileMaximumSize(StoredFileKind kind);
// What a file of `kind` is, for log lines ("an icon state").
std::string_view StoredFileKindDescription(StoredFileKind kind);
