/*
 * Checks that a notification request survives archiving and that the reader refuses bad data. One
 * test sends requests through archivedDataWithRequest and requestWithArchivedData and compares the
 * fields; the other gives the reader hand-built bytes and expects a null result with a matching
 * reason in the error string.
 */
#include "usernotifications/UserNotificationRequestArchive.h"

#include "foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace UserNotificationRequestArchive;

// Puts the given root under kRootKey, so a case built with it gets past the missing-root refusal
// and reaches the checks on class and fields.
Value::Bytes archiveOf(const Value& root) {
    return PropertyList::write(Value{{kRootKey, root}}, PropertyList::Format::Binary).bytes;
}

} // namespace

TEST(UserNotificationRequestArchiveTests, ARequestComesBackWithEveryField) {
    const UserNotificationRequest request("alarm-1", "Wake up", "7:00", Value{{"ClockAlarmIdentifier", Value("A1")}},
                                          Date::withTimeIntervalSinceReferenceDate(1000));
    std::string error;
    const UserNotificationRequestRef back = requestWithArchivedData(archivedDataWithRequest(request), error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(back->identifier(), "alarm-1");
    EXPECT_EQ(back->title(), "Wake up");
    EXPECT_EQ(back->body(), "7:00");
    EXPECT_EQ(back->userInfo()["ClockAlarmIdentifier"].stringValue(), "A1");
    EXPECT_EQ(back->triggerDate(), Date::withTimeIntervalSinceReferenceDate(1000));

    // With no date, empty texts and a null userInfo the request must still be accepted, and the
    // missing date must come back as missing, not as some default date.
    const UserNotificationRequest undated("now", "", "", Value(), std::nullopt);
    const UserNotificationRequestRef immediate = requestWithArchivedData(archivedDataWithRequest(undated), error);
    ASSERT_NE(immediate, nullptr) << error;
    EXPECT_FALSE(immediate->triggerDate());
}

// In the wrong-type case the class is right and the title and body are strings, so the number 7 as
// identifier is the one mistyped value.
TEST(UserNotificationRequestArchiveTests, AnythingButARequestIsRefusedWithItsReason) {
    const struct {
        const char* name;
        Value::Bytes data;
        const char* reason;
    } cases[] = {
        {"no archive", Value::Bytes{'x', 'y'}, "not an archive"},
        {"no root", PropertyList::write(Value{{"other", Value(1)}}, PropertyList::Format::Binary).bytes,
         "no root object"},
        {"another class", archiveOf(Value{{kClassKey, Value("Payload")}, {"identifier", Value("a")}}),
         "class not allowed: Payload"},
        {"no class", archiveOf(Value{{"identifier", Value("a")}}), "class not allowed: (none)"},
        {"wrong field type",
         archiveOf(Value{{kClassKey, Value(kRequestClassName)}, {"identifier", Value(7)}, {"title", Value("")},
                         {"body", Value("")}}),
         "a field of the wrong type"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        std::string error;
        EXPECT_EQ(requestWithArchivedData(test.data, error), nullptr);
        // A substring is enough, so the message may carry more detail around the reason.
        EXPECT_NE(error.find(test.reason), std::string::npos) << error;
    }
}
