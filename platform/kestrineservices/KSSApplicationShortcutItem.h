#pragma once

#include "foundation/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TKView;

// The item that sends feedback on a beta build to the beta-testing
// application, and the key of its user info that holds the build's store
// item identifier (a number).
inline constexpr std::string_view kKSSApplicationShortcutItemTypeSendBetaFeedback =
    "com.orvane.kestrineservices.application-shortcut-item.send-beta-feedback";
inline constexpr std::string_view kKSSApplicationShortcutItemTypeSendBetaFeedbackUserInfoItemIDKey = "itemID";

// The icon of a shortcut item: one of the platform's glyphs, a template image
// of the application's bundle, an image the application made itself, or a
// contact's picture or initials.
class KSSApplicationShortcutIcon {
public:
    enum class Kind { System, Template, CustomImage, Contact };

    virtual ~KSSApplicationShortcutIcon() = default;
    virtual Kind kind() const = 0;
    // The icon's property-list form: a dictionary with its "kind".
    virtual Value propertyList() const = 0;
    bool operator==(const KSSApplicationShortcutIcon& other) const {
        return propertyList() == other.propertyList();
    }

    // The icon a property list describes; nullptr for anything else.
    static std::shared_ptr<const KSSApplicationShortcutIcon> iconFromPropertyList(const Value& propertyList);
};

class KSSApplicationShortcutSystemIcon final : public KSSApplicationShortcutIcon {
public:
    explicit KSSApplicationShortcutSystemIcon(std::int64_t type) : _type(type) {}
    std::int64_t type() const { return _type; }
    Kind kind() const override { return Kind::System; }
    Value propertyList() const override;

private:
    std::int64_t _type;
};

class KSSApplicationShortcutTemplateIcon final : public KSSApplicationShortcutIcon {
public:
    explicit KSSApplicationShortcutTemplateIcon(std::string templateImageName)
        : _templateImageName(std::move(templateImageName)) {}
    const std::string& templateImageName() const { return _templateImageName; }
    Kind kind() const override { return Kind::Template; }
    Value propertyList() const override;

private:
    std::string _templateImageName;
};

// An image the item carries: drawn as it is, or as a template masked like
// the glyphs. Its data type says how the data is encoded (0: PNG).
class KSSApplicationShortcutCustomImageIcon final : public KSSApplicationShortcutIcon {
public:
    explicit KSSApplicationShortcutCustomImageIcon(Value::Bytes imageData, std::int64_t dataType = 0,
                                                   bool isTemplate = false)
        : _imageData(std::move(imageData)), _dataType(dataType), _isTemplate(isTemplate) {}
    const Value::Bytes& imageData() const { return _imageData; }
    std::int64_t dataType() const { return _dataType; }
    bool isTemplate() const { return _isTemplate; }
    Kind kind() const override { return Kind::CustomImage; }
    Value propertyList() const override;

private:
    Value::Bytes _imageData;
    std::int64_t _dataType;
    bool _isTemplate;
};

// A contact: its picture when the item carries one, else its initials.
class KSSApplicationShortcutContactIcon final : public KSSApplicationShortcutIcon {
public:
    KSSApplicationShortcutContactIcon(std::string firstName, std::string lastName,
                                      std::optional<Value::Bytes> imageData)
        : _firstName(std::move(firstName)), _lastName(std::move(lastName)), _imageData(std::move(imageData)) {
    }
    const std::string& firstName() const { return _firstName; }
    const std::string& lastName() const { return _lastName; }
    const std::optional<Value::Bytes>& imageData() const { return _imageData; }
    Kind kind() const override { return Kind::Contact; }
    Value propertyList() const override;

private:
    std::string _firstName;
    std::string _lastName;
    std::optional<Value::Bytes> _imageData;
};

// A quick action of an application's home-screen icon. Items are values:
// copies are independent, and two items are equal when every field is.
class KSSApplicationShortcutItem {
public:
    KSSApplicationShortcutItem(std::string type, std::string localizedTitle)
        : _type(std::move(type)), _localizedTitle(std::move(localizedTitle)) {}

    const std::string& type() const { return _type; }
    const std::string& localizedTitle() const { return _localizedTitle; }
    const std::optional<std::string>& localizedSubtitle() const { return _localizedSubtitle; }
    void setLocalizedSubtitle(std::optional<std::string> subtitle) {
        _localizedSubtitle = std::move(subtitle);
    }
    const std::shared_ptr<const KSSApplicationShortcutIcon>& icon() const { return _icon; }
    void setIcon(std::shared_ptr<const KSSApplicationShortcutIcon> icon) { _icon = std::move(icon); }
    // A property list the application gets back when the item is chosen.
    const Value& userInfo() const { return _userInfo; }
    void setUserInfo(Value userInfo) { _userInfo = std::move(userInfo); }
    // The application the item launches instead of its own.
    const std::optional<std::string>& bundleIdentifierToLaunch() const { return _bundleIdentifierToLaunch; }
    void setBundleIdentifierToLaunch(std::optional<std::string> bundleIdentifier) {
        _bundleIdentifierToLaunch = std::move(bundleIdentifier);
    }

    // A badge the menu shows at the corner of the item's icon (the shell's
    // unread-notification items carry their application's). It lives in this
    // process only: the property-list form leaves it out.
    const std::shared_ptr<TKView>& badgeView() const { return _badgeView; }
    void setBadgeView(std::shared_ptr<TKView> badgeView) { _badgeView = std::move(badgeView); }

    bool operator==(const KSSApplicationShortcutItem& other) const;

    // The item's property-list form, a dictionary that round-trips every field.
    Value propertyList() const;
    // The item a property list describes; none for anything else (no
    // dictionary, or no string type and title).
    static std::optional<KSSApplicationShortcutItem> itemFromPropertyList(const Value& propertyList);
    // An array of items' forms, and back; elements that describe no item are left out.
    static Value propertyListForItems(const std::vector<KSSApplicationShortcutItem>& items);
    static std::vector<KSSApplicationShortcutItem> itemsFromPropertyList(const Value& propertyList);

    // An item that a bundle declares under "TKApplicationShortcutItems"; none
    // for a declaration without a type or a title.
    static std::optional<KSSApplicationShortcutItem> itemFromBundleDeclaration(const Value& declaration);
    // The items of a bundle's declarations, in order, leaving out those that
    // make none.
    static std::vector<KSSApplicationShortcutItem> itemsFromBundleDeclarations(const Value::Array& declarations);

private:
    std::string _type;
    std::string _localizedTitle;
    std::optional<std::string> _localizedSubtitle;
    std::shared_ptr<const KSSApplicationShortcutIcon> _icon;
    Value _userInfo;
    std::optional<std::string> _bundleIdentifierToLaunch;
    std::shared_ptr<TKView> _badgeView;
};

// The answer to a shortcut fetch: each list only when it was asked for (and
// the application is known).
class KSSApplicationShortcutServiceFetchResult {
public:
    using Items = std::optional<std::vector<KSSApplicationShortcutItem>>;

    KSSApplicationShortcutServiceFetchResult(Items staticApplicationShortcutItems,
                                             Items dynamicApplicationShortcutItems)
        : _static(std::move(staticApplicationShortcutItems)),
          _dynamic(std::move(dynamicApplicationShortcutItems)) {}

    const Items& staticApplicationShortcutItems() const { return _static; }
    const Items& dynamicApplicationShortcutItems() const { return _dynamic; }

    // A dictionary with "static" and "dynamic" when present, and back.
    Value propertyList() const;
    static std::optional<KSSApplicationShortcutServiceFetchResult>
    resultFromPropertyList(const Value& propertyList);

private:
    Items _static;
    Items _dynamic;
};
