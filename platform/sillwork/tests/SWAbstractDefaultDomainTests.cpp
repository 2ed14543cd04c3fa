/*
 * Tests how a default domain maps property names to keys of a UserDefaults store, with typed
 * reads, writes and fallback defaults. ExampleDomain binds its properties in one hook and makes
 * the base class helpers public, so a test can work through the domain and look at the same data
 * from the other side through `domainStore`. Values put straight into the store exercise the typed
 * reads, while values written through the domain are read back from a second domain object.
 * `bindCount` records how often the hook ran and goes back to 0 before each test.
 */
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/UserDefaults.h"
#include "harness/TestEnvironment.h"
#include "sillwork/SWAbstractDefaultDomain.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

constexpr const char* kDomain = "com.example.defaultdomain";

// A domain with one property of each kind the helpers read.
class ExampleDomain final : public SWAbstractDefaultDomain {
public:
    // Shared by all instances, and atomic because the hook may run on whichever thread uses a
    // domain first.
    static inline std::atomic<int> bindCount = 0;

    ExampleDomain() : SWAbstractDefaultDomain(kDomain) {}

    using SWAbstractDefaultDomain::arrayForProperty;
    using SWAbstractDefaultDomain::bindPropertyWithDefaultKeyToDefaultValueOptions;
    using SWAbstractDefaultDomain::boolForProperty;
    using SWAbstractDefaultDomain::dateForProperty;
    using SWAbstractDefaultDomain::dictionaryForProperty;
    using SWAbstractDefaultDomain::integerForProperty;
    using SWAbstractDefaultDomain::optionalDoubleForProperty;
    using SWAbstractDefaultDomain::removeValueForProperty;
    using SWAbstractDefaultDomain::setValueForProperty;
    using SWAbstractDefaultDomain::store;
    using SWAbstractDefaultDomain::stringArrayForProperty;
    using SWAbstractDefaultDomain::stringForProperty;
    using SWAbstractDefaultDomain::unsignedIntegerForProperty;

private:
    // Runs on first use, not during construction: a virtual call made in the base class
    // constructor would not reach this override.
    void _bindAndRegisterDefaults() override {
        ++bindCount;
        constexpr SWDefaultBindingOptions registered = SWDefaultBindingOptionRegisterDefault;
        bindPropertyWithDefaultKeyToDefaultValueOptions("enabled", "Enabled", true, registered);
        bindPropertyWithDefaultKeyToDefaultValueOptions("count", "Count", 7, registered);
        bindPropertyWithDefaultKeyToDefaultValueOptions("unread", "Unread", 0, registered);
        // A null default makes an absent value read as nothing, where "count" falls back to 7.
        bindPropertyWithDefaultKeyToDefaultValueOptions("name", "Name", nullptr, registered);
        bindPropertyWithDefaultKeyToDefaultValueOptions("names", "Names", nullptr, registered);
        bindPropertyWithDefaultKeyToDefaultValueOptions("interval", "Interval", nullptr, registered);
        bindPropertyWithDefaultKeyToDefaultValueOptions("when", "When", nullptr, registered);
        bindPropertyWithDefaultKeyToDefaultValueOptions("state", "State", nullptr, registered);
        bindPropertyWithDefaultKeyToDefaultValueOptions("items", "Items", nullptr, registered);
        // Bound without the register option, so the 3 is known to the domain alone.
        bindPropertyWithDefaultKeyToDefaultValueOptions("unregistered", "Unregistered", 3, 0);
    }
};

// Turns an empty optional into a null Value, so one `expected` column can serve optional and plain
// reads alike.
Value optionalValue(const auto& optional) {
    return optional ? Value(*optional) : Value();
}

class SWAbstractDefaultDomainTests : public testing::Test {
protected:
    void SetUp() override { ExampleDomain::bindCount = 0; }

    static std::shared_ptr<UserDefaults> domainStore() { return UserDefaults::forDomain(kDomain); }
};

// Each row stores one raw value, reads it through a fresh domain and compares. A value of the
// wrong type has to behave like an absent one: an array under "Count" reads as 7, the bound
// default, and a number under "Name" reads as null.
TEST_F(SWAbstractDefaultDomainTests, ReadsGiveTheStoredValueOfTheRightTypeElseTheDefault) {
    struct Case {
        const char* name;
        const char* key;
        Value stored; // null: nothing stored
        std::function<Value(const ExampleDomain&)> read;
        Value expected;
    };
    auto readBool = [](const ExampleDomain& d) { return Value(d.boolForProperty("enabled")); };
    auto readCount = [](const ExampleDomain& d) { return Value(d.integerForProperty("count")); };
    auto readName = [](const ExampleDomain& d) { return optionalValue(d.stringForProperty("name")); };
    auto readInterval = [](const ExampleDomain& d) {
        return optionalValue(d.optionalDoubleForProperty("interval"));
    };
    auto readWhen = [](const ExampleDomain& d) { return optionalValue(d.dateForProperty("when")); };
    const Date date = Date::withTimeIntervalSinceReferenceDate(1000);
    // Booleans accept numbers but do not parse strings. The stored 0 reads as false, while the
    // stored "no" is passed over and gives the default, true; a default of false would not tell
    // the two outcomes apart.
    const Case cases[] = {
        {"absent Boolean", "Enabled", nullptr, readBool, true},
        {"stored Boolean", "Enabled", false, readBool, false},
        {"Boolean stored as a number", "Enabled", 0, readBool, false},
        {"Boolean stored as a string", "Enabled", "no", readBool, true},
        {"absent integer", "Count", nullptr, readCount, 7},
        {"stored integer", "Count", 42, readCount, 42},
        {"integer stored as an array", "Count", Value::array({1}), readCount, 7},
        {"absent unsigned", "Unread", nullptr,
         [](const ExampleDomain& d) { return Value(d.unsignedIntegerForProperty("unread")); }, 0},
        {"absent string", "Name", nullptr, readName, nullptr},
        {"stored string", "Name", "Ada", readName, "Ada"},
        {"string stored as a number", "Name", 5, readName, nullptr},
        {"absent number", "Interval", nullptr, readInterval, nullptr},
        {"stored number", "Interval", 2.5, readInterval, 2.5},
        {"absent date", "When", nullptr, readWhen, nullptr},
        {"stored date", "When", date, readWhen, date},
        {"absent dictionary", "State", nullptr,
         [](const ExampleDomain& d) { return d.dictionaryForProperty("state"); }, nullptr},
        {"dictionary stored as a string", "State", "x",
         [](const ExampleDomain& d) { return d.dictionaryForProperty("state"); }, nullptr},
        {"stored array", "Items", Value::array({1, "two"}),
         [](const ExampleDomain& d) { return d.arrayForProperty("items"); }, Value::array({1, "two"})},
        {"default kept out of the store", "Unregistered", nullptr,
         [](const ExampleDomain& d) { return Value(d.integerForProperty("unregistered")); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        domainStore()->setObjectForKey(c.stored, c.key);
        ExampleDomain domain;
        EXPECT_EQ(c.read(domain), c.expected);
        // Several rows share a key, so what this row stored must not be left for the next one.
        domainStore()->removeObjectForKey(c.key);
    }
}

// A registered default is visible to code that opens the store directly and knows nothing of the
// domain; one bound without registration is not.
TEST_F(SWAbstractDefaultDomainTests, OnlyRegisteredDefaultsAreSeenByOtherReadersOfTheStore) {
    ExampleDomain domain;
    EXPECT_EQ(domain.keyForProperty("enabled"), "Enabled");
    // Asking for the key of an unbound property gives nullopt, whereas reading or writing such a
    // property raises.
    EXPECT_EQ(domain.keyForProperty("missing"), std::nullopt);
    EXPECT_TRUE(domainStore()->boolForKey("Enabled"));
    EXPECT_EQ(domainStore()->integerForKey("Count"), 7);
    // The domain would answer 3 for this property, yet the store holds nothing under its key.
    EXPECT_TRUE(domainStore()->objectForKey("Unregistered").isNull());
}

// Writes through one domain object, resets the singletons, then reads through a new object, so the
// values cannot come from anything the first object held. The stored values differ from the
// defaults (false against true, "Grace" against nothing), so falling back to a default would show.
TEST_F(SWAbstractDefaultDomainTests, WritesGoUnderTheKeyAndSurviveARestart) {
    {
        ExampleDomain domain;
        domain.setValueForProperty(false, "enabled");
        // The optional is spelled out because an empty one is also a legal argument, used further
        // down to clear the property.
        domain.setValueForProperty(std::optional<std::string>("Grace"), "name");
        domain.setValueForProperty(std::optional<std::vector<std::string>>({"a", "b"}), "names");
        domain.setValueForProperty(Value{{"side", 1}}, "state");
        EXPECT_EQ(domainStore()->objectForKey("Name"), Value("Grace"));
    }
    // Comes after the inner scope has destroyed the first domain, so no domain object lives across
    // the reset.
    SingletonRegistry::resetAll();
    ExampleDomain restarted;
    EXPECT_FALSE(restarted.boolForProperty("enabled"));
    EXPECT_EQ(restarted.stringForProperty("name"), "Grace");
    EXPECT_EQ(restarted.stringArrayForProperty("names"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(restarted.dictionaryForProperty("state"), (Value{{"side", 1}}));

    // Nothing, null and removal all bring the default back.
    restarted.setValueForProperty(std::optional<std::string>(), "name");
    restarted.setValueForProperty(std::optional<std::vector<std::string>>(), "names");
    restarted.setValueForProperty(Value(), "state");
    restarted.removeValueForProperty("enabled");
    EXPECT_EQ(restarted.stringForProperty("name"), std::nullopt);
    EXPECT_EQ(restarted.stringArrayForProperty("names"), std::nullopt);
    EXPECT_TRUE(restarted.dictionaryForProperty("state").isNull());
    // Back to true, the bound default, although false had been stored.
    EXPECT_TRUE(restarted.boolForProperty("enabled"));
}

// One bad element does not spoil the array: of three elements the number 7 is dropped, the two
// strings keep their order, and a single log record is written.
TEST_F(SWAbstractDefaultDomainTests, StringArraysLeaveOutAndLogElementsOfAnotherType) {
    domainStore()->setObjectForKey(Value::array({"com.example.one", 7, "com.example.two"}), "Names");
    ExampleDomain domain;
    EXPECT_EQ(domain.stringArrayForProperty("names"),
              (std::vector<std::string>{"com.example.one", "com.example.two"}));
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("that is not a string").size(), 1u);

    // Written while the domain is alive, so the read below also shows that it follows the store
    // and does not keep its earlier answer. An empty array reads as an empty vector, which differs
    // from the nullopt of an absent value.
    domainStore()->setObjectForKey(Value::array({}), "Names");
    EXPECT_EQ(domain.stringArrayForProperty("names"), std::vector<std::string>{});
}

// Programming errors raise and do not fall back to a default: using a property that was never
// bound, binding one from outside the hook, and naming a domain with a path in it.
TEST_F(SWAbstractDefaultDomainTests, MisuseRaises) {
    ExampleDomain domain;
    EXPECT_THROW(domain.boolForProperty("missing"), InternalInconsistencyException);
    EXPECT_THROW(domain.setValueForProperty(true, "missing"), InternalInconsistencyException);
    EXPECT_THROW(domain.bindPropertyWithDefaultKeyToDefaultValueOptions("late", "Late", true, 1),
                 InternalInconsistencyException);
    // BadName overrides nothing and calls nothing, so the exception has to come from constructing
    // it with that name.
    EXPECT_THROW(
        {
            struct BadName final : SWAbstractDefaultDomain {
                BadName() : SWAbstractDefaultDomain("../escape") {}
            } bad;
        },
        InternalInconsistencyException);
}

TEST_F(SWAbstractDefaultDomainTests, ConcurrentFirstUsesBindOnce) {
    // Made before the threads start, so that binding is left for their first reads to race over.
    ExampleDomain domain;
    std::vector<std::thread> threads;
    std::atomic<int> reads = 0;
    for (int i = 0; i < 4; ++i) {
        // Adds 1 when the read gave the registered default. A thread that read before the binding
        // was complete would raise or miss the 7.
        threads.emplace_back([&] { reads += domain.integerForProperty("count") == 7; });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Meaningful only after the joins above: 4 says that each thread saw finished bindings, and a
    // bind count of 1 that just one of them ran the hook.
    EXPECT_EQ(reads, 4);
    EXPECT_EQ(ExampleDomain::bindCount, 1);
}

} // namespace
