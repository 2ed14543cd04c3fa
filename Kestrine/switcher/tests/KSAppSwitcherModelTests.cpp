/*
 * Checks the order, the roles and the saved form of the switcher's list of recent applications.
 * The fixture installs the applications a, b, c and s and shares one defaults object between test
 * and model. Stored values go into the defaults before the model is made, since it loads them
 * while it is constructed; changes are then made through the model or by moving an application to
 * another activation state. Results are read from the model and again from the defaults, because
 * the model must keep the two in step.
 */
#include "base/KSShellServices.h"
#include "switcher/KSAppSwitcherModel.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationTestApi.h"
#include "base/KSDefaults.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "scenes/KSDisplayItem.h"
#include "switcher/KSAppSwitcherModelTestApi.h"
#include "testsupport/KSTestDevice.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSAbstractDefaults.h"
#include "kestrinefoundation/KSAppSwitcherDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Item = KSAppSwitcherModel::Item;

// Does not ask the registry, so it can also name an application that is not installed, such as
// app0 in the test of the limit.
Item app(const std::string& bundleIdentifier) {
    return KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeApp, bundleIdentifier);
}

// Reduces the items to their names, so that lists are compared by content and order and not by
// pointer.
std::vector<std::string> identifiersOf(const std::vector<Item>& items) {
    std::vector<std::string> identifiers;
    for (const auto& item : items)
        identifiers.push_back(item->displayIdentifier());
    return identifiers;
}

// The stored form of one item: an array holding its type and then its identifier. Roles are not
// part of it; they are stored in a second list and matched by position.
Value storedPair(const char* type, const char* identifier) {
    return Value(Value::Array{Value(type), Value(identifier)});
}

class KSAppSwitcherModelTests : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<ApplicationProfile> applications;
        // Only these four are installed. The tests use "gone" for an application that the registry
        // does not know, so that name must stay out of this list.
        for (const char* identifier : {"a", "b", "c", "s"}) {
            applications.push_back(KSTestDevice::application(identifier));
        }
        registry = KSTestDevice::install(std::move(applications), false);
        defaults = KSShellServices::current().base().localDefaults()->appSwitcherDefaults();
    }

    // Called by each test and not by SetUp, because the model reads the defaults as it is built.
    // Values stored after this call would not be loaded.
    std::shared_ptr<KSAppSwitcherModel> makeModel() const {
        return std::make_shared<KSAppSwitcherModel>(defaults, nullptr, registry);
    }

    std::shared_ptr<KSApplicationController> registry;
    std::shared_ptr<KSAppSwitcherDefaults> defaults;
};

} // namespace

TEST_F(KSAppSwitcherModelTests, StoredRecentsLoadWithTheirRolesAndAreSavedBackCleaned) {
    struct Case {
        const char* what;
        Value items;
        Value roles;
        std::vector<std::string> recents;
        std::vector<std::int64_t> savedRoles;
        const char* refusal = nullptr;
    };
    // Role 2 is the primary one. Stored roles are used only if both lists have the same length and
    // no item was dropped, since otherwise positions no longer match: three items with roles 3, 3
    // are saved as 2, 2, 2, and b, stored with role 3 among dropped neighbours, is saved as 2. An
    // unknown number harms only its own item, so 3, 9 becomes 3, 2.
    const std::vector<Case> cases = {
        {"roles pair with items",
         Value::Array{storedPair("App", "a"), storedPair("App", "s")},
         Value::Array{2, 3},
         {"a", "s"},
         {2, 3}},
        {"three items, two roles: every role is primary",
         Value::Array{storedPair("App", "a"), storedPair("App", "b"), storedPair("App", "c")},
         Value::Array{3, 3},
         {"a", "b", "c"},
         {2, 2, 2}},
        {"an uninstalled application and a malformed entry are dropped, roles reset",
         Value::Array{storedPair("App", "gone"), storedPair("App", "b"), Value("c"),
                      storedPair("Other", "c")},
         Value::Array{3, 3, 3, 3},
         {"b"},
         {2}},
        {"a role that names none is refused, the item is primary",
         Value::Array{storedPair("App", "a"), storedPair("App", "s")},
         Value::Array{3, 9},
         {"a", "s"},
         {3, 2},
         "Refusing unknown stored switcher role 9; the item is primary"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is shared between the rows, so it is emptied to keep an earlier message from
        // satisfying the check below.
        TestEnvironment::logs().clear();
        defaults->setRecentDisplayItems(c.items);
        defaults->setRecentDisplayItemRoles(c.roles);
        const auto model = makeModel();
        EXPECT_EQ(identifiersOf(model->recentDisplayItems()), c.recents);
        std::vector<std::int64_t> roles;
        // Read from the defaults although nothing was added or removed: loading alone has to write
        // the cleaned lists back.
        for (const auto& role : defaults->recentDisplayItemRoles().arrayValue())
            roles.push_back(*role.asInteger());
        EXPECT_EQ(roles, c.savedRoles);
        EXPECT_EQ(defaults->recentDisplayItems().arrayValue().size(), c.recents.size());
        if (c.refusal) {
            EXPECT_TRUE(TestEnvironment::logs().containsMessage(c.refusal));
        }
    }
}

TEST_F(KSAppSwitcherModelTests, TheOlderStoredFormIsConvertedOnceAndErased) {
    UserDefaults::forDomain(std::string(KSDefaultsDomain))
        ->setObjectForKey(Value(Value::Array{Value("b"), Value("gone"), Value(7), Value("a")}),
                          "legacyRecentApplications");
    const auto model = makeModel();
    // The older form holds bare identifiers without a type. The unknown application and the number
    // 7 are dropped, and the others keep their order.
    EXPECT_EQ(identifiersOf(model->recentDisplayItems()), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(model->roleOfDisplayItem(app("a")), KSLayoutRole::Primary);
    // A null value and an empty list both count as erased. If the old list stayed, a later model
    // would find it again.
    EXPECT_TRUE(defaults->legacyRecentApplications().isNull() ||
                defaults->legacyRecentApplications().arrayValue().empty());
    EXPECT_EQ(defaults->recentDisplayItems().arrayValue().size(), 2u);
}

TEST_F(KSAppSwitcherModelTests, ASideApplicationGoesBehindThePrimaryOneButFirstForTheKeyboardSwitcher) {
    const auto model = makeModel();
    model->addToFrontRole(app("b"), KSLayoutRole::Primary);
    model->addToFrontRole(app("a"), KSLayoutRole::Primary);
    // With a, b listed, the side application s goes in behind the primary a, which gives a, s, b.
    // The keyboard switcher uses an order of its own, in which the latest addition comes first: s,
    // a, b.
    model->addToFrontRole(app("s"), KSLayoutRole::Side);
    EXPECT_EQ(identifiersOf(model->recentDisplayItems()), (std::vector<std::string>{"a", "s", "b"}));
    EXPECT_EQ(identifiersOf(model->commandTabDisplayItems()), (std::vector<std::string>{"s", "a", "b"}));
    // Adding a listed item again moves it and changes its role. The list still has three entries,
    // so there is no duplicate.
    model->addToFrontRole(app("s"), KSLayoutRole::Primary);
    EXPECT_EQ(identifiersOf(model->recentDisplayItems()), (std::vector<std::string>{"s", "a", "b"}));

    // A pinned side application whose card was deleted is offered only to the side switcher.
    model->addToFrontRole(app("c"), KSLayoutRole::ExternalInactiveSide);
    EXPECT_EQ(identifiersOf(model->mainSwitcherDisplayItems()), (std::vector<std::string>{"s", "a", "b"}));
    // Only c is found, because s became primary above and no longer has a side role.
    EXPECT_EQ(identifiersOf(model->displayItemsForAppsOfRoles(
                  {KSLayoutRole::Side, KSLayoutRole::ExternalInactiveSide})),
              std::vector<std::string>{"c"});
}

TEST_F(KSAppSwitcherModelTests, ASideItemIntoAnEmptyListOrBehindASideItemGoesFirst) {
    const auto model = makeModel();
    model->addToFrontRole(app("s"), KSLayoutRole::Side);
    // There is a side item in front now and no primary one to stay behind, so a goes before s.
    model->addToFrontRole(app("a"), KSLayoutRole::Side);
    EXPECT_EQ(identifiersOf(model->recentDisplayItems()), (std::vector<std::string>{"a", "s"}));
}

TEST_F(KSAppSwitcherModelTests, TheListKeepsAHundredItemsAndTheRolesOfThoseItOnly) {
    const auto model = makeModel();
    // Adds app0 to app100, one more than the limit, so the oldest falls off the end and app1 is
    // last. None of them is installed: adding does not check the registry, while loading does.
    for (int index = 0; index < 101; ++index) {
        model->addToFrontRole(KSDisplayItem::displayItemWithTypeDisplayIdentifier(
                                  KSDisplayItemTypeApp, "app" + std::to_string(index)),
                              KSLayoutRole::Primary);
    }
    EXPECT_EQ(model->recentDisplayItems().size(), 100u);
    EXPECT_EQ(model->commandTabDisplayItems().size(), 100u);
    EXPECT_EQ(model->recentDisplayItems().back()->displayIdentifier(), "app1");
    // The role has to go along with the item. A role left behind would make the stored role list
    // longer than the item list, and the next load would then reset the roles.
    EXPECT_EQ(model->roleOfDisplayItem(app("app0")), KSLayoutRole::Undefined);
    EXPECT_EQ(defaults->recentDisplayItemRoles().arrayValue().size(), 100u);
}

TEST_F(KSAppSwitcherModelTests, RemovingPostsOnlyWhenSomethingWasListedAndOnlyApplicationsMayBeAdded) {
    const auto model = makeModel();
    model->addToFrontRole(app("a"), KSLayoutRole::Primary);
    int changes = 0;
    const auto observer = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSAppSwitcherModelDidChangeNotification), nullptr, nullptr,
        [&changes](const Notification&) { ++changes; });
    // The application b is installed but was never added, so removing it changes nothing and must
    // not post.
    model->remove(app("b"));
    EXPECT_EQ(changes, 0);
    model->remove(app("a"));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(model->recentDisplayItems().empty());
    EXPECT_TRUE(defaults->recentDisplayItems().arrayValue().empty());
    // The home screen has a display item too, but the list takes only applications. Passing
    // another kind is a programming error and throws.
    EXPECT_THROW(model->addToFrontRole(KSDisplayItem::homeScreenDisplayItem(), KSLayoutRole::Primary),
                 InternalInconsistencyException);
    // The callback counts into a local variable, so it has to be gone before the test returns.
    NotificationCenter::defaultCenter()->removeObserver(observer);
}

namespace {

// A lock screen that shows one application inside itself, as the cover's camera page does.
class HostingLockScreen final : public KSLockScreenViewControllerBase {
public:
    explicit HostingLockScreen(std::shared_ptr<KSApplication> hosted) : _hosted(std::move(hosted)) {}
    // The model asks for this application and leaves it out of the recents while the lock screen
    // is up.
    std::shared_ptr<KSApplication> hostedApp() const override { return _hosted; }

private:
    std::shared_ptr<KSApplication> _hosted;
};

} // namespace

TEST_F(KSAppSwitcherModelTests, AnApplicationThatComesUpIsRecordedUnlessTheLockScreenShowsItInsideItself) {
    const auto model = makeModel();
    const auto camera = registry->applicationWithBundleIdentifier("c");
    std::shared_ptr<const KSAlert> lockScreen = std::make_shared<HostingLockScreen>(camera);
    // The model is given a function and not the lock screen itself. The lambda captures the
    // variable by reference, so each call returns what the variable holds at that moment,
    // including the later reset and replacement.
    KSAppSwitcherModelTestApi::startObservingApplications(*model, [&lockScreen] { return lockScreen; });

    KSApplicationTestApi::setActivationState(*camera, KSApplicationActivationState::Activating);
    EXPECT_TRUE(model->recentDisplayItems().empty())
        << "the lock screen's own camera is no recent application";
    // The lock screen is still up, but it hosts another application. Only the hosted one is left
    // out, so this one is recorded.
    KSApplicationTestApi::setActivationState(*registry->applicationWithBundleIdentifier("a"),
                                             KSApplicationActivationState::Activating);
    EXPECT_EQ(identifiersOf(model->recentDisplayItems()), (std::vector<std::string>{"a"}));

    // Once the lock screen is gone, the same application counts.
    KSApplicationTestApi::setActivationState(*camera, KSApplicationActivationState::Activated);
    // From here on the function returns null, which means that there is no lock screen and nothing
    // to leave out.
    lockScreen.reset();
    // This state counts as coming up just as Activating does, so the camera is now recorded and
    // goes in front of a.
    KSApplicationTestApi::setActivationState(*camera, KSApplicationActivationState::ActivatingEventsOnly);
    EXPECT_EQ(identifiersOf(model->recentDisplayItems()), (std::vector<std::string>{"c", "a"}));

    // A lock screen made after the model is asked too.
    const auto notes = registry->applicationWithBundleIdentifier("b");
    lockScreen = std::make_shared<HostingLockScreen>(notes);
    KSApplicationTestApi::setActivationState(*notes, KSApplicationActivationState::Activating);
    EXPECT_EQ(identifiersOf(model->recentDisplayItems()), (std::vector<std::string>{"c", "a"}))
        << "the new lock screen's own application is no recent application";
}
