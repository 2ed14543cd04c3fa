/*
 * Registers the handlers through which other processes read and change the shell's wallpaper. Each
 * handler authenticates the sender's audit token before it reads an argument, and returns the
 * error unchanged if that fails. Arguments are read by position and reply values are appended in
 * order, so both sequences are a contract with the sender. A still picture goes through
 * setImageFromRequest and optionsFromRequest to the configuration manager, whether it came as
 * bytes or as a surface. Several setters answer success with a byte of 0 when the request was
 * permitted but its content was not accepted, so the return code alone does not tell whether the
 * wallpaper changed.
 */
#include "services/KSWallpaperRequests.h"

#include "base/KSShellServices.h"
#include "services/KSServicesMessageSender.h"
#include "services/KSServicesRequestTable.h"

#include "applications/KSApplication.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperPreviewSnapshotCache.h"

#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSServicePorts.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelSurface.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKPixelSurfacePort.h"
#include "toolkit/TKScreen.h"

#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "foundation/ResourceDirectory.h"
#include "foundation/Strings.h"

#include <cmath>

namespace {

using Request = KSSRequestFrame::Decoded;
using Values = std::vector<KSSMessageValue>;

constexpr std::string_view kSetWallpaperVariantEntitlement = "com.orvane.kestrine.setWallpaperVariant";
// The identifier that asks for no procedural wallpaper.
constexpr std::string_view kUnsetProceduralWallpaperIdentifier = "com.orvane.kestrine.unset-procedural-wallpaper";
// Masks the location byte of a request, so that bits other than these two never reach the
// configuration manager.
constexpr KSFWallpaperLocations kBothLocations = KSFWallpaperLocationLockScreen | KSFWallpaperLocationHomeScreen;
// A picture asked for is never wider than this many main screens.
constexpr double kMostScreenWidths = 2;

// Looked up afresh for each request instead of being captured by the handlers, so registering them
// does not touch the wallpaper controller.
std::shared_ptr<KSFWallpaperConfigurationManager> configurationManager() {
    return KSShellServices::current().wallpaper().wallpaperController()->wallpaperConfigurationManager();
}

// The snapshot drawn `width` points wide at the main screen's scale; none for
// a width that is no number, not above zero, or wider than the bound.
std::shared_ptr<TKImage> scaledSnapshot(const std::shared_ptr<const TKImage>& snapshot, double width) {
    const std::shared_ptr<TKScreen> screen = TKScreen::mainScreen();
    // The null test has to come first, because the last clause reads the snapshot. The finite test
    // is needed beside the range tests: a NaN compares false with everything and would pass both
    // of them. On a screen 390 points wide, a width of 780 is accepted and 781 is refused. The
    // snapshot's own width must be above zero because it is the divisor below.
    if (!snapshot || !std::isfinite(width) || width <= 0 || width > screen->bounds().size.width * kMostScreenWidths ||
        snapshot->size().width <= 0) {
        return nullptr;
    }
    // Whole pixels of the main screen's scale.
    const double scale = screen->scale();
    const double factor = width / snapshot->size().width;
    // Both sides are rounded in pixels and then turned back into points, so the context has no
    // partly covered edge row. A 390 by 844 snapshot asked for at width 100 on a scale of 3 gets
    // 300 by 649 pixels: the height of 216.41 points is 649.23 pixels, rounded to 649, which is
    // 216.33 points.
    const Size size{std::round(snapshot->size().width * factor * scale) / scale,
                    std::round(snapshot->size().height * factor * scale) / scale};
    // Rounding can bring a side down to nothing. A snapshot of 1000 by 2 points asked for at width
    // 100 on a scale of 2 would be 0.4 pixels high, which rounds to 0, and no image is drawn for
    // it.
    if (size.width * scale < 1 || size.height * scale < 1) {
        return nullptr;
    }
    // The context is pushed on a stack, so the begin and end calls must stay paired with no return
    // between them, and the image has to be taken while the context is still current.
    TKGraphicsBeginImageContextWithOptions(size, false, scale);
    snapshot->drawInRect({{0, 0}, size});
    std::shared_ptr<TKImage> image = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    return image;
}

// Argument 0 is the wanted width in points; the one reply value is the picture as PNG bytes. The
// same handler body serves both screens, told apart by the captured flag.
void addCurrentImageRequest(KSServicesRequestTable& services, std::string_view routine, bool homeScreen) {
    // The name is copied into the closure because the handler runs long after this call, when the
    // characters behind the string view may be gone.
    services.setHandler(routine, [routine = std::string(routine), homeScreen](const Request& request, Values& values) {
        const std::int32_t result = KSAuthenticateSystemClientError(request.auditToken, routine);
        if (result != KSSReturnSuccess) {
            return result;
        }
        const auto& cache = KSShellServices::current().wallpaper().wallpaperController()->previewCache();
        // A missing cache becomes a null snapshot, which scaledSnapshot turns into a null image,
        // so the absence needs no branch of its own.
        const std::shared_ptr<const TKImage> snapshot =
            !cache ? nullptr : homeScreen ? cache->homeScreenSnapshot() : cache->lockScreenSnapshot();
        const std::shared_ptr<TKImage> image = scaledSnapshot(snapshot, KSRequestArgument<double>(request, 0));
        const std::optional<TKImage::Bytes> data = image ? image->pngData() : std::nullopt;
        // A missing snapshot, a width out of range and a failed encoding all end here with the
        // same refusal, and no value is appended to the reply.
        if (!data || data->empty()) {
            return KSSReturnRefused;
        }
        values.emplace_back(*data);
        return KSSReturnSuccess;
    });
}

// The largest rectangle of the screen's shape (turned for a landscape
// picture) in the middle of a picture of `imageSize`.
Rect bestCropRectForImageSize(const Size& imageSize, bool portrait) {
    // On a 400 by 800 screen, a portrait picture of 1000 by 1000 gives ratios of 2.5 and 1.25. The
    // smaller one yields a crop of 500 by 1000 at x 250, y 0. For a landscape picture the screen
    // counts as 800 by 400, and the crop is 1000 by 500 at x 0, y 250.
    Size screen = TKScreen::mainScreen()->bounds().size;
    if (!portrait) {
        std::swap(screen.width, screen.height);
    }
    // Both sides are divisors below, so a screen without an area gets the whole picture as its
    // crop.
    if (screen.width <= 0 || screen.height <= 0) {
        return {{0, 0}, imageSize};
    }
    // The smaller ratio makes one side of the crop fill the picture while the other stays inside
    // it; the larger ratio would reach past an edge.
    const double scale = std::min(imageSize.width / screen.width, imageSize.height / screen.height);
    const Size crop{screen.width * scale, screen.height * scale};
    return {{(imageSize.width - crop.width) / 2, (imageSize.height - crop.height) / 2}, crop};
}

// The values of a still-picture request from its variant mask on, or none
// when one of them is no number or out of its range.
std::optional<KSFWallpaperOptions> optionsFromRequest(const Request& request, const Size& imageSize) {
    // Positions 2 to 12 belong to the options. Positions 0 and 1, the picture and the location
    // mask, are read by the callers, so both still-picture requests must keep the same layout from
    // position 1 on.
    const float parallaxFactor = KSRequestArgument<float>(request, 2);
    const float zoomScale = KSRequestArgument<float>(request, 3);
    const Rect cropRect{{KSRequestArgument<float>(request, 4), KSRequestArgument<float>(request, 5)},
                        {KSRequestArgument<float>(request, 6), KSRequestArgument<float>(request, 7)}};
    const double stillTime = KSRequestArgument<double>(request, 11);
    // Has to run before the range tests, since a NaN would answer false to each of those
    // comparisons and be taken as in range.
    for (const double number : {double(parallaxFactor), double(zoomScale), cropRect.origin.x, cropRect.origin.y,
                                cropRect.size.width, cropRect.size.height, stillTime}) {
        if (!std::isfinite(number)) {
            return std::nullopt;
        }
    }
    // A crop with zero width and height is let through on purpose: it stands for no crop and is
    // what leads to the computed one below. The crop's origin may be negative, as only its size is
    // tested.
    if (zoomScale <= 0 || cropRect.size.width < 0 || cropRect.size.height < 0 || stillTime < 0) {
        return std::nullopt;
    }
    // A name that is not valid UTF-8 does not fail the request. It is replaced by an empty one, so
    // the picture then also counts as unnamed in the test for the computed crop.
    const std::string& name = KSRequestArgument<std::string>(request, 12);
    KSFWallpaperOptions options = KSFWallpaperOptions::
        optionsWithNameParallaxFactorZoomScaleSupportsCroppingCropRectPortraitHasVideoStillTimeInVideo(
            StringIsValidUTF8(name) ? name : std::string(), parallaxFactor, zoomScale,
            KSRequestArgument<std::uint8_t>(request, 8) != 0, cropRect, KSRequestArgument<std::uint8_t>(request, 9) != 0,
            KSRequestArgument<std::uint8_t>(request, 10) != 0, stillTime);
    // A plain still picture that moves with the device and names no crop of
    // its own is shown as the screen best fits it.
    if (options.parallaxFactor != 0 && cropRect.size.width == 0 && cropRect.size.height == 0 &&
        options.zoomScale == 1 && options.name.empty() && !options.hasVideo) {
        // Both crop sides must be zero to get here; a crop of 0 by 200 is kept as sent. The
        // orientation comes from the request's portrait flag, not from the picture's proportions.
        options.cropRect = bestCropRectForImageSize(imageSize, options.portrait);
    }
    return options;
}

// Sets `image` (none: nothing is set) as the still wallpaper of the request's
// variants, with the request's options; answers whether it was set.
bool setImageFromRequest(const std::shared_ptr<TKImage>& image, const Request& request, std::string_view routine) {
    // A mask whose bits all lie outside the two locations becomes 0 and is refused below, as there
    // would be no variant to set.
    const KSFWallpaperLocations locations = KSRequestArgument<std::uint8_t>(request, 1) & kBothLocations;
    // Must come before the options are read, because the computed crop needs the image's size.
    // This refusal is silent, while bad option values are logged under the name of the calling
    // routine.
    if (!image || locations == 0) {
        return false;
    }
    const std::optional<KSFWallpaperOptions> options = optionsFromRequest(request, image->size());
    if (!options) {
        KSLogCommon().error("%s %{public}@", std::string(routine), std::string("a value is no number or out of its range"));
        return false;
    }
    configurationManager()->setWallpaperImageWallpaperOptionsForVariants(image, *options, locations);
    return true;
}

// Arguments are the identifier, the location mask and the options as property list bytes. Unlike
// the still-picture requests, this one appends no reply value.
void addSetProceduralRequest(KSServicesRequestTable& services) {
    services.setHandler("_KSXXSetProceduralWallpaper", [](const Request& request, Values&) {
        const std::int32_t result = KSAuthenticateSystemClientError(request.auditToken, "_KSXXSetProceduralWallpaper");
        if (result != KSSReturnSuccess) {
            return result;
        }
        const std::string& name = KSRequestArgument<std::string>(request, 0);
        // The unset name turns into an absent identifier. Every other name, an empty one included,
        // is passed on as it was sent.
        const std::optional<std::string> identifier =
            name == kUnsetProceduralWallpaperIdentifier ? std::nullopt : std::optional<std::string>(name);
        const Value::Bytes& data = KSRequestArgument<Value::Bytes>(request, 2);
        // Stays an empty value when no bytes were sent, when they do not decode, or when they
        // decode to something other than a dictionary. None of these stops the wallpaper from
        // being set.
        Value options;
        if (!data.empty()) {
            PropertyList::ReadResult decoded = PropertyList::read(data);
            if (decoded && decoded.value.isDictionary()) {
                options = std::move(decoded.value);
            }
        }
        configurationManager()->setProceduralWallpaperIdentifierOptionsForVariants(
            identifier, options, KSRequestArgument<std::uint8_t>(request, 1) & kBothLocations);
        return KSSReturnSuccess;
    });
}

void addSetImageRequest(KSServicesRequestTable& services) {
    services.setHandler("_KSXXSetWallpaperImageForLocations", [](const Request& request, Values& values) {
        const std::int32_t result = KSAuthenticateSystemClientError(request.auditToken, "_KSXXSetWallpaperImageForLocations");
        if (result != KSSReturnSuccess) {
            return result;
        }
        const Value::Bytes& data = KSRequestArgument<Value::Bytes>(request, 0);
        // Absent or undecodable bytes give a null image, which setImageFromRequest answers with
        // false, so the sender gets success with a byte of 0.
        const std::shared_ptr<TKImage> image = data.empty() ? nullptr : TKImage::imageWithData(data);
        values.emplace_back(std::uint8_t(setImageFromRequest(image, request, "_KSXXSetWallpaperImageForLocations") ? 1 : 0));
        return KSSReturnSuccess;
    });
    // The same from a surface another process shares; its right is let go once the check passed.
    services.setHandler("_KSXXSetWallpaperImageSurfaceForLocations", [](const Request& request, Values& values) {
        const std::int32_t result =
            KSAuthenticateSystemClientError(request.auditToken, "_KSXXSetWallpaperImageSurfaceForLocations");
        if (result != KSSReturnSuccess) {
            return result;
        }
        const std::uint32_t right = KSRequestArgument<KSSMessagePort>(request, 0).name;
        // The right is tested before the lookup, and a failed test or lookup leaves the surface
        // null. That null carries through the image to the same answer of 0.
        const std::shared_ptr<TKPixelSurface> surface =
            KSIsValidRequestSendRight(right) ? TKPixelSurfaceLookupFromSendRight(right) : nullptr;
        const std::shared_ptr<TKImage> image =
            surface ? TKImage::imageWithPixelSurfaceScaleOpaque(*surface, TKScreen::mainScreen()->scale(), false)
                    : nullptr;
        // The outcome is held in a variable so that one release follows it, whether or not the
        // picture was set. The release must stay after this call, when the surface's image has
        // been handed over, and no return may come between the two.
        const bool set = setImageFromRequest(image, request, "_KSXXSetWallpaperImageSurfaceForLocations");
        KSReleaseRequestSendRight(right);
        values.emplace_back(std::uint8_t(set ? 1 : 0));
        return KSSReturnSuccess;
    });
}

// A video may come from the sender's own container or the system's
// read-only resources, and from nowhere else.
bool isVideoPathOpenToSender(const std::string& path, const Request& request) {
    // A sender that is no application has no container, which leaves it the resources folder
    // alone. The path must also name a regular file, so a folder inside either place is refused.
    const std::shared_ptr<KSApplication> sender = KSApplicationForMessageSender(request.auditToken);
    if (sender && KSIsRegularFileUnderFolderForRequest(path, sender->dataContainerPath())) {
        return true;
    }
    const std::optional<std::string> resources = ResourceDirectory::path();
    return resources && KSIsRegularFileUnderFolderForRequest(path, *resources);
}

void addVideoRequests(KSServicesRequestTable& services) {
    // The video plays on the lock screen, over its present picture.
    services.setHandler("_KSXXSetWallpaperAsset", [](const Request& request, Values& values) {
        const std::int32_t result = KSAuthenticateSystemClientError(request.auditToken, "_KSXXSetWallpaperAsset");
        if (result != KSSReturnSuccess) {
            return result;
        }
        bool set = false;
        const std::string& path = KSRequestArgument<std::string>(request, 0);
        const auto manager = configurationManager();
        // The video needs a picture beneath it: without a lock-screen configuration that has an
        // image, nothing is set and the answer is 0, with no log line.
        const auto current = manager->wallpaperConfigurationForVariant(KSWallpaperVariantLockScreen);
        if (!isVideoPathOpenToSender(path, request)) {
            KSLogCommon().error("%s %{public}@", std::string("_KSXXSetWallpaperAsset"),
                                std::string("the video is not a file the sender may hand the shell"));
        } else if (current && current->wallpaperImage()) {
            // The options are copied from the present picture, so its crop, zoom and parallax
            // carry over and just the video flag changes.
            KSFWallpaperOptions options = current->wallpaperOptions();
            options.hasVideo = true;
            auto configuration =
                std::make_shared<KSFWallpaperConfiguration>(KSFWallpaperTypeShimra, current->wallpaperImage(), options);
            // The URL is set before the configuration goes to the manager, so the manager receives
            // it complete.
            configuration->setVideoURL("file://" + path);
            manager->setWallpaperConfigurationForLocations(configuration, KSFWallpaperLocationLockScreen);
            set = true;
        }
        values.emplace_back(std::uint8_t(set ? 1 : 0));
        return KSSReturnSuccess;
    });

    // Both variants keep their pictures without their videos.
    services.setHandler("_KSXXClearWallpaperAsset", [](const Request& request, Values& values) {
        const std::int32_t result = KSAuthenticateSystemClientError(request.auditToken, "_KSXXClearWallpaperAsset");
        if (result != KSSReturnSuccess) {
            return result;
        }
        const auto manager = configurationManager();
        // Each variant is rebuilt from its own picture and options, since the two may differ. The
        // answer is 1 even when neither had a video, so clearing twice is no failure.
        for (const std::int64_t variant : {KSWallpaperVariantLockScreen, KSWallpaperVariantHomeScreen}) {
            const auto current = manager->wallpaperConfigurationForVariant(variant);
            // A variant without a video is skipped, so its configuration is not replaced by a
            // static one.
            if (current && !current->videoURL().empty()) {
                KSFWallpaperOptions options = current->wallpaperOptions();
                options.hasVideo = false;
                // A location is the bit at the variant's number, so variant 1 becomes the mask 2.
                // The shift confines each write to the variant it was read from.
                manager->setWallpaperConfigurationForLocations(
                    std::make_shared<KSFWallpaperConfiguration>(KSFWallpaperTypeStatic, current->wallpaperImage(), options),
                    KSFWallpaperLocations{1} << variant);
            }
        }
        values.emplace_back(std::uint8_t(1));
        return KSSReturnSuccess;
    });
}

// The keyed form of legibility settings: the style and, when it has one of
// its own, the content colour's red, green, blue and alpha.
Value legibilityArchive(const TKLegibilitySettings& settings) {
    // The style is always present, but the colour key is left out when there is none, so a reader
    // has to treat it as optional. The four components have no keys and depend on their order.
    Value archive{{"style", Value(settings.style())}};
    if (const auto& color = settings.contentColor()) {
        archive.set("contentColor", Value::array({Value(color->red()), Value(color->green()), Value(color->blue()),
                                                  Value(color->alpha())}));
    }
    return archive;
}

void addVariantRequests(KSServicesRequestTable& services) {
    services.setHandler("_KSXXGetWallpaperOptions", [](const Request& request, Values& values) {
        const std::int32_t result = KSAuthenticateSystemClientError(request.auditToken, "_KSXXGetWallpaperOptions");
        if (result != KSSReturnSuccess) {
            return result;
        }
        const auto configuration =
            configurationManager()->wallpaperConfigurationForVariant(KSRequestArgument<std::uint8_t>(request, 0));
        // A variant without a wallpaper answers zeros.
        const KSFWallpaperOptions options = configuration ? configuration->wallpaperOptions()
                                                          : KSFWallpaperOptions{0, {}, false, 0, 0, {}, false, false};
        // The reply is six floats, three flag bytes and the still time, in the order in which a
        // still-picture request carries them at positions 2 to 11. The name is not sent back.
        for (const double number : {options.parallaxFactor, options.zoomScale, options.cropRect.origin.x,
                                    options.cropRect.origin.y, options.cropRect.size.width,
                                    options.cropRect.size.height}) {
            values.emplace_back(float(number));
        }
        for (const bool flag : {options.supportsCropping, options.portrait, options.hasVideo}) {
            values.emplace_back(std::uint8_t(flag ? 1 : 0));
        }
        values.emplace_back(options.stillTimeInVideo);
        return KSSReturnSuccess;
    });

    services.setHandler("_KSXXSetWallpaperVariant", [](const Request& request, Values& values) {
        // Switching the variant asks for an entitlement of its own, where the other handlers here
        // use the system client check.
        const std::int32_t result = KSAuthenticateEntitlementError(
            request.auditToken, kSetWallpaperVariantEntitlement,
            "result_t _KSXXSetWallpaperVariant(port_t, uint8_t, uint8_t *, caller_token_t)");
        if (result != KSSReturnSuccess) {
            return result;
        }
        const std::uint8_t variant = KSRequestArgument<std::uint8_t>(request, 0);
        // The variants are numbered 0 and 1, and the type is unsigned, so one comparison covers
        // the range. A 2 leaves the variant alone and answers 0 with a success code.
        if (variant < 2) {
            KSShellServices::current().wallpaper().wallpaperController()->setVariant(variant);
        }
        values.emplace_back(std::uint8_t(variant < 2 ? 1 : 0));
        return KSSReturnSuccess;
    });

    // A variant other than the two answers no settings.
    services.setHandler("_KSXXGetWallpaperLegibilitySettings", [](const Request& request, Values& values) {
        const std::int32_t result =
            KSAuthenticateSystemClientError(request.auditToken, "_KSXXGetWallpaperLegibilitySettings");
        if (result != KSSReturnSuccess) {
            return result;
        }
        const std::uint8_t variant = KSRequestArgument<std::uint8_t>(request, 0);
        // The number is tested before the controller is asked. A number out of range and a variant
        // without settings both end as an empty value, which is still serialized, and the
        // serializer's result becomes the return code.
        const auto settings =
            variant < 2
                ? KSShellServices::current().wallpaper().wallpaperController()->legibilitySettingsForVariant(variant)
                : nullptr;
        return KSSerializeObjectForReply(settings ? legibilityArchive(*settings) : Value(), values);
    });
}

} // namespace

// The names given to the table are what incoming requests are matched by, so a handler and its
// name have to change together with the senders. Nothing about the wallpaper is read or changed
// until a request arrives.
void KSAddWallpaperRequests(KSServicesRequestTable& services) {
    addCurrentImageRequest(services, "_KSXXGetCurrentHomeScreenImage", true);
    addCurrentImageRequest(services, "_KSXXGetCurrentLockScreenImage", false);
    addSetProceduralRequest(services);
    addSetImageRequest(services);
    addVideoRequests(services);
    addVariantRequests(services);
}
