#pragma once

// The app's persistent data folder and the files in it.
//
//   DataFolder data(Application::persistentDataPath());
//   data.CreateFolder("Entities");
//   data.WriteAllText("Entities/Game-1.json", json);   // all or nothing, even on a crash
//   auto names = data.List("Entities", "Game-");       // {"Game-1.json"}
//
// Paths are relative to the folder, with "/" between segments. A path that could
// leave the folder (absolute, "..", ".", an empty segment, a backslash or NUL) is
// refused with an error naming it; names joined with Join() may not hold "/". So is
// a path through a folder that is a symbolic link leading out of the data folder:
// nothing is read, listed, created or written outside it.
// Every write goes to a temporary file in the target's own folder, is flushed to
// the disk and then renamed over the target, so a reader sees the old file or the
// new one, never a part. Files are created readable by the owner only, and the
// folders it creates (the data folder itself included) owner-only, whatever the umask.
// Main thread only (the object holds no state but its root).

#include "Platform/Storage/StorageResult.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Palquin::Platform::Storage {

class DataFolder {
public:
    // Creates the folder when it does not exist yet; sets it and every folder in it
    // owner-only (0700) when it does.
    explicit DataFolder(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    // "folder/name", refusing a name that holds a separator or is "." or "..".
    static StorageResult<std::string> Join(std::string_view folder, std::string_view name);
    // The absolute path of a relative one, after the same checks as every operation.
    StorageResult<std::filesystem::path> FullPath(std::string_view relative) const;

    bool Exists(std::string_view relative) const;  // false for a refused path
    StorageResult<std::string> ReadAllText(std::string_view relative) const;
    StorageStatus WriteAllText(std::string_view relative, std::string_view content) const;
    // A missing file is no error.
    StorageStatus Delete(std::string_view relative) const;
    // Names of the plain files in `folder` that begin with `prefix`, sorted; a missing
    // folder lists nothing. Temporary files of unfinished writes are never listed.
    StorageResult<std::vector<std::string>> List(std::string_view folder, std::string_view prefix = {}) const;
    // Creates the folder and its parents; an existing folder is fine. Temporary files
    // that a crash left in it (writes that never reached their rename) are removed,
    // so the folder is made ready at start-up.
    StorageStatus CreateFolder(std::string_view relative) const;

private:
    std::filesystem::path root_;
};

// Writes `content` to `path` through a temporary file in the same folder, flushed
// and renamed into place. Shared by everything that must never leave a torn file.
// Without `syncFolder` the rename is not yet durable: the caller syncs the folder
// (SyncFolder) once after a batch of such writes.
StorageStatus WriteFileAtomically(const std::filesystem::path& path, std::string_view content, bool syncFolder = true);

// Makes the renames and deletions done in `folder` durable.
StorageStatus SyncFolder(const std::filesystem::path& folder);

// Twelve random hex digits for temporary file names beside their targets. Any thread.
std::string TemporaryNameSuffix();

}  // namespace Palquin::Platform::Storage
