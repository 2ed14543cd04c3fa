// Decoding and encoding binary property lists: a home-screen layout of 1,000
// icons, the file the shell reads at every start, and a mixed list of about
// 1 MB holding every type.
//
// `ks_bench --write-fixture PATH` writes the home-screen layout and exits, so
// that bench/run can time another implementation on the same bytes.

#include "foundation/PropertyList.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Counts every icon of the layout: those in the dock, on pages and inside folders together.
constexpr int kIconCount = 1000;
constexpr int kSlotsPerPage = 24; // 4 columns, 6 rows
constexpr int kFolderSize = 12;
constexpr int kFolderPageSize = 9;

// The number is padded to four digits, so 7 gives com.example.app0007 and all identifiers of the
// layout have the same length. Even the longest int fits the 32 characters.
std::string bundleIdentifier(int number) {
    char text[32];
    std::snprintf(text, sizeof text, "com.example.app%04d", number);
    return text;
}

// Pages of 24 slots, every sixth slot a folder of up to 12 icons on pages of
// 9; four icons in the dock.
Value homeScreenLayout() {
    // One running number serves the dock, the pages and the folders, so each identifier appears
    // exactly once.
    int next = 0;
    Value::Array buttonBar;
    for (; next < 4; ++next) {
        buttonBar.push_back(bundleIdentifier(next));
    }
    Value::Array pages;
    int folders = 0;
    // A full page takes 20 single icons and 4 folders of 12, 68 icons in all. The 996 left after
    // the dock fill 14 pages, and the last 44 end on a fifteenth, in its third folder, which gets
    // only 5.
    while (next < kIconCount) {
        Value::Array page;
        for (int slot = 0; slot < kSlotsPerPage && next < kIconCount; ++slot) {
            // Slots 5, 11, 17 and 23 hold folders. The loop's condition has just found an icon
            // left, so no folder is empty.
            if (slot % 6 != 5) {
                page.push_back(bundleIdentifier(next++));
                continue;
            }
            Value::Array folderPages;
            Value::Array folderPage;
            for (int i = 0; i < kFolderSize && next < kIconCount; ++i) {
                folderPage.push_back(bundleIdentifier(next++));
                if (folderPage.size() == kFolderPageSize) {
                    folderPages.push_back(std::move(folderPage));
                    // A moved-from array has no guaranteed content; clearing it makes it a known
                    // empty page for the next icons.
                    folderPage.clear();
                }
            }
            // Takes the short last page: 12 icons make pages of 9 and 3. A count divisible by 9
            // leaves nothing here, and no empty page is added.
            if (!folderPage.empty()) {
                folderPages.push_back(std::move(folderPage));
            }
            page.push_back(Value{{"displayName", "Folder " + std::to_string(++folders)},
                                 {"iconLists", Value(std::move(folderPages))},
                                 {"listType", "folder"}});
        }
        pages.push_back(std::move(page));
    }
    // The saved date is a constant, not the current time, so it does not change the bytes from run
    // to run.
    return Value{{"iconLists", Value(std::move(pages))},
                 {"buttonBar", Value(std::move(buttonBar))},
                 {"metadata", Value{{"version", 2},
                                    {"iconCount", kIconCount},
                                    {"saved", Date::withTimeIntervalSinceReferenceDate(788918400)}}}};
}

// About 1 MB of records holding every type.
Value mixedList() {
    constexpr int kRecords = 6000;
    Value::Array records;
    for (int i = 0; i < kRecords; ++i) {
        Value::Bytes payload(96);
        for (std::size_t b = 0; b < payload.size(); ++b) {
            // The cast keeps the low byte, so the pattern shifts by 31 with each record: record 9
            // starts at 279, stored as 23.
            payload[b] = static_cast<std::uint8_t>(i * 31 + static_cast<int>(b));
        }
        // Names and titles differ in every record, while tags repeat: record 20 has tag3, tag0 and
        // common. The titles are not ASCII, and binary property lists hold such strings as UTF-16,
        // unlike the names.
        records.push_back(Value{
            {"identifier", i},
            {"negative", -i * 1000003LL},
            {"large", std::uint64_t{0xfffffffffffff000ULL} + static_cast<std::uint64_t>(i)},
            {"name", "record-" + std::to_string(i)},
            {"title", "Caf\u00e9 \u2615 n\u00ba " + std::to_string(i)},
            {"score", i * 0.37},
            {"enabled", i % 3 == 0},
            {"created", Date::withTimeIntervalSinceReferenceDate(700000000.0 + i * 61.5)},
            {"payload", Value(std::move(payload))},
            {"tags", Value::array({"tag" + std::to_string(i % 17), "tag" + std::to_string(i % 5), "common"})},
            {"nothing", Value()},
        });
    }
    return Value{{"records", Value(std::move(records))}, {"count", kRecords}};
}

// Ends the process when encoding fails, so callers use the bytes unchecked.
Value::Bytes binary(const Value& value) {
    auto written = PropertyList::write(value, PropertyList::Format::Binary);
    if (!written) {
        std::fprintf(stderr, "cannot encode the fixture: %s\n", written.error->message.c_str());
        std::abort();
    }
    return written.bytes;
}

// The value is encoded once, before the timed loop. Each result is destroyed within its iteration,
// so freeing the decoded tree counts in the time.
void decode(benchmark::State& state, const Value& value) {
    const Value::Bytes bytes = binary(value);
    for (auto _ : state) {
        auto read = PropertyList::read(bytes);
        benchmark::DoNotOptimize(read);
    }
    // The iteration count is the total once the loop has ended; the library turns the product into
    // bytes per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["file bytes"] = static_cast<double>(bytes.size());
}

void encode(benchmark::State& state, const Value& value) {
    // Declared outside the loop to keep the last encoding's size for the throughput below.
    std::size_t size = 0;
    for (auto _ : state) {
        auto written = PropertyList::write(value, PropertyList::Format::Binary);
        size = written.bytes.size();
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void BM_DecodeHomeScreenLayout(benchmark::State& state) {
    decode(state, homeScreenLayout());
}

void BM_EncodeHomeScreenLayout(benchmark::State& state) {
    encode(state, homeScreenLayout());
}

void BM_DecodeMixedList(benchmark::State& state) {
    decode(state, mixedList());
}

void BM_EncodeMixedList(benchmark::State& state) {
    encode(state, mixedList());
}

BENCHMARK(BM_DecodeHomeScreenLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeHomeScreenLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeMixedList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeMixedList)->Unit(benchmark::kMillisecond);

} // namespace

// Outside the unnamed namespace, so other files can call it. It writes the same layout that the
// decoding benchmark reads and returns 0, or 1 on failure.
int BenchWriteFixture(const char* path) {
    const Value::Bytes bytes = binary(homeScreenLayout());
    FILE* file = std::fopen(path, "wb");
    bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes what is still buffered, so a full disk may show only here. The file is
    // closed after a short write too.
    if (file && std::fclose(file) != 0) {
        written = false;
    }
    if (!written) {
        std::fprintf(stderr, "ks_bench: cannot write %s\n", path);
        return 1;
    }
    return 0;
}
