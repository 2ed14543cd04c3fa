/*
 * Builds small icon models for layout tests. The delegate sets tiny grid limits and counts saves,
 * the data source answers with the default layout and first page a test has put in it, and the
 * fixture joins both to a store. A test registers leaf icons through the fixture, reads an archive
 * with the model as icon source, then compares the live layout, archived again, with values made
 * by the array helpers.
 */
#pragma once

#include "IconTestSupport.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconModelApplicationDataSource.h"
#include "icons/KSIconModelDelegate.h"
#include "icons/KSIconModelMemoryStore.h"
#include "icons/KSIconStateArchiver.h"
#include "icons/KSIconStateUnarchiveResult.h"
#include "icons/KSRootFolder.h"

#include <memory>
#include <string>
#include <vector>

namespace icontest {

// Pages of four icons (two of them in a folder's page), three pages, a dock of four.
class TestModelDelegate : public KSIconModelDelegate {
public:
    std::size_t maxListCountForFolders() const override { return 3; }
    // A folder class other than the root folder gets 2, so three icons do not fit on one folder
    // page.
    std::size_t maxIconCountForListInFolderClass(KSIconModelFolderClass folderClass) const override {
        return folderClass == KSIconModelFolderClass::RootFolder ? 4 : 2;
    }
    std::size_t maxIconCountForDock() const override { return 4; }
    // Two rows by two columns make up the four icons a root page may hold, so these limits have to
    // change together. The orientation makes no difference.
    std::size_t maxRowCountForListInRootFolderWithInterfaceOrientation(int) const override { return 2; }
    std::size_t maxColCountForListInRootFolderWithInterfaceOrientation(int) const override { return 2; }
    bool supportsDock() const override { return true; }
    void didSaveIconState(KSIconModel&) override { ++saves; }
    int saves = 0;
};

class TestModelDataSource : public KSIconModelApplicationDataSource {
public:
    std::vector<std::shared_ptr<KSApplication>> allApplications() const override { return {}; }
    Value defaultIconState() const override { return defaultState; }
    std::set<std::string> firstPageLeafIdentifiers() const override { return firstPage; }
    Value defaultState;
    std::set<std::string> firstPage;
};

// A model on `store` whose registry holds a leaf icon per identifier.
struct ModelFixture {
    // The fixture shares ownership of both helpers, so a test can read `saves` or set
    // `defaultState` after the model has been built.
    std::shared_ptr<TestModelDelegate> delegate = std::make_shared<TestModelDelegate>();
    std::shared_ptr<TestModelDataSource> dataSource = std::make_shared<TestModelDataSource>();
    std::shared_ptr<KSIconModel> model;

    explicit ModelFixture(std::shared_ptr<KSIconModelStore> store, const std::vector<std::string>& installed = {}) {
        model = std::make_shared<KSIconModel>(std::move(store), dataSource);
        // The delegate is in place before the first icon is added.
        model->setDelegate(delegate);
        install(installed);
    }
    void install(const std::vector<std::string>& identifiers) {
        for (const std::string& identifier : identifiers) {
            model->addIcon(app(identifier));
        }
    }
    // Reads `archive` with the model as icon source.
    std::shared_ptr<KSIconStateUnarchiveResult> read(const Value& archive) {
        return KSIconStateArchiver::unarchiveRootFolderFromArchiveWithIconSource(archive, *model);
    }
};

inline Value strings(std::initializer_list<const char*> items) {
    Value::Array values;
    for (const char* item : items) {
        values.emplace_back(item);
    }
    return Value(std::move(values));
}

// Without a dock argument the archive still carries an empty dock array, not a null value.
inline Value rootArchive(Value pages, Value dock = Value(Value::Array())) {
    return Value{{"iconLists", std::move(pages)}, {"buttonBar", std::move(dock)}};
}

// The live layout as a root archive.
inline Value layoutOf(const KSIconModel& model) {
    return KSIconStateArchiver::archiveRootFolderInModelMetadata(model, Value());
}

} // namespace icontest
