/*
 * Checks the helpers that turn a bulletin or section into what a banner shows and sounds: its
 * sound, title, icon and accessory picture, along with the registry of alert handlers. Most tests
 * build a small bulletin, call one helper and then vary a single field to reach the next fallback.
 * Icons are compared by size, scale and single pixels of pictures drawn on the spot, so no artwork
 * files are needed. Installed applications come from the test device, and an identifier that was
 * not installed plays the part of a removed application.
 */
#include "banners/KSBulletinAlertHandlerRegistry.h"
#include "banners/KSBulletinUtilities.h"
#include "base/KSShellServices.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSScreenScale.h"
#include "core/KSCommonInitialize.h"
#include "kestrineui/KSUISound.h"
#include "settings/KSAlertItemsSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "testsupport/KSTestDevice.h"
#include "tidings/TDSectionInfo.h"

#include "audio/AudioPlayerController.h"
#include "audio/TonesAndVibrationsService.h"
#include "foundation/FileManager.h"
#include "graphics/PNGCodec.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "harness/TestEnvironment.h"
#include "iconartwork/IAIconVariant.h"
#include "toolkit/TKContentSizeCategory.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The bulletin ID is made from the section alone, so several bulletins of one section share an ID.
// Without a sound argument the bulletin is silent.
TDBulletinRef bulletin(const std::string& section, std::optional<TDSound> sound = std::nullopt) {
    auto made = std::make_shared<TDBulletin>();
    made->bulletinID = section + "-bulletin";
    made->sectionID = section;
    made->sound = std::move(sound);
    return made;
}

// A width x height picture of one colour, as PNG data.
Value::Bytes pictureData(double width, double height) {
    // Scale 1 makes points and pixels equal: a 20 by 20 request gives 20 by 20 pixels. The image
    // has to be taken before the context is ended, and each begin needs its end or later drawing
    // would land in this context.
    TKGraphicsBeginImageContextWithOptions({width, height}, false, 1);
    TKGraphicsGetCurrentContext()->setFillColor(*TKColor::withRedGreenBlueAlpha(1, 0, 0, 1));
    TKGraphicsGetCurrentContext()->fillRect(Rect::make(0, 0, width, height));
    const auto image = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    return image->pngData().value_or(Value::Bytes());
}

// Coordinates count pixels, not points, so callers multiply by the image's scale first.
TKPixel pixel(const std::shared_ptr<TKImage>& image, int x, int y) { return image->pixelBuffer()->pixelAt(x, y); }

// Accepts what it is offered and does nothing with it. The registry test needs only distinct
// objects whose identity and order can be compared.
class Handler final : public KSBulletinAlertHandler {
public:
    bool bindBulletinForRegistry(const TDBulletinRef&, KSBulletinAlertHandlerRegistryProtocol&) override { return true; }
    void handleEventWithBulletinForRegistry(KSBulletinAlertHandlerEvent, const TDBulletinRef&,
                                            KSBulletinAlertHandlerRegistryProtocol&) override {}
};

} // namespace

TEST(KSBulletinUtilitiesTests, AFoldOfMessagesSoundsTheTextToneInsteadOfItsOwnSound) {
    const std::string messages(KSApplicationController::kMessagesBundleIdentifier);
    const TDSound own{1007};
    struct Case {
        const char* name;
        std::vector<TDBulletinRef> bulletins;
        std::optional<KSUISoundType> type;
    };
    // The tone replaces the own sound only when there are several messages and at least one has a
    // sound: "three messages" includes a silent one and still qualifies, while "a silent fold"
    // gives nothing. For mail, a sound on the second bulletin is enough, and it stays a system
    // sound.
    const Case cases[] = {
        {"none", {}, std::nullopt},
        {"three messages", {bulletin(messages, own), bulletin(messages, own), bulletin(messages)},
         KSUISoundType::ToneAlert},
        {"one message", {bulletin(messages, own)}, KSUISoundType::SystemSound},
        {"a silent fold", {bulletin(messages), bulletin(messages)}, std::nullopt},
        {"two mails", {bulletin("com.example.mail"), bulletin("com.example.mail", own)}, KSUISoundType::SystemSound},
    };
    for (const auto& c : cases) {
        const auto sound = KSBannerSoundForBulletins(c.bulletins);
        // Must be an assertion that ends the test: it guarantees that c.type holds a value
        // wherever sound does, which the dereference below relies on.
        ASSERT_EQ(static_cast<bool>(sound), c.type.has_value()) << c.name;
        if (sound) {
            EXPECT_EQ(sound->soundType(), *c.type) << c.name;
        }
    }
    const auto tone = KSBannerSoundForBulletins({bulletin(messages, own), bulletin(messages, own)});
    // This 2 is the same alert type that the current tone is set for below, which is how the alert
    // made from this configuration finds "text.chime".
    EXPECT_EQ(tone->alertConfiguration()["toneAlertType"].integerValue(), 2);
    // The tone library plays the user's current text tone for it.
    TonesAndVibrationsService::sharedInstance()->setCurrentToneIdentifierForAlertType("text.chime", 2);
    const auto alert = ToneAlert::alertWithConfiguration(tone->alertConfiguration());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->toneIdentifier(), "text.chime");
    // A single message is not a fold and keeps its own sound, 1007.
    EXPECT_EQ(KSBannerSoundForBulletins({bulletin(messages, own)})->systemSoundID(), 1007u);
}

TEST(KSBulletinUtilitiesTests, ConvertsEachKnownSoundTypeAndRefusesSongs) {
    // Keeps the default sound type. With a path filled in it still converts to a system sound, and
    // path and behaviour are carried over unchanged.
    TDSound file{0};
    file.songPath = "/sounds/tri-tone.caf";
    file.soundBehavior = 2;
    const auto fromFile = soundWithTDSound(&file);
    EXPECT_EQ(fromFile->soundType(), KSUISoundType::SystemSound);
    EXPECT_EQ(fromFile->songPath(), file.songPath);
    EXPECT_EQ(fromFile->soundBehavior(), 2);

    TDSound ringtone;
    ringtone.soundType = TDSound::SoundTypeRingtone;
    ringtone.ringtoneName = "Opening";
    ringtone.isRepeating = true;
    ringtone.maxDuration = 30;
    ringtone.audioCategory = "Alarm";
    const auto rung = soundWithTDSound(&ringtone);
    EXPECT_EQ(rung->soundType(), KSUISoundType::Ringtone);
    EXPECT_TRUE(rung->isRepeating());
    EXPECT_EQ(rung->maxDuration(), 30);
    EXPECT_EQ(rung->controllerAttributes()[std::string(kAudioPlayerAttributeAudioCategory)].stringValue(""), "Alarm");
    // Without an audio category the attributes are null altogether, not a dictionary with an empty
    // entry.
    ringtone.audioCategory.reset();
    EXPECT_TRUE(soundWithTDSound(&ringtone)->controllerAttributes().isNull());

    TDSound song;
    song.soundType = TDSound::SoundTypeSong;
    // A song gives a null result and a log record, so callers have to check before using what they
    // get. A null input gives null as well.
    EXPECT_FALSE(soundWithTDSound(&song));
    EXPECT_FALSE(TestEnvironment::logs()
                     .recordsContaining("+[KSUISound(KSUtilities) soundWithTDSound:] requesting KSUISound for unknown "
                                        "TDSoundType")
                     .empty());
    EXPECT_FALSE(soundWithTDSound(nullptr));
}

TEST(KSBulletinUtilitiesTests, TitlesABulletinBySectionNameThenApplicationNameThenIdentifier) {
    auto installed = KSTestDevice::application("com.example.notes");
    installed.infoDictionary = Value(Value::Dictionary{
        {std::string(ApplicationProfile::kBundleIdentifierKey), Value("com.example.notes")},
        {std::string(ApplicationProfile::kBundleDisplayNameKey), Value("Notes")}});
    const auto applications = KSTestDevice::install({installed}, false);
    // The expected name is read from the installed application instead of being written out, and
    // the check that it is not empty keeps the later comparison meaningful.
    const std::string appName = applications->applicationWithBundleIdentifier("com.example.notes")->displayName();
    ASSERT_FALSE(appName.empty());

    // Both names are available for this bulletin, which shows that the section's display name goes
    // before the application's.
    auto named = std::make_shared<TDBulletin>(*bulletin("com.example.notes"));
    named->sectionDisplayName = "Shopping";
    EXPECT_EQ(ks_defaultTitle(*named), "Shopping");
    EXPECT_EQ(ks_defaultTitle(*bulletin("com.example.notes")), appName);
    // The application name alone reports nothing for an application that is not installed;
    // ks_defaultTitle is what adds the last step, falling back to the section identifier.
    EXPECT_EQ(ks_applicationDisplayName(*bulletin("com.example.gone")), std::nullopt);
    EXPECT_EQ(ks_defaultTitle(*bulletin("com.example.gone")), "com.example.gone");
}

TEST(KSBulletinUtilitiesTests, ACriticalSectionShowsTheWhiteGlyphWhateverItsIcon) {
    KSCommonInitialize();
    TDSectionIcon icon;
    TDSectionIconVariant ownVariant;
    // The section's own picture is red, so a white pixel in the result can't have come from it.
    ownVariant.imageData = pictureData(20, 20);
    ownVariant.precomposed = true;
    icon.variants.push_back(ownVariant);
    auto critical = std::make_shared<TDBulletin>(*bulletin("com.example.alerts"));
    critical->sectionIcon = icon;
    critical->sectionDisplaysCriticalBulletins = true;
    EXPECT_TRUE(isCritical(*critical));

    const auto glyph = sectionIconImageWithFormat(*critical, 0);
    ASSERT_TRUE(glyph);
    EXPECT_EQ(glyph->size(), (Size{29, 29}));
    // The triangle's body is white, its corners clear.
    const double scale = glyph->scale();
    // The points are turned into pixels: at a scale of 2, (14, 25) becomes pixel (28, 50) of a 58
    // by 58 picture, low in the middle where the triangle is widest.
    EXPECT_EQ(pixel(glyph, static_cast<int>(14 * scale), static_cast<int>(25 * scale)),
              (TKPixel{255, 255, 255, 255}));
    EXPECT_EQ(pixel(glyph, 0, 0).alpha, 0);

    // Only the flag changes; the same bulletin now falls through to the icon it carried all along.
    critical->sectionDisplaysCriticalBulletins = false;
    const auto own = sectionIconImageWithFormat(*critical, 0);
    ASSERT_TRUE(own);
    // Image data is taken at the screen's scale.
    EXPECT_EQ(own->pixelWidth(), 20);
    EXPECT_EQ(own->scale(), KSScreenScale());

    // Bare artwork becomes an icon of the format.
    critical->sectionIcon->variants.front().precomposed = false;
    const auto made = sectionIconImageWithFormat(*critical, 2);
    ASSERT_TRUE(made);
    // The expected size is looked up for the same format and scale, so the test holds on any
    // screen scale that has such a variant.
    const auto variant = IAIconVariant::forFormatScale(2, KSScreenScale());
    ASSERT_TRUE(variant);
    EXPECT_EQ(made->size(), variant->imageSize());
}

TEST(KSBulletinUtilitiesTests, ASectionInfoWithAnEmptyOverridingIdentifierUsesItsOwn) {
    KSCommonInitialize();
    const auto applications = KSTestDevice::install({KSTestDevice::application("com.example.notes")}, false);
    TDSectionInfo info;
    info.sectionID = "com.example.notes";
    // No icon of its own: the application's artwork.
    EXPECT_TRUE(iconImageWithFormatOverridingBundleID(info, 2, ""));
    // The section's own application is installed, yet a given identifier that is not installed
    // yields no icon. There is no falling back from the override to the section.
    EXPECT_FALSE(iconImageWithFormatOverridingBundleID(info, 2, "com.example.gone"));
    info.sectionID = "com.example.gone";
    EXPECT_FALSE(iconImageWithFormat(info, 2));
}

TEST(KSBulletinUtilitiesTests, AnAccessoryIconFallsBackToTheLargeSizeAndTakesTheTint) {
    KSCommonInitialize();
    TDAccessoryIcon icon;
    const std::string path = FileManager::join(TestEnvironment::home(), "accessory.png");
    // The result is false when the write succeeded.
    ASSERT_FALSE(FileManager::writeAtomically(path, pictureData(10, 12)));
    // Only the large size has a picture, so the XXL requests below can be met by the fallback
    // alone.
    icon.imagesByContentSizeCategory[std::string(TKContentSizeCategoryLarge)].filePath = path;

    const auto plain = preferredImageForContentSizeCategoryTintColor(icon, "TKContentSizeCategoryXXL", nullptr);
    ASSERT_TRUE(plain);
    // The 10 by 12 pixel file measures 10 by 12 points, so the file is taken at one pixel per
    // point.
    EXPECT_EQ(plain->size(), (Size{10, 12}));
    const auto tinted = preferredImageForContentSizeCategoryTintColor(icon, "TKContentSizeCategoryXXL",
                                                                      TKColor::withWhiteAlpha(0, 1));
    ASSERT_TRUE(tinted);
    // The drawn picture is red. Opaque black in its middle shows that the tint replaces the colour
    // and keeps the shape's alpha.
    EXPECT_EQ(pixel(tinted, 5, 6), (TKPixel{0, 0, 0, 255}));
    // With no picture even for the large size there is nothing to fall back to, and the result is
    // null.
    EXPECT_FALSE(preferredImageForContentSizeCategoryTintColor(TDAccessoryIcon(), "TKContentSizeCategoryL", nullptr));
}

TEST(KSBulletinUtilitiesTests, SwitchingTheHandlersOffHidesThemUntilSwitchedOnAgain) {
    const auto settings =
        KSShellServices::current().settings().prototypeController()->rootSettings()->alertItemsSettings();
    const auto registry = KSBulletinAlertHandlerRegistry::newRegistry();
    const auto first = std::make_shared<Handler>();
    const auto second = std::make_shared<Handler>();
    registry->addAlertHandlerForSection(first, "com.example.mail");
    registry->addAlertHandlerForSection(second, "com.example.mail");
    ASSERT_TRUE(registry->alertHandlersForSection("com.example.mail"));
    // Handlers come back in the order in which they were added. A section without handlers gives
    // no list, so callers test the result before reading it.
    EXPECT_EQ(*registry->alertHandlersForSection("com.example.mail"),
              (std::vector<std::shared_ptr<KSBulletinAlertHandler>>{first, second}));
    EXPECT_FALSE(registry->alertHandlersForSection("com.example.notes"));

    settings->disableTDHandlers = true;
    // The registry is told by hand here, after the setting has its new value; the same order is
    // kept when switching back on.
    registry->settingsChangedValueForKey(settings, "disableTDHandlers");
    EXPECT_FALSE(registry->alertHandlersForSection("com.example.mail"));
    settings->disableTDHandlers = false;
    registry->settingsChangedValueForKey(settings, "disableTDHandlers");
    // Both handlers return without being added again: switching off hides the registrations and
    // does not discard them.
    EXPECT_EQ(registry->alertHandlersForSection("com.example.mail")->size(), 2u);
}
