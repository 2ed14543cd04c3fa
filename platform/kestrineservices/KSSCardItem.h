#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TKImage;

// A pass that another process wants on the lock screen while it is relevant:
// its identifier, what describes it (user info) and, once the shell has made
// one, a thumbnail of the pass. Two items are equal when identifier, title,
// body and user info are; the thumbnail does not count. Main thread.
class KSSCardItem final : public Object {
public:
    // User-info keys: the pass identifiers and manifest hashes (parallel
    // arrays of strings) and which entry of both to use (an unsigned number).
    static constexpr const char* kUniqueIDsKey = "uniqueIDs";
    static constexpr const char* kManifestHashesKey = "manifestHashes";
    static constexpr const char* kSeedIndexKey = "seedIndex";

    KSSCardItem(std::string identifier, Value userInfo) : _identifier(std::move(identifier)), _userInfo(std::move(userInfo)) {}

    const std::string& identifier() const { return _identifier; }
    const Value& userInfo() const { return _userInfo; }
    const std::string& title() const { return _title; }
    void setTitle(std::string title) { _title = std::move(title); }
    const std::string& subtitle() const { return _subtitle; }
    void setSubtitle(std::string subtitle) { _subtitle = std::move(subtitle); }
    const std::string& body() const { return _body; }
    void setBody(std::string body) { _body = std::move(body); }
    // What kind of card it is, for the notification it becomes.
    const std::string& categoryIdentifier() const { return _categoryIdentifier; }
    void setCategoryIdentifier(std::string identifier) { _categoryIdentifier = std::move(identifier); }
    // The encoded image of the card's icon; empty: none.
    const std::vector<std::uint8_t>& iconData() const { return _iconData; }
    void setIconData(std::vector<std::uint8_t> data) { _iconData = std::move(data); }
    // Revealing the pass asks for the passcode even where cards may show while locked.
    bool requiresPasscode() const { return _requiresPasscode; }
    void setRequiresPasscode(bool required) { _requiresPasscode = required; }
    // The lock-screen plug-in that reveals the pass.
    const std::string& bundleName() const { return _bundleName; }
    void setBundleName(std::string name) { _bundleName = std::move(name); }
    const std::shared_ptr<TKImage>& thumbnail() const { return _thumbnail; }
    void setThumbnail(std::shared_ptr<TKImage> thumbnail) { _thumbnail = std::move(thumbnail); }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

    // The string of `key`'s array at the seed index (entry 0 when the index
    // is at or past the array's end); none for an empty or missing array.
    std::optional<std::string> seededEntryForKey(const char* key) const;

private:
    std::string _identifier;
    Value _userInfo;
    std::string _title;
    std::string _subtitle;
    std::string _body;
    std::string _categoryIdentifier;
    std::vector<std::uint8_t> _iconData;
    bool _requiresPasscode = false;
    std::string _bundleName;
    std::shared_ptr<TKImage> _thumbnail;
};

// The card-items service, "com.orvane.kestrine.carditemscontroller": each
// client names itself and sends its whole current set of items.
class KSCardItemsControllerRemoteInterface {
public:
    static constexpr const char* kServiceName = "com.orvane.kestrine.carditemscontroller";
    // What a client must hold (the boolean YES) to be served.
    static constexpr const char* kEntitlement = "com.orvane.kestrine.carditems";
    using ItemsHandler =
        std::function<void(const std::vector<std::shared_ptr<KSSCardItem>>& items, const std::optional<std::string>& error)>;

    virtual ~KSCardItemsControllerRemoteInterface() = default;
    virtual void setCardItemsForControllerWithIdentifier(const std::vector<std::shared_ptr<KSSCardItem>>& items,
                                                         const std::string& identifier) = 0;
    virtual void getCardItemsForControllerWithIdentifierWithHandler(const std::string& identifier,
                                                                    ItemsHandler handler) = 0;
};
