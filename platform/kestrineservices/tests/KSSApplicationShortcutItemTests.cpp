/*
 * Writes a shortcut item out as a property list, reads it back and compares the two, then reads a
 * hand-written icon form without data type or template flag, which must come out as 0 and false.
 */
#include "kestrineservices/KSSApplicationShortcutItem.h"

#include <gtest/gtest.h>

#include <memory>

TEST(KSSApplicationShortcutItemTests, AnItemsPropertyListKeepsItsImageIconsDataTypeAndTemplateFlag) {
    KSSApplicationShortcutItem item("com.example.pause", "Pause");
    // A form without the flag reads back as false, so a true flag shows that it was written and
    // read.
    item.setIcon(std::make_shared<KSSApplicationShortcutCustomImageIcon>(Value::Bytes{1, 2, 3}, 0, true));
    const auto back = KSSApplicationShortcutItem::itemFromPropertyList(item.propertyList());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, item);
    const auto icon = std::dynamic_pointer_cast<const KSSApplicationShortcutCustomImageIcon>(back->icon());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->imageData(), (Value::Bytes{1, 2, 3}));
    EXPECT_EQ(icon->dataType(), 0);
    EXPECT_TRUE(icon->isTemplate());

    // A form written without them is a PNG drawn as it is.
    const auto older = KSSApplicationShortcutIcon::iconFromPropertyList(
        Value{{"kind", Value("customImage")}, {"imageData", Value(Value::Bytes{4})}});
    // The cast also answers null for a null icon, so the check below covers a refused form too.
    const auto plain = std::dynamic_pointer_cast<const KSSApplicationShortcutCustomImageIcon>(older);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->isTemplate());
    EXPECT_EQ(plain->dataType(), 0);
    EXPECT_FALSE(*plain == KSSApplicationShortcutCustomImageIcon(Value::Bytes{4}, 0, true)) << "the flag counts in equality";
}
