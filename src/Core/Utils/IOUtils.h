#pragma once

// Folder copy kept from an older tool; nothing in the app calls it.

#include <stdexcept>
#include <string>

namespace Palquin::Core::Utils {

class DirectoryNotFoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct IOUtils {
    // Copies every file of sourceDirName into destDirName (created when missing) and,
    // when copySubDirs, its subfolders recursively. A file already at the destination
    // raises std::filesystem::filesystem_error.
    // Throws DirectoryNotFoundError when the source folder is missing.
    static void DirectoryCopy(const std::string& sourceDirName, const std::string& destDirName, bool copySubDirs);
};

}  // namespace Palquin::Core::Utils
