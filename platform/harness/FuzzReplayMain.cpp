// The main of a fuzz target in builds without libFuzzer: runs the target once
// on every file of the folders it is given (its seed corpus, the inputs that
// once crashed it), so that the tests replay them, and on every file given
// by name, as libFuzzer does. A crash, a sanitizer report or a broken
// property stops it as it stops the fuzzer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) {
        LLVMFuzzerInitialize(&argc, &argv);
    }
    std::vector<fs::path> inputs;
    for (int index = 1; index < argc; ++index) {
        std::error_code error;
        if (fs::is_regular_file(argv[index], error)) {
            inputs.emplace_back(argv[index]);
            continue;
        }
        // A target that never crashed has no folder of crashers.
        if (!fs::is_directory(argv[index], error)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(argv[index])) {
            if (entry.is_regular_file()) {
                inputs.push_back(entry.path());
            }
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "%s: no inputs in the files and folders given\n", argv[0]);
        return 1;
    }
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& path : inputs) {
        std::printf("%s\n", path.c_str());
        std::fflush(stdout);
        std::ifstream file(path, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        // As under libFuzzer, even an empty input has a valid address.
        static const std::uint8_t empty = 0;
        LLVMFuzzerTestOneInput(bytes.empty() ? &empty : bytes.data(), bytes.size());
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return 0;
}
