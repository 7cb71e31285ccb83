/*
 * Reads, writes, lists and deletes files below one root folder, addressed by relative paths. A
 * path passes CheckRelative, which judges its text, and then StaysInside, which follows the links
 * on disk; only then does a method touch the file. Writes go to a temporary file beside the
 * target, are flushed and then renamed over it, so readers see the old content or the new. Names
 * of such temporary files are recognised by IsTempName, which List uses to hide them and
 * CreateFolder to clear away leftovers. Failures come back as status values with a text built from
 * errno, so that text must be made before another system call.
 */
#include "Platform/Storage/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

namespace Palquin::Platform::Storage {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempMarker = ".tmp-";

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string SystemError(std::string_view what, const fs::path& path) {
    return std::string(what) + " " + Quote(path.string()) + ": " + std::strerror(errno);
}

// Matches what WriteFileAtomically makes, such as ".a.json.tmp-" plus a suffix. A caller's own
// file named this way would be hidden by List and removed by CreateFolder.
bool IsTempName(std::string_view name) {
    return name.starts_with('.') && name.find(kTempMarker) != std::string_view::npos;
}

// Why a relative path is refused, or empty when it is fine.
std::string CheckRelative(std::string_view relative, bool allowEmpty) {
    if (relative.empty()) return allowEmpty ? "" : "The path is empty";
    if (relative.front() == '/') return "The path " + Quote(relative) + " is absolute";
    // System calls take the path as a C string and would cut it off at the NUL.
    if (relative.find('\0') != std::string_view::npos) return "The path holds a NUL character";
    if (relative.find('\\') != std::string_view::npos) return "The path " + Quote(relative) + " holds a backslash";
    std::size_t start = 0;
    // The `<=` lets the loop see an empty last segment: for "a/" the second round starts at 2, the
    // size, and refuses the path. For "a/b" the start moves from 0 to 2 to 4 and the loop ends.
    while (start <= relative.size()) {
        auto end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        auto segment = relative.substr(start, end - start);
        if (segment.empty()) return "The path " + Quote(relative) + " has an empty segment";
        if (segment == "." || segment == "..")
            return "The path " + Quote(relative) + " would leave the data folder";
        start = end + 1;
    }
    return "";
}

// Creates `path` and its missing parents owner-only, whatever the process's umask:
// the data folder holds tokens and credentials.
std::error_code CreateOwnerOnly(const fs::path& path) {
    std::error_code ec;
    // A folder that already exists keeps its mode; TightenFolders deals with those.
    if (fs::is_directory(path, ec)) return {};
    // The recursion stops at the first folder that exists, or at "/", which is its own parent.
    if (path.has_parent_path() && path.parent_path() != path) {
        if (auto parent = CreateOwnerOnly(path.parent_path())) return parent;
    }
    if (::mkdir(path.c_str(), 0700) != 0) {
        int error = errno;
        // Someone else may have created the folder since the check above, which is just as good.
        if (error == EEXIST && fs::is_directory(path, ec)) return {};
        return {error, std::generic_category()};
    }
    // mkdir's mode passes through the umask; set it outright.
    if (::chmod(path.c_str(), 0700) != 0) return {errno, std::generic_category()};
    return {};
}

// Sets the data folder and every folder in it to owner-only: an earlier version
// (or a loose umask) may have left them open to others, and new files inside
// are owner-only anyway. Symbolic links are neither followed nor changed.
void TightenFolders(const fs::path& root) {
    auto tighten = [](const fs::path& path) {
        struct stat st {};
        // lstat looks at the link and not its target, so a link fails the S_ISDIR test. A folder
        // with 0755 is changed, one with 0700 is left alone.
        if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 0777) != 0700)
            (void)::chmod(path.c_str(), 0700);
    };
    tighten(root);
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        // A folder is set before the iterator steps into it. is_directory follows links, hence the
        // second test.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) tighten(it->path());
    }
}

// True when `path`, with every symbolic link in it followed, still lies in `root`.
bool StaysInside(const fs::path& root, const fs::path& path) {
    std::error_code ec;
    // The root is resolved as well, since it may lie behind a link itself. weakly_canonical
    // accepts a path whose last parts do not exist yet.
    auto realRoot = fs::weakly_canonical(root, ec);
    if (ec) return false;
    auto real = fs::weakly_canonical(path, ec);
    if (ec) return false;
    // With the root /d, the path /d/x gives "x" and /d itself gives ".", both inside; a link to /e
    // gives "../e" and is refused.
    auto rel = real.lexically_relative(realRoot);
    return !rel.empty() && *rel.begin() != "..";
}

bool WriteAll(int fd, std::string_view content) {
    std::size_t done = 0;
    while (done < content.size()) {
        // write may take only part of the data, so each round goes on from `done`. A signal just
        // repeats the call; on any other error errno is left for the caller's message.
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

StorageStatus SyncFolder(const fs::path& folder) {
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return StorageStatus::Fail(SystemError("Could not open", folder));
    const bool synced = ::fsync(dir) == 0;
    // The text is built before close, which may change errno.
    auto error = synced ? std::string() : SystemError("Could not flush", folder);
    ::close(dir);
    return synced ? StorageStatus::Ok() : StorageStatus::Fail(std::move(error));
}

StorageStatus WriteFileAtomically(const fs::path& path, std::string_view content, bool syncFolder) {
    // A bare file name has no parent; its folder is the current one.
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    // The temporary file sits in the target's folder because rename cannot cross file systems.
    const fs::path temp = folder / ("." + path.filename().string() + std::string(kTempMarker) + TemporaryNameSuffix());
    // O_EXCL refuses a name that exists, so another writer's file is never opened. The 0600 mode
    // stays with the file through the rename.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return StorageStatus::Fail(SystemError("Could not create", temp));
    // The content is flushed before the rename; otherwise a crash could leave the final name on a
    // file with missing data.
    if (!WriteAll(fd, content) || ::fsync(fd) != 0) {
        auto error = SystemError("Could not write", path);
        ::close(fd);
        ::unlink(temp.c_str());
        return StorageStatus::Fail(error);
    }
    ::close(fd);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        auto error = SystemError("Could not replace", path);
        ::unlink(temp.c_str());
        return StorageStatus::Fail(error);
    }
    // The rename itself must reach the disk too.
    if (syncFolder) (void)SyncFolder(folder);
    return StorageStatus::Ok();
}

// Made absolute so that a later change of the working directory does not move the folder. A failed
// creation is not reported here; a write into the missing folder fails with its own error.
DataFolder::DataFolder(fs::path root) : root_(fs::absolute(std::move(root)).lexically_normal()) {
    (void)CreateOwnerOnly(root_);
    TightenFolders(root_);
}

// Only the name is checked here; the folder part is checked when the result is passed to one of
// the other methods. "a" and "a/" with "b" both give "a/b", and an empty folder gives just "b".
StorageResult<std::string> DataFolder::Join(std::string_view folder, std::string_view name) {
    if (name.empty()) return StorageResult<std::string>::Fail("The file name is empty");
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return StorageResult<std::string>::Fail("The file name " + Quote(name) + " holds a path separator");
    if (name == "." || name == "..")
        return StorageResult<std::string>::Fail("The file name " + Quote(name) + " would leave the data folder");
    if (folder.empty()) return StorageResult<std::string>::Ok(std::string(name));
    std::string out(folder);
    if (out.back() != '/') out += '/';
    out += name;
    return StorageResult<std::string>::Ok(std::move(out));
}

StorageResult<fs::path> DataFolder::FullPath(std::string_view relative) const {
    // Must run before the join below: an absolute right-hand side would replace root_ altogether.
    if (auto why = CheckRelative(relative, false); !why.empty()) return StorageResult<fs::path>::Fail(why);
    auto path = root_ / fs::path(std::string(relative));
    // A folder on the way that is a link to somewhere else would take the file out.
    if (!StaysInside(root_, path.parent_path()))
        return StorageResult<fs::path>::Fail("The path " + Quote(relative) + " leads out of the data folder");
    return StorageResult<fs::path>::Ok(std::move(path));
}

// A refused path and a failed lookup both come back as false.
bool DataFolder::Exists(std::string_view relative) const {
    auto path = FullPath(relative);
    if (!path) return false;
    std::error_code ec;
    return fs::exists(*path, ec);
}

StorageResult<std::string> DataFolder::ReadAllText(std::string_view relative) const {
    auto path = FullPath(relative);
    if (!path) return StorageResult<std::string>::Fail(path.error);
    int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return StorageResult<std::string>::Fail(SystemError("Could not open", *path));
    std::string content;
    char buffer[64 * 1024];
    for (;;) {
        // read may return less than asked for, so only 0 marks the end of the file.
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            auto error = SystemError("Could not read", *path);
            ::close(fd);
            return StorageResult<std::string>::Fail(error);
        }
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return StorageResult<std::string>::Ok(std::move(content));
}

StorageStatus DataFolder::WriteAllText(std::string_view relative, std::string_view content) const {
    auto path = FullPath(relative);
    if (!path) return StorageStatus::Fail(path.error);
    return WriteFileAtomically(*path, content);
}

StorageStatus DataFolder::Delete(std::string_view relative) const {
    auto path = FullPath(relative);
    if (!path) return StorageStatus::Fail(path.error);
    // A missing file counts as deleted, so a repeated call succeeds.
    if (::unlink(path->c_str()) != 0 && errno != ENOENT) return StorageStatus::Fail(SystemError("Could not delete", *path));
    return StorageStatus::Ok();
}

StorageResult<std::vector<std::string>> DataFolder::List(std::string_view folder, std::string_view prefix) const {
    using Result = StorageResult<std::vector<std::string>>;
    // An empty folder name stands for the root here, unlike in FullPath.
    if (auto why = CheckRelative(folder, true); !why.empty()) return Result::Fail(why);
    const fs::path path = folder.empty() ? root_ : root_ / fs::path(std::string(folder));
    if (!folder.empty() && !StaysInside(root_, path))
        return Result::Fail("The folder " + Quote(folder) + " leads out of the data folder");
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that does not exist lists as empty and is no error.
    if (!fs::exists(path, ec)) return Result::Ok(std::move(names));
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().filename().string();
        if (IsTempName(name) || !name.starts_with(prefix)) continue;
        names.push_back(std::move(name));
    }
    if (ec) return Result::Fail("Could not list " + Quote(path.string()) + ": " + ec.message());
    // The system gives directory entries in no set order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return Result::Ok(std::move(names));
}

StorageStatus DataFolder::CreateFolder(std::string_view relative) const {
    auto path = FullPath(relative);
    if (!path) return StorageStatus::Fail(path.error);
    // FullPath followed links only as far as the parent. Here the last part is a folder too and
    // could be a link to one elsewhere.
    if (!StaysInside(root_, *path))
        return StorageStatus::Fail("The folder " + Quote(relative) + " leads out of the data folder");
    std::error_code ec = CreateOwnerOnly(*path);
    if (ec) return StorageStatus::Fail("Could not create the folder " + Quote(path->string()) + ": " + ec.message());
    // Clears temporary files left by a write that was cut off before its rename, in this folder
    // but not below it. Call this before writes to the folder begin, as a temporary file in use
    // would go too.
    for (fs::directory_iterator it(*path, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        if (IsTempName(it->path().filename().string()) && it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
    }
    return StorageStatus::Ok();
}

std::string TemporaryNameSuffix() {
    // One engine per thread, so callers need no lock.
    thread_local std::mt19937_64 engine{std::random_device{}()};
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    auto value = engine();
    // Takes the low 48 bits, four at a time from the lowest: a value of 0x1f gives "f10000000000".
    for (int i = 0; i < 12; ++i, value >>= 4) out += digits[value & 15];
    return out;
}

}  // namespace Palquin::Platform::Storage
