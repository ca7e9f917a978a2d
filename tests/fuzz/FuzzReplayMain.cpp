// Runs the fuzz entry point once on each input file (or on every file of a given directory), so a
// compiler without libFuzzer still exercises the decoders with the seed corpus. Options starting with
// '-' are libFuzzer's and are ignored here.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize);

namespace {

bool RunFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    const std::vector<char> vec((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A copy of exactly the file's size, so reads past the input are visible to the sanitizers.
    std::vector<uint8_t> vecInput(vec.begin(), vec.end());
    LLVMFuzzerTestOneInput(vecInput.empty() ? nullptr : vecInput.data(), vecInput.size());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    size_t nRun = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string strArg = argv[i];
        if (strArg.empty() || strArg[0] == '-') {
            continue;
        }
        const std::filesystem::path path(strArg);
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) {
            std::vector<std::filesystem::path> vecFiles;
            for (const auto& entry : std::filesystem::directory_iterator(path, ec)) {
                if (entry.is_regular_file()) {
                    vecFiles.push_back(entry.path());
                }
            }
            std::sort(vecFiles.begin(), vecFiles.end());
            for (const auto& file : vecFiles) {
                nRun += RunFile(file) ? 1 : 0;
            }
        } else if (RunFile(path)) {
            ++nRun;
        } else {
            return 1;
        }
    }
    std::printf("replayed %zu inputs\n", nRun);
    return nRun > 0 ? 0 : 1;
}
