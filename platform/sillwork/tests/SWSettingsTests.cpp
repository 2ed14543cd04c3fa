#include "sillwork/SWMutableSettings.h"
#include "sillwork/SWSettingFlag.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A stand-in for the shell's records: names keys 1 and 6, shows key 6's value its own way.
struct KeyNames final : SWSettingDescriptionProvider {
    std::optional<std::string> keyDescriptionForSetting(SWSettingKey setting) const override {
        switch (setting) {
        case 1:
            return "noAnimate";
        case 6:
            return "url";
        default:
            return std::nullopt;
        }
    }
    std::optional<std::string> valueDescriptionForFlagObjectOfSetting(SWSettingFlag flag, const Value& object,
                                                                      SWSettingKey setting) const override {
        if (setting == 6) {
            EXPECT_EQ(flag, SWSettingFlagNotSet);
            return "<" + object.stringValue() + ">";
        }
        return std::nullopt;
    }
};

struct Token final : Object {};

// The shape of the shell's records: owns a store, names its keys, and shows
// "(empty)" or the store in its body.
struct Record final : Object, SWDescriptionProviding {
    KeyNames names;
    std::shared_ptr<SWMutableSettings> settings = std::make_shared<SWMutableSettings>();

    Record() { settings->setDescriptionProvider(&names); }
    ~Record() override { settings->setDescriptionProvider(nullptr); }

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override { return SWDescriptionBuilder(this); }
    SWDescriptionBuilder descriptionBuilderWithMultilinePrefix(std::string_view prefix) const override {
        SWDescriptionBuilder builder = succinctDescriptionBuilder();
        if (settings->isEmpty()) {
            builder.appendString("(empty)");
        } else {
            builder.appendBodySectionWithNameMultilinePrefixBlock({}, prefix, [&] { builder.appendObject(settings); });
        }
        return builder;
    }
};

std::string proemOf(const Object& object) {
    std::string text = object.Object::description();
    return text.substr(0, text.size() - 1);
}

TEST(SWSettingFlagTests, HelpersKeepTheThreeStatesApart) {
    struct Case {
        SWSettingFlag flag;
        bool isYes;
        bool isExplicitNo;
    };
    for (const Case& c : std::vector<Case>{{SWSettingFlagYes, true, false},
                                           {SWSettingFlagNo, false, true},
                                           {SWSettingFlagNotSet, false, false}}) {
        EXPECT_EQ(SWSettingFlagIsYes(c.flag), c.isYes) << c.flag;
        EXPECT_EQ(SWSettingFlagIsExplicitNo(c.flag), c.isExplicitNo) << c.flag;
    }
    EXPECT_EQ(SWSettingFlagNotSet, 9223372036854775807);
    EXPECT_EQ(SWSettingFlagForBool(true), SWSettingFlagYes);
    EXPECT_EQ(SWSettingFlagForBool(false), SWSettingFlagNo);
    EXPECT_EQ(SWSettingFlagIfYes(true), SWSettingFlagYes);
    EXPECT_EQ(SWSettingFlagIfYes(false), SWSettingFlagNotSet);
}

TEST(SWSettingsTests, StoringNotSetOrNullRemovesTheKey) {
    SWMutableSettings settings;
    EXPECT_TRUE(settings.isEmpty());
    EXPECT_EQ(settings.flagForSetting(1), SWSettingFlagNotSet);
    EXPECT_TRUE(settings.objectForSetting(1).isNull());

    settings.setFlagForSetting(SWSettingFlagNo, 1);
    settings.setObjectForSetting("http://example.org", 6);
    EXPECT_EQ(settings.flagForSetting(1), SWSettingFlagNo);
    EXPECT_EQ(settings.objectForSetting(6), Value("http://example.org"));
    EXPECT_EQ(settings.allSettings(), (std::vector<SWSettingKey>{1, 6}));

    settings.setFlagForSetting(SWSettingFlagNotSet, 1);
    settings.setObjectForSetting(nullptr, 6);
    EXPECT_EQ(settings.flagForSetting(1), SWSettingFlagNotSet);
    EXPECT_TRUE(settings.isEmpty());
}

TEST(SWSettingsTests, AKeyHoldsAFlagOrAnObjectNeverBoth) {
    SWMutableSettings settings;
    settings.setObjectForSetting(2.5, 2);
    settings.setFlagForSetting(SWSettingFlagYes, 2);
    EXPECT_TRUE(settings.objectForSetting(2).isNull());
    EXPECT_EQ(settings.flagForSetting(2), SWSettingFlagYes);
    settings.setObjectForSetting(2.5, 2);
    EXPECT_EQ(settings.flagForSetting(2), SWSettingFlagNotSet);
    EXPECT_EQ(settings.count(), 1u);
}

TEST(SWSettingsTests, ApplyingAnotherStoreLetsItsKeysWin) {
    SWMutableSettings target;
    target.setFlagForSetting(SWSettingFlagYes, 1);
    target.setObjectForSetting("kept", 2);
    target.setFlagForSetting(SWSettingFlagYes, 4);
    SWMutableSettings later;
    later.setFlagForSetting(SWSettingFlagNo, 1);
    later.setFlagForSetting(SWSettingFlagYes, 3);
    later.setObjectForSetting("replaces a flag", 4);

    target.applySettings(&later);
    EXPECT_EQ(target.flagForSetting(1), SWSettingFlagNo);
    EXPECT_EQ(target.objectForSetting(2), Value("kept"));
    EXPECT_EQ(target.flagForSetting(3), SWSettingFlagYes);
    EXPECT_EQ(target.objectForSetting(4), Value("replaces a flag"));
    EXPECT_EQ(later.count(), 3u);

    auto before = target.copy();
    target.applySettings(nullptr);
    target.applySettings(&target);
    EXPECT_EQ(target, *before);
}

TEST(SWSettingsTests, CopiesAreShallowAndIndependent) {
    auto token = std::make_shared<Token>();
    KeyNames names;
    SWMutableSettings source;
    source.setDescriptionProvider(&names);
    source.setObjectForSetting(token, 6);
    source.setFlagForSetting(SWSettingFlagYes, 1);

    std::shared_ptr<SWSettings> copy = source.copy();
    EXPECT_EQ(std::dynamic_pointer_cast<SWMutableSettings>(copy), nullptr);
    EXPECT_EQ(copy->objectForSetting(6).objectValue(), token);
    EXPECT_EQ(copy->descriptionProvider(), nullptr);

    std::shared_ptr<SWMutableSettings> mutableCopy = source.mutableCopy();
    mutableCopy->setObjectForSetting(nullptr, 6);
    mutableCopy->setFlagForSetting(SWSettingFlagNo, 1);
    EXPECT_EQ(source.objectForSetting(6).objectValue(), token);
    EXPECT_EQ(source.flagForSetting(1), SWSettingFlagYes);
    EXPECT_EQ(copy->flagForSetting(1), SWSettingFlagYes);
}

TEST(SWSettingsTests, StoresWithTheSameKeysAndValuesAreEqual) {
    SWMutableSettings a;
    a.setFlagForSetting(SWSettingFlagYes, 1);
    a.setObjectForSetting(Value::Dictionary{{"k", 1}}, 17);
    auto b = a.copy();
    EXPECT_TRUE(a.isEqual(*b));
    EXPECT_TRUE(b->isEqual(a));
    EXPECT_EQ(a.hash(), b->hash());

    auto c = a.mutableCopy();
    c->setFlagForSetting(SWSettingFlagNo, 1);
    EXPECT_FALSE(a.isEqual(*c));
    EXPECT_FALSE(a.isEqual(Token()));
}

TEST(SWSettingsTests, EnumerationsVisitFlagsAndObjectsInKeyOrder) {
    SWMutableSettings settings;
    settings.setFlagForSetting(SWSettingFlagNo, 30);
    settings.setObjectForSetting("b", 20);
    settings.setFlagForSetting(SWSettingFlagYes, 10);
    settings.setObjectForSetting("a", 5);

    std::vector<std::pair<SWSettingKey, SWSettingFlag>> flags;
    settings.enumerateFlagsWithBlock([&](SWSettingKey key, SWSettingFlag flag) {
        flags.emplace_back(key, flag);
        settings.removeAllSettings();
    });
    EXPECT_EQ(flags, (std::vector<std::pair<SWSettingKey, SWSettingFlag>>{{10, SWSettingFlagYes},
                                                                         {30, SWSettingFlagNo}}));

    settings.setObjectForSetting("b", 20);
    settings.setObjectForSetting("a", 5);
    std::vector<std::string> objects;
    settings.enumerateObjectsWithBlock(
        [&](SWSettingKey key, const Value& object) { objects.push_back(std::to_string(key) + object.stringValue()); });
    EXPECT_EQ(objects, (std::vector<std::string>{"5a", "20b"}));
}

TEST(SWSettingsTests, DescriptionNamesKeysThroughTheProvider) {
    KeyNames names;
    SWMutableSettings settings;
    EXPECT_EQ(settings.description(), proemOf(settings) + ">");

    settings.setDescriptionProvider(&names);
    settings.setObjectForSetting("http://example.org", 6);
    settings.setFlagForSetting(SWSettingFlagYes, 1);
    settings.setFlagForSetting(SWSettingFlagNo, 40);
    settings.setFlagForSetting(7, 41);
    settings.setObjectForSetting(0.25, 42);
    EXPECT_EQ(settings.description(), proemOf(settings) +
                                          "> {\n"
                                          "    noAnimate = YES;\n"
                                          "    url = <http://example.org>;\n"
                                          "    40 = NO;\n"
                                          "    41 = 7;\n"
                                          "    42 = 0.25;\n"
                                          "}");

    settings.setDescriptionProvider(nullptr);
    EXPECT_NE(settings.description().find("    1 = YES;\n"), std::string::npos);
}

TEST(SWSettingsTests, ARecordShowsItsStoreInItsBody) {
    Record record;
    EXPECT_EQ(record.description(), proemOf(record) + "; (empty)>");

    record.settings->setFlagForSetting(SWSettingFlagYes, 1);
    EXPECT_EQ(record.description(), proemOf(record) + "> {\n    " + proemOf(*record.settings) +
                                        "> {\n"
                                        "        noAnimate = YES;\n"
                                        "    };\n"
                                        "}");
}

} // namespace
