// Loading and saving the home-screen layout of 1,000 icons through the icon
// model and the shell's icon-state files: what every start reads and every
// edit writes.
//
// Loading is a layout of a fresh model from "IconState.plist": reading and
// decoding the file, modernizing it, building the icon tree and checking the
// desired state. Saving is archiving the live tree and writing the file
// atomically, as every save of the model does.

#include "foundation/FileManager.h"
#include "icons/KSDefaultIconModelStore.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconModelApplicationDataSource.h"
#include "icons/KSIconModelDelegate.h"
#include "icons/KSIconStateArchiver.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSRootFolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kIconCount = 1000;

// A phone's home screen: pages of 24, folder pages of 9, a dock of 4.
class BenchDelegate : public KSIconModelDelegate {
public:
    std::size_t maxListCountForFolders() const override { return 50; }
    std::size_t maxIconCountForListInFolderClass(KSIconModelFolderClass folderClass) const override {
        return folderClass == KSIconModelFolderClass::RootFolder ? 24 : 9;
    }
    std::size_t maxIconCountForDock() const override { return 4; }
    std::size_t maxRowCountForListInRootFolderWithInterfaceOrientation(int) const override { return 6; }
    std::size_t maxColCountForListInRootFolderWithInterfaceOrientation(int) const override { return 4; }
    bool supportsDock() const override { return true; }
};

// No applications of its own: the registry is given, and an empty default
// layout lets the first start place every icon.
class BenchDataSource : public KSIconModelApplicationDataSource {
public:
    std::vector<std::shared_ptr<KSApplication>> allApplications() const override { return {}; }
    Value defaultIconState() const override {
        return Value{{"iconLists", Value(Value::Array())}, {"buttonBar", Value(Value::Array())}};
    }
    std::set<std::string> firstPageLeafIdentifiers() const override { return {}; }
};

struct Home {
    std::shared_ptr<BenchDelegate> delegate = std::make_shared<BenchDelegate>();
    std::shared_ptr<BenchDataSource> dataSource = std::make_shared<BenchDataSource>();
    KSIconModel::LeafIconMap icons;
    // The home of the process (the booted shell's, when a benchmark booted it), given back after.
    std::string previousHome = FileManager::homeDirectory();

    Home() {
        char folder[] = "/tmp/ks-icon-bench-XXXXXX";
        if (!::mkdtemp(folder)) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        FileManager::setHomeDirectory(folder);
        for (int number = 0; number < kIconCount; ++number) {
            char identifier[32];
            std::snprintf(identifier, sizeof identifier, "com.example.app%04d", number);
            icons[identifier] = std::make_shared<KSLeafIcon>(identifier, identifier);
        }
        // The first start places every icon and writes the file the benchmarks read.
        model()->layout();
    }
    ~Home() {
        FileManager::removeItem(FileManager::homeDirectory());
        FileManager::setHomeDirectory(previousHome);
    }

    std::shared_ptr<KSIconModel> model() const {
        auto model = std::make_shared<KSIconModel>(std::make_shared<KSDefaultIconModelStore>(), dataSource);
        model->setDelegate(delegate);
        model->setLeafIconsByIdentifier(icons);
        return model;
    }
};

void BM_LoadIconState(benchmark::State& state) {
    const Home home;
    for (auto _ : state) {
        state.PauseTiming();
        const std::shared_ptr<KSIconModel> model = home.model();
        state.ResumeTiming();
        model->layout();
        benchmark::DoNotOptimize(model->rootFolder());
    }
}

void BM_SaveIconState(benchmark::State& state) {
    const Home home;
    const std::shared_ptr<KSIconModel> model = home.model();
    model->layout();
    KSIconModelStore& store = *model->store();
    for (auto _ : state) {
        if (!store.saveCurrentIconStateError(KSIconStateArchiver::archiveRootFolderInModelMetadata(*model, Value()),
                                             nullptr)) {
            state.SkipWithError("the icon state could not be saved");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_LoadIconState)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveIconState)->Unit(benchmark::kMicrosecond);
