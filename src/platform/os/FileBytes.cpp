/*
 * Reads a whole file with a byte cap, and replaces files atomically. The new bytes go into a
 * temporary file next to the target, which is fsynced, renamed over the target, and then the
 * directory is fsynced. Readers therefore see either the old content or the new.
 */
#include "platform/os/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

bool _write_all(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The file that a write to path really changes: the target of a symbolic link, else path.
std::string _write_target(const std::string& path)
{
    struct stat st {};
    // If the path is a symbolic link, its target is resolved, so the rename replaces the target
    // and not the link. If realpath fails, the path itself is renamed over, which replaces the
    // link.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char* real = ::realpath(path.c_str(), nullptr);
        if (real != nullptr) {
            std::string out(real);
            std::free(real);
            return out;
        }
    }
    return path;
}

void _sync_dir_of(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    // fsyncs the directory so that the rename itself is on disk.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

int ReadFileBytes(const std::string& path, size_t maxBytes, std::string& out)
{
    out.clear();
    if (path.empty()) {
        return FILEBYTES_MISSING;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file or path component counts as missing; any other open failure counts as
        // unreadable.
        return (errno == ENOENT || errno == ENOTDIR) ? FILEBYTES_MISSING : FILEBYTES_UNREADABLE;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FILEBYTES_UNREADABLE;
    }
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return FILEBYTES_TOO_LARGE;
    }
    // Read to the end rather than trusting the size: the file may grow or shrink meanwhile.
    std::string data;
    data.reserve(static_cast<size_t>(st.st_size));
    std::vector<char> chunk(65536);
    int res = FILEBYTES_OK;
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            res = FILEBYTES_IO;
            break;
        }
        if (n == 0) {
            break;
        }
        // The cap is checked again while reading, because the file may grow after fstat.
        if (data.size() + static_cast<size_t>(n) > maxBytes) {
            res = FILEBYTES_TOO_LARGE;
            break;
        }
        data.append(chunk.data(), static_cast<size_t>(n));
    }
    ::close(fd);
    if (res == FILEBYTES_OK) {
        // out is filled only on success, so callers never see a partial read.
        out.swap(data);
    }
    return res;
}

int WriteFileAtomic(const std::string& path, const std::string& bytes)
{
    if (path.empty()) {
        return 1;
    }
    const std::string target = _write_target(path);
    // A new file gets rw-r--r--. An existing target keeps its permission bits, including setuid,
    // setgid and sticky.
    mode_t mode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    }

    std::vector<char> tmpName(target.begin(), target.end());
    const char suffix[] = ".tmp-XXXXXX";
    // sizeof counts the literal's NUL, so the template ends in a terminator, which mkostemp needs.
    tmpName.insert(tmpName.end(), suffix, suffix + sizeof(suffix));  // with the final NUL
    // The temporary file is created in the target's own folder, so the rename stays within one
    // file system.
    const int fd = ::mkostemp(tmpName.data(), O_CLOEXEC);
    if (fd < 0) {
        return 2;
    }
    ::fchmod(fd, mode);  // best effort: some file systems keep no modes
    const bool written = _write_all(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    // On any failure the temporary file is removed and the target is left untouched.
    if (!written || !closed) {
        ::unlink(tmpName.data());
        return 3;
    }
    if (::rename(tmpName.data(), target.c_str()) != 0) {
        ::unlink(tmpName.data());
        return 4;
    }
    _sync_dir_of(target);
    return 0;
}
