#include "kestrineservices/KSSApplicationShortcutItem.h"

namespace {

constexpr const char* kKindKey = "kind";

std::optional<Value::Bytes> dataFor(const Value& value) {
    return value.isData() ? std::optional<Value::Bytes>(value.dataValue()) : std::nullopt;
}

void setIfPresent(Value& dictionary, const char* key, const std::optional<std::string>& string) {
    if (string) {
        dictionary.set(key, Value(*string));
    }
}

} // namespace

Value KSSApplicationShortcutSystemIcon::propertyList() const {
    return Value{{kKindKey, Value("system")}, {"type", Value(_type)}};
}

Value KSSApplicationShortcutTemplateIcon::propertyList() const {
    return Value{{kKindKey, Value("template")}, {"templateImageName", Value(_templateImageName)}};
}

Value KSSApplicationShortcutCustomImageIcon::propertyList() const {
    return Value{{kKindKey, Value("customImage")},
                 {"imageData", Value(_imageData)},
                 {"dataType", Value(_dataType)},
                 {"isTemplate", Value(_isTemplate)}};
}

Value KSSApplicationShortcutContactIcon::propertyList() const {
    Value form{
        {kKindKey, Value("contact")}, {"firstName", Value(_firstName)}, {"lastName", Value(_lastName)}};
    if (_imageData) {
        form.set("imageData", Value(*_imageData));
    }
    return form;
}

std::shared_ptr<const KSSApplicationShortcutIcon>
KSSApplicationShortcutIcon::iconFromPropertyList(const Value& propertyList) {
    const std::string kind = propertyList[kKindKey].stringValue("");
    if (kind == "system" && propertyList["type"].isInteger()) {
        return std::make_shared<KSSApplicationShortcutSystemIcon>(propertyList["type"].integerValue());
    }
    if (kind == "template" && propertyList["templateImageName"].isString()) {
        return std::make_shared<KSSApplicationShortcutTemplateIcon>(
            propertyList["templateImageName"].stringValue());
    }
    if (kind == "customImage" && propertyList["imageData"].isData()) {
        return std::make_shared<KSSApplicationShortcutCustomImageIcon>(propertyList["imageData"].dataValue(),
                                                                       propertyList["dataType"].integerValue(0),
                                                                       propertyList["isTemplate"].boolValue(false));
    }
    if (kind == "contact") {
        return std::make_shared<KSSApplicationShortcutContactIcon>(propertyList["firstName"].stringValue(""),
                                                                   propertyList["lastName"].stringValue(""),
                                                                   dataFor(propertyList["imageData"]));
    }
    return nullptr;
}

bool KSSApplicationShortcutItem::operator==(const KSSApplicationShortcutItem& other) const {
    return _badgeView == other._badgeView && propertyList() == other.propertyList();
}

Value KSSApplicationShortcutItem::propertyList() const {
    Value form{{"type", Value(_type)}, {"localizedTitle", Value(_localizedTitle)}};
    setIfPresent(form, "localizedSubtitle", _localizedSubtitle);
    setIfPresent(form, "bundleIdentifierToLaunch", _bundleIdentifierToLaunch);
    if (_icon) {
        form.set("icon", _icon->propertyList());
    }
    if (!_userInfo.isNull()) {
        form.set("userInfo", _userInfo);
    }
    return form;
}

std::optional<KSSApplicationShortcutItem>
KSSApplicationShortcutItem::itemFromPropertyList(const Value& propertyList) {
    if (!propertyList["type"].isString() || !propertyList["localizedTitle"].isString()) {
        return std::nullopt;
    }
    KSSApplicationShortcutItem item(propertyList["type"].stringValue(),
                                    propertyList["localizedTitle"].stringValue());
    item.setLocalizedSubtitle(propertyList["localizedSubtitle"].asString());
    item.setBundleIdentifierToLaunch(propertyList["bundleIdentifierToLaunch"].asString());
    item.setIcon(KSSApplicationShortcutIcon::iconFromPropertyList(propertyList["icon"]));
    item.setUserInfo(propertyList["userInfo"]);
    return item;
}

Value KSSApplicationShortcutItem::propertyListForItems(const std::vector<KSSApplicationShortcutItem>& items) {
    Value::Array forms;
    forms.reserve(items.size());
    for (const auto& item : items) {
        forms.push_back(item.propertyList());
    }
    return Value(std::move(forms));
}

std::vector<KSSApplicationShortcutItem>
KSSApplicationShortcutItem::itemsFromPropertyList(const Value& propertyList) {
    std::vector<KSSApplicationShortcutItem> items;
    if (!propertyList.isArray()) {
        return items;
    }
    for (const Value& form : propertyList.arrayValue()) {
        if (auto item = itemFromPropertyList(form)) {
            items.push_back(std::move(*item));
        }
    }
    return items;
}

std::optional<KSSApplicationShortcutItem>
KSSApplicationShortcutItem::itemFromBundleDeclaration(const Value& declaration) {
    const Value& type = declaration["TKApplicationShortcutItemType"];
    const Value& title = declaration["TKApplicationShortcutItemTitle"];
    if (!type.isString() || !title.isString()) {
        return std::nullopt;
    }
    KSSApplicationShortcutItem item(type.stringValue(), title.stringValue());
    item.setLocalizedSubtitle(declaration["TKApplicationShortcutItemSubtitle"].asString());
    if (const auto file = declaration["TKApplicationShortcutItemIconFile"].asString()) {
        item.setIcon(std::make_shared<KSSApplicationShortcutTemplateIcon>(*file));
    } else if (declaration["TKApplicationShortcutItemIconType"].isInteger()) {
        item.setIcon(std::make_shared<KSSApplicationShortcutSystemIcon>(
            declaration["TKApplicationShortcutItemIconType"].integerValue()));
    }
    item.setUserInfo(declaration["TKApplicationShortcutItemUserInfo"]);
    return item;
}

std::vector<KSSApplicationShortcutItem>
KSSApplicationShortcutItem::itemsFromBundleDeclarations(const Value::Array& declarations) {
    std::vector<KSSApplicationShortcutItem> items;
    for (const Value& declaration : declarations) {
        if (auto item = itemFromBundleDeclaration(declaration)) {
            items.push_back(std::move(*item));
        }
    }
    return items;
}

Value KSSApplicationShortcutServiceFetchResult::propertyList() const {
    Value form = Value(Value::Dictionary());
    if (_static) {
        form.set("static", KSSApplicationShortcutItem::propertyListForItems(*_static));
    }
    if (_dynamic) {
        form.set("dynamic", KSSApplicationShortcutItem::propertyListForItems(*_dynamic));
    }
    return form;
}

std::optional<KSSApplicationShortcutServiceFetchResult>
KSSApplicationShortcutServiceFetchResult::resultFromPropertyList(const Value& propertyList) {
    if (!propertyList.isDictionary()) {
        return std::nullopt;
    }
    const auto items = [&propertyList](const char* key) -> Items {
        if (!propertyList[key].isArray()) {
            return std::nullopt;
        }
        return KSSApplicationShortcutItem::itemsFromPropertyList(propertyList[key]);
    };
    return KSSApplicationShortcutServiceFetchResult(items("static"), items("dynamic"));
}
