#pragma once

#include "kestrineui/KSUIBannerItem.h"

#include "foundation/Date.h"
#include "foundation/ObserverList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSCorvidBannerItem;
class KSCorvidSessionConfiguring;
class TKImage;

// Told when an item's texts or looks change (the banner views).
class KSCorvidBannerItemObserver {
public:
    virtual ~KSCorvidBannerItemObserver() = default;
    virtual void corvidBannerItemDidReloadDisplayProperties(KSCorvidBannerItem& item) = 0;
};

// What a car banner's default action does.
enum class KSCorvidBannerDefaultActionType : std::int64_t {
    // Opens the notification (a chevron button).
    Open = 0,
    // Puts the banner away (an OK button).
    Dismiss = 1,
    // Hands the notification to the voice assistant (a chevron button).
    Assistant = 2,
};

// What a car banner shows and does; the car sources make one per bulletin
// or alert item. While a call or a video call is in progress an item that
// would go to the voice assistant is dismissed instead, and its views reload.
// Main thread only.
class KSCorvidBannerItem : public KSUIBannerItem {
public:
    ~KSCorvidBannerItem() override;

    const std::shared_ptr<KSCorvidSessionConfiguring>& configuration() const { return _configuration; }

    virtual std::string title() const { return {}; }
    virtual std::string subTitle() const { return {}; }
    virtual std::string message() const { return {}; }
    virtual std::shared_ptr<const TKImage> categoryImage() const { return nullptr; }
    virtual KSCorvidBannerDefaultActionType defaultActionType() const {
        return KSCorvidBannerDefaultActionType::Open;
    }
    KSCorvidBannerDefaultActionType effectiveDefaultActionType() const;
    virtual std::optional<Date> sourceDate() const { return std::nullopt; }
    // Runs when the user puts the banner away; none by default.
    virtual KSUIBannerActionBlock ignoreAction() const { return nullptr; }
    // Choosing the banner offers its sub-actions first.
    virtual bool shouldShowModalSubActions() const { return false; }
    // The object is this item, or (in the kinds below) what it was made for.
    virtual bool matchesContext(const Object& context) const { return &context == this; }

    void addObserver(const std::shared_ptr<KSCorvidBannerItemObserver>& observer) {
        _observers.add(observer);
    }
    void removeObserver(const KSCorvidBannerItemObserver* observer) { _observers.remove(observer); }
    // Kinds refresh their fields first, then call this.
    virtual void reloadDisplayProperties();

protected:
    // A configuration is required.
    explicit KSCorvidBannerItem(std::shared_ptr<KSCorvidSessionConfiguring> configuration);
    // Starts watching the call state; run once the item is owned.
    void _observeCallState();

private:
    static bool _inCallOrVidlink();

    std::shared_ptr<KSCorvidSessionConfiguring> _configuration;
    ObserverList<KSCorvidBannerItemObserver> _observers;
};

// Whether a banner item is one of the car's.
bool KSIsCorvidBannerItem(const KSUIBannerItem& item);
