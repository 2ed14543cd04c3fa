#pragma once

#include "kestrinefoundation/KSFWallpaperConfiguration.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The wallpapers of the two variants as kept between starts, in the folder
// "<home>/Library/Kestrine/Wallpaper": "Wallpaper.plist" (its form is in
// docs/wallpaper.md) and one picture file for each configuration that has a
// picture. A write puts the pictures in place under new names first, then the
// property list (each written aside and renamed), and only then removes the
// pictures no longer named, so a reader finds the old set or the new one.
// Main thread only.
class KSFWallpaperConfigurationStore {
public:
    using Configurations = std::array<std::shared_ptr<const KSFWallpaperConfiguration>, 2>;
    using Bytes = std::vector<std::uint8_t>;
    // Written as they are, not encoded again.
    using EncodedPictures = KSFWallpaperEncodedPictures;

    enum class State { Missing, Read, Unreadable };
    struct ReadResult {
        State state = State::Missing;
        Configurations configurations;
        // What is wrong with an unreadable store, for the log.
        std::string problem;
    };

    static constexpr std::int64_t kCurrentVersion = 1;

    static std::string folderPath();
    static std::string propertyListPath();

    // The stored wallpapers; Missing when nothing is stored.
    ReadResult read();
    // Stores `configurations` (a variant without one is stored without a
    // wallpaper); answers the error text when it could not.
    std::optional<std::string> write(const Configurations& configurations, const EncodedPictures& encoded = {});
    // Keeps the whole folder aside ("Wallpaper.corrupt-<n>"), so that an
    // unreadable store is never written over; answers the name it took.
    static std::optional<std::string> moveAside();

    // The device's own wallpapers ("Wallpapers/LockScreen.png" and
    // "Wallpapers/HomeScreen.png" in its folder), still images named after
    // their files; a variant whose picture is missing or unreadable (logged)
    // has none. Their encoded pictures are added to `encoded`.
    static Configurations defaultConfigurations(EncodedPictures& encoded);
    // The older form: the pictures "LockBackground.jpg" and "HomeBackground.jpg"
    // in "<home>/Library/Kestrine" without a property list. Missing when
    // neither is there, Unreadable when one cannot be decoded; a variant
    // without its file has none. Their encoded pictures are added to `encoded`.
    static ReadResult readOlderForm(EncodedPictures& encoded);

private:
    // The picture file written or read for each configuration of the store.
    std::map<std::shared_ptr<const KSFWallpaperConfiguration>, std::string> _pictureFiles;
    std::int64_t _generation = 0;
};
