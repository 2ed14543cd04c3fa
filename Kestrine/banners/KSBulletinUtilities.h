#pragma once

#include "base/KSImageHelpers.h"

#include "tidings/TDBulletin.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSUISound;
class TKColor;
class TKImage;
struct TDSectionInfo;

// What the shell shows of a bulletin: its sound as a shell sound, its section
// icon, its title when it has none, its flags and its accessory icon. Main
// thread (images, the icon model and the application registry are
// main-thread objects).

// The sound of a banner that folds `bulletins`: the first one's that is set.
// Several message bulletins together sound the text tone instead. None for
// no bulletins or when none has a sound.
std::shared_ptr<KSUISound> KSBannerSoundForBulletins(const std::vector<TDBulletinRef>& bulletins);

// A bulletin sound as a shell sound; none for none. Songs and unknown types
// give none (an unknown type is logged).
std::shared_ptr<KSUISound> soundWithTDSound(const TDSound* sound);

// A section's icon for an icon image format: the white critical glyph for a
// critical section; else the given icon's best picture; else the home
// screen's icon of the application of that identifier; else the
// application's own artwork. None when all of them are missing.
std::shared_ptr<TKImage> KSIconImageForSection(const std::string& sectionIdentifier, const TDSectionIcon* icon,
                                               bool critical, int format);

// A section's icon, under another application's identifier when
// `bundleIdentifier` is not empty.
std::shared_ptr<TKImage> iconImageWithFormatOverridingBundleID(const TDSectionInfo& sectionInfo, int format,
                                                               const std::string& bundleIdentifier);
std::shared_ptr<TKImage> iconImageWithFormat(const TDSectionInfo& sectionInfo, int format);
std::shared_ptr<TKImage> sectionIconImageWithFormat(const TDBulletin& bulletin, int format);

// The display name of the installed application of the bulletin's section.
std::optional<std::string> ks_applicationDisplayName(const TDBulletin& bulletin);
// The section's display name, else the application's, else the section identifier.
std::string ks_defaultTitle(const TDBulletin& bulletin);

bool isCritical(const TDBulletin& bulletin);
bool overridesQuietMode(const TDBulletin& bulletin);
bool overridesPocketMode(const TDBulletin& bulletin);
// The bulletin answers the raise gesture: it has a raise action that can run.
bool ks_supportsRaiseAction(const TDBulletin& bulletin);

// The accessory picture for a text size, falling back to the large size's,
// flattened to `tintColor` when one is given. None without a picture.
std::shared_ptr<TKImage> preferredImageForContentSizeCategoryTintColor(const TDAccessoryIcon& icon,
                                                                       const std::string& contentSizeCategory,
                                                                       const std::shared_ptr<const TKColor>& tintColor);
