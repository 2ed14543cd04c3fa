#pragma once

#include "car/KSCorvidBannerItem.h"

#include "tidings/TDBulletin.h"

#include <cstdint>
#include <memory>
#include <string>

// A car banner for a bulletin: the bulletin's texts under the application's
// name, its sound, and as default action opening it where the application
// can show itself on the car screen, else an OK that puts it away.
class RLAppPolicy;
class TKImage;

class KSCorvidBulletinBannerItem final : public KSCorvidBannerItem {
public:
    // The origin the bulletin's actions run for from a car banner.
    static constexpr std::int64_t kActionOrigin = 5;

    // A bulletin is required.
    static std::shared_ptr<KSCorvidBulletinBannerItem>
    withBulletinFeedConfiguration(TDBulletinRef bulletin, std::uint64_t feed,
                                  std::shared_ptr<KSCorvidSessionConfiguring> configuration);

    const TDBulletinRef& bulletin() const { return _bulletin; }
    std::uint64_t feed() const { return _feed; }
    // Takes a newer instance of the same bulletin and reloads.
    void updateBulletinToInstance(const TDBulletinRef& bulletin);

    // The texts of the bulletin's car banner content, else of its modal
    // alert, where they have them, else the bulletin's own; an empty title
    // gives the application's name, which then stands under a title of the
    // bulletin's as subtitle.
    std::string title() const override;
    std::string subTitle() const override;
    std::string message() const override;
    std::string appName() const;
    // The car's alert glyph for a critical bulletin, else the application's icon.
    std::shared_ptr<const TKImage> categoryImage() const override;
    KSCorvidBannerDefaultActionType defaultActionType() const override;
    // An application the car reaches through the voice assistant offers no
    // sub-actions; any other offers the bulletin's supplementary actions
    // and its dismiss action, each that has a title.
    bool shouldShowModalSubActions() const override;
    std::vector<std::string> subActionLabels() const override;
    std::vector<std::shared_ptr<KSUIBannerAction>> subActions() const override;
    std::optional<Date> sourceDate() const override;
    KSUIBannerActionBlock action() const override;
    std::shared_ptr<KSUISound> sound() const override;
    // Also a bulletin with the same identifier.
    bool matchesContext(const Object& context) const override;

    KSCorvidBulletinBannerItem(TDBulletinRef bulletin, std::uint64_t feed,
                               std::shared_ptr<KSCorvidSessionConfiguring> configuration);

private:
    std::string _title() const;
    std::string _subTitle() const;
    std::shared_ptr<RLAppPolicy> _policy() const;
    bool _subActionsSupported() const;
    // The actions offered as sub-actions, in order.
    std::vector<TDBulletinAction> _subActionList() const;

    TDBulletinRef _bulletin;
    std::uint64_t _feed;
    mutable std::shared_ptr<KSUISound> _sound;
};
