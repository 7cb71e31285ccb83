#include "Core/Utils/IOUtils.h"

#include <filesystem>

namespace Palquin::Core::Utils {

void IOUtils::DirectoryCopy(const std::string& sourceDirName, const std::string& destDirName, bool copySubDirs) {
    namespace fs = std::filesystem;
    const fs::path source(sourceDirName);
    if (!fs::is_directory(source))
        throw DirectoryNotFoundError("Source directory does not exist or could not be found: " + sourceDirName);
    const fs::path destination(destDirName);
    fs::create_directories(destination);
    for (const auto& entry : fs::directory_iterator(source)) {
        const auto target = destination / entry.path().filename();
        if (entry.is_regular_file()) {
            fs::copy_file(entry.path(), target);
        } else if (copySubDirs && entry.is_directory()) {
            DirectoryCopy(entry.path().string(), target.string(), true);
        }
    }
}

}  // namespace Palquin::Core::Utils
