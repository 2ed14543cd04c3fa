#include "sillwork/SWPluginManager.h"

#include "foundation/FileManager.h"
#include "foundation/LogCapture.h"
#include "foundation/PropertyList.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

int awakenings = 0;

class SWTestPluginController : public Object, public SWPluginBundleController {
public:
    static void awakeFromBundle() { ++awakenings; }
};

class SWTestPlainPlugin : public Object {};

SWPluginClassRegistrar<SWTestPluginController> controllerRegistrar("SWTestPluginController");
SWPluginClassRegistrar<SWTestPlainPlugin> plainRegistrar("SWTestPlainPlugin");

struct SWPluginManagerTests : testing::Test {
    std::string shellFolder = FileManager::join(TestEnvironment::home(), "PlugIns");
    std::string otherFolder = FileManager::join(TestEnvironment::home(), "MorePlugIns");
    std::shared_ptr<SWPluginManager> manager = SWPluginManager::mainManager();

    void SetUp() override {
        awakenings = 0;
        manager->setShellPluginFolder(shellFolder);
        manager->setPluginFolders({shellFolder, otherFolder});
    }

    // Makes "<folder>/<folderName>" with an info dictionary; answers its path.
    std::string makeBundle(const std::string& folder, const std::string& folderName, const Value& info) {
        std::string path = FileManager::join(folder, folderName);
        EXPECT_EQ(
            PropertyList::writeFile(info, FileManager::join(path, "Info.plist"), PropertyList::Format::XML),
            std::nullopt);
        return path;
    }

    static Value info(const std::string& identifier, const std::string& principalClass) {
        return Value{{"BundleIdentifier", identifier}, {"PrincipalClass", principalClass}};
    }

    static std::vector<std::string> namesOf(const std::vector<std::shared_ptr<SWPluginBundle>>& bundles) {
        std::vector<std::string> names;
        for (const auto& bundle : bundles) {
            names.push_back(bundle->name());
        }
        return names;
    }
};

TEST_F(SWPluginManagerTests, FindsTheBundlesOfATypeFolderByFolder) {
    makeBundle(shellFolder, "Alpha.servicebundle", info("com.orvane.alpha", "SWTestPlainPlugin"));
    std::string shellBeta =
        makeBundle(shellFolder, "Beta.servicebundle", info("com.orvane.beta", "SWTestPlainPlugin"));
    makeBundle(otherFolder, "Beta.servicebundle", info("com.orvane.other-beta", "SWTestPlainPlugin"));
    makeBundle(otherFolder, "Gamma.servicebundle", info("com.orvane.gamma", "SWTestPlainPlugin"));
    makeBundle(otherFolder, "Delta.bundle", info("com.orvane.delta", "SWTestPlainPlugin"));
    makeBundle(otherFolder, ".servicebundle", info("com.orvane.nameless", "SWTestPlainPlugin"));
    ASSERT_EQ(
        FileManager::writeAtomically(FileManager::join(shellFolder, "File.servicebundle"), std::string("x")),
        std::nullopt);

    auto bundles = manager->pluginBundlesForType("servicebundle");
    EXPECT_EQ(namesOf(bundles), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    ASSERT_EQ(bundles.size(), 3u);
    EXPECT_EQ(bundles[1]->path(), shellBeta);
    EXPECT_EQ(bundles[1]->identifier(), "com.orvane.beta");
    EXPECT_EQ(bundles[1]->type(), "servicebundle");
    EXPECT_EQ(namesOf(manager->pluginBundlesForType("bundle")), (std::vector<std::string>{"Delta"}));
    EXPECT_TRUE(manager->pluginBundlesForType("lockbundle").empty());
    EXPECT_EQ(manager->pluginBundleForNameType("Beta", "servicebundle"), bundles[1]);
}

TEST_F(SWPluginManagerTests, LoadsThePrincipalClassFromTheRegistry) {
    makeBundle(shellFolder, "Call.lockbundle", info("com.orvane.call", "SWTestPluginController"));
    auto bundle = manager->pluginBundleForNameType("Call", "lockbundle");
    ASSERT_NE(bundle, nullptr);
    EXPECT_FALSE(bundle->isLoaded());
    EXPECT_EQ(bundle->principalClass(), nullptr);

    ASSERT_TRUE(bundle->loadPlugin());
    EXPECT_TRUE(bundle->isLoaded());
    ASSERT_NE(bundle->principalClass(), nullptr);
    EXPECT_EQ(bundle->principalClass()->name(), "SWTestPluginController");
    EXPECT_NE(SafeCast<SWTestPluginController>(bundle->principalClass()->newInstance()), nullptr);
    EXPECT_EQ(awakenings, 1);
    EXPECT_NE(bundle->description().find("principalClass = SWTestPluginController"), std::string::npos);

    std::shared_ptr<const SWPluginClass> handedOver;
    EXPECT_TRUE(bundle->loadPlugin([&](const auto& principalClass) { handedOver = principalClass; }));
    EXPECT_EQ(handedOver, bundle->principalClass());
    EXPECT_EQ(awakenings, 1);
    EXPECT_EQ(manager->pluginBundlesForType("lockbundle").front(), bundle);

    EXPECT_TRUE(bundle->unload());
    EXPECT_FALSE(bundle->isLoaded());
    EXPECT_EQ(bundle->principalClass(), nullptr);
    EXPECT_FALSE(bundle->unload());
    EXPECT_TRUE(bundle->loadPlugin());
    EXPECT_EQ(awakenings, 2);
}

TEST_F(SWPluginManagerTests, AClassWithoutTheControllerProtocolLoadsWithoutAwaking) {
    makeBundle(shellFolder, "Plain.bundle", info("com.orvane.plain", "SWTestPlainPlugin"));
    auto bundle = manager->pluginBundleForNameType("Plain", "bundle");
    ASSERT_TRUE(bundle->loadPlugin());
    EXPECT_NE(SafeCast<SWTestPlainPlugin>(bundle->principalClass()->newInstance()), nullptr);
    EXPECT_EQ(awakenings, 0);
}

TEST_F(SWPluginManagerTests, FindsABundleByItsFolderName) {
    makeBundle(shellFolder, "Assistant.uibundle", info("com.orvane.assistant", "SWTestPlainPlugin"));
    auto byName = manager->pluginBundleForNameType("Assistant", "uibundle");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->name(), "Assistant");
    EXPECT_EQ(manager->pluginBundleForNameType("Assistant.uibundle", "uibundle"), byName);
    EXPECT_EQ(manager->pluginBundleForNameType("Assistant", "bundle"), nullptr);
    EXPECT_EQ(manager->pluginBundleForNameType("Missing", "uibundle"), nullptr);
}

TEST_F(SWPluginManagerTests, RefusesNamesAndTypesThatAreNotOnePathComponent) {
    makeBundle(TestEnvironment::home(), "Outside.lockbundle",
               info("com.orvane.outside", "SWTestPlainPlugin"));
    makeBundle(shellFolder, "Call.lockbundle", info("com.orvane.call", "SWTestPlainPlugin"));
    struct Case {
        std::string name;
        std::string type;
    };
    const std::vector<Case> cases{
        {"", "lockbundle"},
        {".", "lockbundle"},
        {"..", "lockbundle"},
        {"../Outside", "lockbundle"},
        {"PlugIns/Call", "lockbundle"},
        {"/Call", "lockbundle"},
        {std::string("Call\0x", 6), "lockbundle"},
        {"Call", "../lockbundle"},
        {"Call", ""},
    };
    for (const Case& refused : cases) {
        auto capture = LogCapture::begin();
        EXPECT_EQ(manager->pluginBundleForNameType(refused.name, refused.type), nullptr) << refused.name;
        EXPECT_EQ(capture->recordsContaining("it is not a single path component").size(), 1u) << refused.name;
    }
    auto capture = LogCapture::begin();
    EXPECT_TRUE(manager->pluginBundlesForType("../PlugIns").empty());
    EXPECT_EQ(capture->recordsContaining("Refusing plug-in type").size(), 1u);
    LogCapture::end();
}

TEST_F(SWPluginManagerTests, ABundleThatCannotLoadSaysWhy) {
    struct Case {
        std::string folderName;
        Value info;
        std::string reason;
    };
    const std::vector<Case> cases{
        {"Bare.bundle", Value::Dictionary(), "names no principal class"},
        {"Number.bundle", Value{{"PrincipalClass", 7}}, "names no principal class"},
        {"Unknown.bundle", info("com.orvane.unknown", "SWNoSuchClass"),
         "principal class SWNoSuchClass is not registered"},
        {"Escape.bundle",
         Value{{"PrincipalClass", "SWTestPlainPlugin"}, {"BundleExecutable", "../escape.so"}},
         "its executable is not a file name inside the bundle"},
    };
    for (const Case& failing : cases) {
        makeBundle(shellFolder, failing.folderName, failing.info);
        auto capture = LogCapture::begin();
        auto bundle = manager->pluginBundleForNameType(failing.folderName, "bundle");
        ASSERT_NE(bundle, nullptr) << failing.folderName;
        EXPECT_FALSE(bundle->loadPlugin([](const auto&) { ADD_FAILURE() << "handed a class"; }));
        EXPECT_FALSE(bundle->isLoaded());
        EXPECT_EQ(capture->recordsContaining(failing.reason).size(), 1u) << failing.folderName;
    }
    LogCapture::end();
}

#ifdef SW_TEST_SHARED_OBJECT_PLUGIN

struct SWPluginSharedObjectTests : SWPluginManagerTests {
    // A bundle carrying the test's shared object as "Remote.so", in `folder`,
    // with the folder, bundle and file readable by all and writable by this user only.
    std::shared_ptr<SWPluginBundle> makeSharedObjectBundle(const std::string& folder) {
        std::string path = makeBundle(folder, "Remote.bundle",
                                      Value{{"BundleIdentifier", "com.orvane.remote"},
                                            {"PrincipalClass", "SWTestSharedObjectController"},
                                            {"BundleExecutable", "Remote.so"}});
        std::optional<FileManager::Bytes> code =
            FileManager::readFile(SW_TEST_SHARED_OBJECT_PLUGIN, StoredFileKind::Other);
        EXPECT_TRUE(code.has_value());
        EXPECT_EQ(FileManager::writeAtomically(FileManager::join(path, "Remote.so"),
                                               code.value_or(FileManager::Bytes{})),
                  std::nullopt);
        setMode(folder, 0755);
        setMode(path, 0755);
        setMode(FileManager::join(path, "Remote.so"), 0644);
        return manager->pluginBundleForNameType("Remote", "bundle");
    }

    static void setMode(const std::string& path, mode_t mode) {
        ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
    }
};

TEST_F(SWPluginSharedObjectTests, LoadsTheSharedObjectOfABundleInTheShellsFolder) {
    auto bundle = makeSharedObjectBundle(shellFolder);
    ASSERT_NE(bundle, nullptr);
    ASSERT_TRUE(bundle->loadPlugin());
    EXPECT_EQ(bundle->principalClass()->name(), "SWTestSharedObjectController");
    std::shared_ptr<Object> instance = bundle->principalClass()->newInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->description(), "made by the shared object");
    EXPECT_TRUE(bundle->unload());
    EXPECT_TRUE(bundle->loadPlugin());
}

TEST_F(SWPluginSharedObjectTests, RefusesCodeThatOthersCouldHavePlacedOrChanged) {
    struct Case {
        std::string what;
        std::function<std::shared_ptr<SWPluginBundle>()> make;
        std::string reason;
    };
    const std::vector<Case> cases{
        {"outside the shell's folder",
         [&] {
             EXPECT_EQ(FileManager::createDirectory(shellFolder), std::nullopt);
             setMode(shellFolder, 0755);
             return makeSharedObjectBundle(otherFolder);
         },
         "it is not inside the shell's plug-in folder"},
        {"a shell folder that is gone", [&] { return makeSharedObjectBundle(otherFolder); },
         "PlugIns does not exist"},
        {"a shell folder writable by all",
         [&] {
             auto bundle = makeSharedObjectBundle(shellFolder);
             setMode(shellFolder, 0777);
             return bundle;
         },
         "PlugIns is writable by other users"},
        {"a bundle writable by its group",
         [&] {
             auto bundle = makeSharedObjectBundle(shellFolder);
             setMode(bundle->path(), 0775);
             return bundle;
         },
         "Remote.bundle is writable by other users"},
        {"a file writable by all",
         [&] {
             auto bundle = makeSharedObjectBundle(shellFolder);
             setMode(FileManager::join(bundle->path(), "Remote.so"), 0666);
             return bundle;
         },
         "it is writable by other users"},
        {"a link to code elsewhere",
         [&] {
             auto bundle = makeSharedObjectBundle(shellFolder);
             std::string file = FileManager::join(bundle->path(), "Remote.so");
             EXPECT_EQ(FileManager::removeItem(file), std::nullopt);
             EXPECT_EQ(::symlink(SW_TEST_SHARED_OBJECT_PLUGIN, file.c_str()), 0);
             return bundle;
         },
         "Too many levels of symbolic links"},
        {"a missing file",
         [&] {
             auto bundle = makeSharedObjectBundle(shellFolder);
             EXPECT_EQ(FileManager::removeItem(FileManager::join(bundle->path(), "Remote.so")), std::nullopt);
             return bundle;
         },
         "No such file or directory"},
        {"no shell folder",
         [&] {
             auto bundle = makeSharedObjectBundle(shellFolder);
             manager->setShellPluginFolder({});
             return manager->pluginBundleForNameType("Remote", "bundle");
         },
         "no shell plug-in folder is set"},
    };
    for (const Case& refused : cases) {
        FileManager::removeItem(shellFolder);
        FileManager::removeItem(otherFolder);
        manager->setShellPluginFolder(shellFolder);
        auto bundle = refused.make();
        ASSERT_NE(bundle, nullptr) << refused.what;
        auto capture = LogCapture::begin();
        EXPECT_FALSE(bundle->loadPlugin()) << refused.what;
        EXPECT_EQ(capture->recordsContaining(refused.reason).size(), 1u) << refused.what;
        EXPECT_EQ(capture->recordsContaining("Refusing to load").size(), 1u) << refused.what;
    }
    LogCapture::end();
}

#endif

} // namespace
