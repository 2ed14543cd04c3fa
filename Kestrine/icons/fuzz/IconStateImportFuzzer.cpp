// Reads any bytes as an icon state, by each road one reaches the home
// screen's model: handed in on the services port (the relay's road too),
// as the stored current layout, or as the stored desired one, then
// modernised, unarchived and laid out. The first byte picks the road.
//
// Whatever is laid out is a modern root archive that reads back into the
// same layout; an import that is refused changes neither the layout nor the
// stored files; and a stored file is never lost: its bytes stay where they
// were, in the copy kept before it was replaced, or set aside.

#include "icons/KSIconModel.h"
#include "icons/KSIconModelApplicationDataSource.h"
#include "icons/KSIconModelDelegate.h"
#include "icons/KSIconModelMemoryStore.h"
#include "icons/KSIconModelPropertyListFileStore.h"
#include "icons/KSIconStateArchiver.h"
#include "icons/KSIconStateImport.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSRootFolder.h"

#include "foundation/FileManager.h"
#include "harness/FuzzInput.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

enum class Road : std::uint8_t { Port, StoredCurrent, StoredDesired, Count };

const std::vector<std::string> kInstalled = {"com.orvane.mobilephone", "com.orvane.browser", "com.orvane.camera",
                                             "com.example.caller", "a", "b", "c", "d", "e", "f"};

// A small grid: pages of six, folders of four on three pages, a dock of four.
class Delegate final : public KSIconModelDelegate {
public:
    std::size_t maxListCountForFolders() const override { return 3; }
    std::size_t maxIconCountForListInFolderClass(KSIconModelFolderClass folderClass) const override {
        return folderClass == KSIconModelFolderClass::RootFolder ? 6 : 4;
    }
    std::size_t maxIconCountForDock() const override { return 4; }
    std::size_t maxRowCountForListInRootFolderWithInterfaceOrientation(int) const override { return 3; }
    std::size_t maxColCountForListInRootFolderWithInterfaceOrientation(int) const override { return 2; }
    bool supportsDock() const override { return true; }
};

class DataSource final : public KSIconModelApplicationDataSource {
public:
    std::vector<std::shared_ptr<KSApplication>> allApplications() const override { return {}; }
    Value defaultIconState() const override {
        return Value{{"iconLists", Value::array({Value::array({"a", "b", "com.orvane.camera"}), Value::array({"c"})})},
                     {"buttonBar", Value::array({"com.orvane.mobilephone"})}};
    }
    std::set<std::string> firstPageLeafIdentifiers() const override { return {"a"}; }
};

struct Model {
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
    std::shared_ptr<KSIconModel> model;

    explicit Model(std::shared_ptr<KSIconModelStore> store) {
        model = std::make_shared<KSIconModel>(std::move(store), std::make_shared<DataSource>());
        model->setDelegate(delegate);
        for (const std::string& identifier : kInstalled) {
            model->addIcon(std::make_shared<KSLeafIcon>(identifier, identifier));
        }
    }
    Value layout() const { return KSIconStateArchiver::archiveRootFolderInModelMetadata(*model, Value()); }
};

std::string folder() {
    return FileManager::join(FileManager::libraryDirectory(), "IconState");
}

std::string currentPath() {
    return FileManager::join(folder(), "IconState.plist");
}

std::string desiredPath() {
    return FileManager::join(folder(), "DesiredIconState.plist");
}

std::shared_ptr<KSIconModelStore> fileStore() {
    return std::make_shared<KSIconModelPropertyListFileStore>(currentPath(), desiredPath());
}

// Every stored file, by name, with its bytes.
std::vector<std::pair<std::string, Value::Bytes>> storedFiles() {
    std::vector<std::pair<std::string, Value::Bytes>> files;
    for (const FileManager::Entry& entry : FileManager::contentsOfDirectory(folder())) {
        files.emplace_back(entry.name, FileManager::readFile(FileManager::join(folder(), entry.name),
                                                             StoredFileKind::IconState)
                                           .value_or(Value::Bytes{}));
    }
    return files;
}

// What was laid out is modern already, and a model that reads it lays out the same.
void checkLayout(const Model& laidOut) {
    FuzzRequire(laidOut.model->rootFolder() != nullptr, "a layout has no root folder");
    const Value archive = laidOut.layout();
    bool defective = true;
    FuzzRequire(KSIconStateArchiver::modernizeRootArchive(archive, &defective) == archive && !defective,
                "a laid-out icon state is not a modern root archive");
    const Model reader(std::make_shared<KSIconModelMemoryStore>(archive, Value()));
    reader.model->layout();
    FuzzRequire(reader.layout() == archive, "a laid-out icon state reads back as another layout");
}

void importOnThePort(const Value::Bytes& bytes) {
    const Model model(fileStore());
    model.model->layout();
    const Value before = model.layout();
    const auto stored = storedFiles();
    std::string error;
    const std::optional<Value> state = KSIconStateFromImportedData(bytes, &error);
    FuzzRequire(state.has_value() || !error.empty(), "a refused icon state says nothing of why");
    if (!state || !model.model->importState(*state)) {
        FuzzRequire(model.layout() == before, "a refused icon state changed the layout");
        FuzzRequire(storedFiles() == stored, "a refused icon state changed the stored files");
        return;
    }
    model.model->layout();
    checkLayout(model);
}

void readFromDisk(const Value::Bytes& bytes, const std::string& path) {
    FileManager::writeAtomically(path, bytes);
    const Model model(fileStore());
    model.model->layout();
    checkLayout(model);
    if (path == currentPath()) {
        bool kept = false;
        for (const auto& [name, contents] : storedFiles()) {
            kept = kept || contents == bytes;
        }
        FuzzRequire(kept, "a stored icon state was lost");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const FuzzInput input;
    const Value::Bytes bytes(data + 1, data + size);
    switch (static_cast<Road>(data[0] % static_cast<std::uint8_t>(Road::Count))) {
    case Road::Port:
        importOnThePort(bytes);
        break;
    case Road::StoredCurrent:
        readFromDisk(bytes, currentPath());
        break;
    case Road::StoredDesired:
        readFromDisk(bytes, desiredPath());
        break;
    case Road::Count:
        break;
    }
    return 0;
}
