/*
 * Turns bulletin data into what the shell can present: sounds, icons, titles and flags. The icon
 * functions for sections and bulletins unpack their argument and end in KSIconImageForSection(),
 * which tries its sources in turn until one yields an image. Section and accessory pictures are
 * both loaded through imageFromSources(). Banner sounds are chosen in KSBannerSoundForBulletins()
 * and converted by soundWithTDSound(), which the sound controller also calls directly. Nothing is
 * cached here, so each call looks up its sources again.
 */
#include "banners/KSBulletinUtilities.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSLog.h"
#include "base/KSResourceImage.h"
#include "base/KSScreenScale.h"
#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"
#include "icons/KSApplicationIconImage.h"
#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"
#include "kestrineui/KSUISound.h"
#include "tidings/TDSectionInfo.h"

#include "audio/AudioPlayerController.h"
#include "graphics/TKColor.h"
#include "iconartwork/IAIconImageMaker.h"
#include "iconartwork/IAIconVariant.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "toolkit/TKContentSizeCategory.h"

#include <filesystem>

namespace {

// The tone-alert type of the text tone.
constexpr std::int64_t kTextToneAlertType = 2;


// An image named `name` in the bundle folder; none when the bundle cannot be opened.
std::shared_ptr<TKImage> imageNamedInBundle(const std::string& name, const std::string& bundlePath) {
    // The error_code overloads report a missing or unreadable path as false instead of throwing.
    std::error_code error;
    if (!std::filesystem::is_directory(bundlePath, error)) {
        return nullptr;
    }
    const std::filesystem::path base = std::filesystem::path(bundlePath) / name;
    // The exact name wins over the one with the extension added: for "Badge", the file "Badge" is
    // tried first, then "Badge.png".
    for (const auto& candidate : {base, std::filesystem::path(base.string() + ".png")}) {
        if (std::filesystem::is_regular_file(candidate, error)) {
            return TKImage::imageWithContentsOfFile(candidate.string(), StoredFileKind::Picture);
        }
    }
    return nullptr;
}

// The first of the data, the named image in its bundle and the file that is set.
std::shared_ptr<TKImage> imageFromSources(const Value::Bytes& data, const std::string& name,
                                          const std::string& bundlePath, const std::string& path) {
    // The first source that is set decides, even if it fails to load: data that gives no image
    // does not fall back to the name or path. A name without a bundle path is passed over, and the
    // file path is tried.
    if (!data.empty()) {
        return TKImage::imageWithDataScale(data, KSScreenScale());
    }
    if (!name.empty() && !bundlePath.empty()) {
        return imageNamedInBundle(name, bundlePath);
    }
    if (!path.empty()) {
        return TKImage::imageWithContentsOfFile(path, StoredFileKind::Picture);
    }
    return nullptr;
}

} // namespace

std::shared_ptr<KSUISound> KSBannerSoundForBulletins(const std::vector<TDBulletinRef>& bulletins) {
    if (bulletins.empty()) {
        return nullptr;
    }
    // Points into a bulletin that the caller's vector keeps alive, so it stays valid for the
    // conversion below.
    const TDSound* found = nullptr;
    for (const auto& bulletin : bulletins) {
        if (bulletin && bulletin->sound) {
            found = &*bulletin->sound;
            break;
        }
    }
    // The text tone replaces the found sound and is not used for a silent group. Two entries from
    // the messages section with a sound only on the second give the text tone; with no sound on
    // either, the result is null. Only the front entry's section is checked, and null entries
    // count towards the size.
    if (found && bulletins.size() >= 2 && bulletins.front() &&
        bulletins.front()->sectionID == KSApplicationController::kMessagesBundleIdentifier) {
        const TDSound textTone = TDSound::withToneAlert(kTextToneAlertType);
        return soundWithTDSound(&textTone);
    }
    return soundWithTDSound(found);
}

std::shared_ptr<KSUISound> soundWithTDSound(const TDSound* sound) {
    if (!sound) {
        return nullptr;
    }
    switch (sound->soundType) {
    case TDSound::SoundTypeSystemSound: {
        auto result = std::make_shared<KSUISound>(KSUISoundType::SystemSound);
        // A song path takes precedence; the system sound ID is used only without one.
        if (sound->songPath) {
            result->setSongPath(sound->songPath);
        } else {
            result->setSystemSoundID(sound->systemSoundID);
        }
        result->setSoundBehavior(sound->soundBehavior);
        result->setVibrationPattern(sound->vibrationPattern);
        return result;
    }
    case TDSound::SoundTypeRingtone: {
        auto result = std::make_shared<KSUISound>(KSUISoundType::Ringtone);
        result->setRingtoneName(sound->ringtoneName);
        result->setVibrationPattern(sound->vibrationPattern);
        result->setRepeating(sound->isRepeating);
        result->setMaxDuration(sound->maxDuration);
        // Controller attributes are set only when the sound names a category; otherwise the new
        // sound keeps its defaults.
        if (sound->audioCategory) {
            result->setControllerAttributes(
                Value{{std::string(kAudioPlayerAttributeAudioCategory), Value(*sound->audioCategory)}});
        }
        return result;
    }
    case TDSound::SoundTypeToneAlert: {
        auto result = std::make_shared<KSUISound>(KSUISoundType::ToneAlert);
        result->setAlertConfiguration(sound->alertConfiguration);
        return result;
    }
    default:
        KSLogCommon().error("%s requesting KSUISound for unknown TDSoundType -> %@",
                            "+[KSUISound(KSUtilities) soundWithTDSound:]",
                            "<TDSound type=" + std::to_string(static_cast<std::int64_t>(sound->soundType)) + ">");
        return nullptr;
    }
}

std::shared_ptr<TKImage> KSIconImageForSection(const std::string& sectionIdentifier, const TDSectionIcon* icon,
                                               bool critical, int format) {
    // Decided before any lookup, so a critical section shows the glyph even when it has an icon of
    // its own.
    if (critical) {
        return KSImageFilledWithColor(KSResourceImageNamed("banners", "BulletinListCriticalIcon"),
                                    *TKColor::whiteColor());
    }
    std::shared_ptr<TKImage> image;
    if (icon) {
        if (const auto* variant = icon->_bestVariantForUIFormat(format)) {
            image = imageFromSources(variant->imageData, variant->imageName, variant->bundlePath, variant->imagePath);
            // Bare artwork is made into an application icon of the format.
            const auto iconVariant = IAIconVariant::forFormatScale(format, KSScreenScale());
            // Precomposed artwork is used as loaded, as is bare artwork when the format has no
            // icon variant. If no image comes out of this step, the application lookups below
            // still run.
            if (image && !variant->precomposed && iconVariant) {
                image = IAIconImageMaker::iconForImageVariantOptions(*image, *iconVariant, 0);
            }
        }
    }
    // A missing controller, model or icon is not an error here; it leaves `image` null for the
    // next source.
    if (!image) {
        if (const auto iconController = KSShellServices::current().homeScreen().iconControllerIfExists()) {
            if (const auto& model = iconController->model()) {
                if (const auto leaf = model->applicationIconForBundleIdentifier(sectionIdentifier)) {
                    image = leaf->getIconImage(format);
                }
            }
        }
    }
    // Last source, for an application that is known to the registry but gave no icon through the
    // home screen's model.
    if (!image) {
        if (const auto applications = KSShellServices::current().applications().applicationControllerIfExists()) {
            if (const auto application = applications->applicationWithBundleIdentifier(sectionIdentifier)) {
                image = KSApplicationIconImageForFormatOptions(*application, format, 0);
            }
        }
    }
    return image;
}

std::shared_ptr<TKImage> iconImageWithFormatOverridingBundleID(const TDSectionInfo& sectionInfo, int format,
                                                               const std::string& bundleIdentifier) {
    // The override changes only the identifier used for the application lookups. The section's own
    // icon and critical flag still apply and come first, so the other application's icon shows
    // only when the section's icon gives no image.
    const std::string& identifier = bundleIdentifier.empty() ? sectionInfo.sectionID : bundleIdentifier;
    return KSIconImageForSection(identifier, sectionInfo.icon ? &*sectionInfo.icon : nullptr,
                                 sectionInfo.displaysCriticalBulletins, format);
}

std::shared_ptr<TKImage> iconImageWithFormat(const TDSectionInfo& sectionInfo, int format) {
    return iconImageWithFormatOverridingBundleID(sectionInfo, format, std::string());
}

// Same lookup as for a section, but from the icon and critical flag carried by the bulletin
// itself, so no section info is needed.
std::shared_ptr<TKImage> sectionIconImageWithFormat(const TDBulletin& bulletin, int format) {
    return KSIconImageForSection(bulletin.sectionID, bulletin.sectionIcon ? &*bulletin.sectionIcon : nullptr,
                                 bulletin.sectionDisplaysCriticalBulletins, format);
}

// Nullopt means no application was found for the section. A found application may still have an
// empty name, which ks_defaultTitle() checks for separately.
std::optional<std::string> ks_applicationDisplayName(const TDBulletin& bulletin) {
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    const auto application = applications ? applications->applicationWithBundleIdentifier(bulletin.sectionID) : nullptr;
    if (!application) {
        return std::nullopt;
    }
    return application->displayName();
}

std::string ks_defaultTitle(const TDBulletin& bulletin) {
    if (!bulletin.sectionDisplayName.empty()) {
        return bulletin.sectionDisplayName;
    }
    // An empty name counts as missing. With no section display name and an application whose name
    // is empty, the title is the section identifier.
    if (const auto name = ks_applicationDisplayName(bulletin); name && !name->empty()) {
        return *name;
    }
    return bulletin.sectionID;
}

bool isCritical(const TDBulletin& bulletin) { return bulletin.sectionDisplaysCriticalBulletins; }
bool overridesQuietMode(const TDBulletin& bulletin) { return bulletin.bulletinAlertShouldOverrideQuietMode; }
bool overridesPocketMode(const TDBulletin& bulletin) { return bulletin.bulletinAlertShouldOverridePocketMode; }

bool ks_supportsRaiseAction(const TDBulletin& bulletin) {
    // An action without either handler does not count, since there would be nothing to run.
    return bulletin.raiseAction && (bulletin.raiseAction->handler || bulletin.raiseAction->responseHandler);
}

std::shared_ptr<TKImage> preferredImageForContentSizeCategoryTintColor(const TDAccessoryIcon& icon,
                                                                       const std::string& contentSizeCategory,
                                                                       const std::shared_ptr<const TKColor>& tintColor) {
    const TDImageDescriptor* descriptor = icon.imageForContentSizeCategory(contentSizeCategory);
    if (!descriptor) {
        // The large size is tried only when the requested category has no descriptor. If a
        // descriptor exists but its picture cannot be loaded, the result is null with no second
        // try.
        descriptor = icon.imageForContentSizeCategory(std::string(TKContentSizeCategoryLarge));
    }
    if (!descriptor) {
        return nullptr;
    }
    auto image = imageFromSources(descriptor->imageData, descriptor->imageName, descriptor->bundlePath,
                                  descriptor->filePath);
    // Without a tint the picture keeps its own colors.
    if (image && tintColor) {
        return KSImageFilledWithColor(image, *tintColor);
    }
    return image;
}
