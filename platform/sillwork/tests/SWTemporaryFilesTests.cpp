#include "sillwork/SWTemporaryFiles.h"

#include "foundation/FileManager.h"
#include "foundation/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SWTemporaryFilesTests, MakesUniqueItemsInTheTemporaryFolder) {
    auto first = SWCreateTemporaryFileWithTemplate("snapshot.XXXXXX");
    auto second = SWCreateTemporaryFileWithTemplate("snapshot.XXXXXX");
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(FileManager::deletingLastPathComponent(*first), FileManager::temporaryDirectory());
    EXPECT_TRUE(FileManager::lastPathComponent(*first).starts_with("snapshot."));
    EXPECT_EQ(FileManager::readFile(*first, StoredFileKind::Other), FileManager::Bytes());

    auto folder = SWCreateTemporaryDirectoryWithTemplate("import-XXXXXX");
    ASSERT_TRUE(folder);
    EXPECT_TRUE(FileManager::isDirectory(*folder));
}

TEST(SWTemporaryFilesTests, RefusesTemplatesThatAreNotPlainNames) {
    auto capture = LogCapture::begin();
    for (const char* bad : {"no-placeholder", "../escape.XXXXXX", "sub/dir.XXXXXX", "XXXXXX.suffix", ""}) {
        EXPECT_FALSE(SWCreateTemporaryFileWithTemplate(bad)) << bad;
        EXPECT_FALSE(SWCreateTemporaryDirectoryWithTemplate(bad)) << bad;
    }
    EXPECT_EQ(capture->recordsContaining("Refusing temporary name template").size(), 10u);
    EXPECT_TRUE(FileManager::contentsOfDirectory(FileManager::temporaryDirectory()).empty());
    LogCapture::end();
}

} // namespace
