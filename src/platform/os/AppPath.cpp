/*
 * Finds the running executable and the current directory through buffers that grow to fit, and
 * turns "\"-separated names into "/" paths.
 */
#include "platform/os/AppPath.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

// Paths beyond this are refused rather than chased for ever.
constexpr size_t kMaxPathBytes = 1u << 20;

// Returns "/usr" → "/", "/usr/lib" → "/usr", and an empty string for a name with no "/".
std::string _dir_of(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return std::string();
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

}  // namespace

std::string GetExePath()
{
    // readlink does not say whether the name was cut, so grow the buffer until it fits.
    std::vector<char> buf(256);
    // Doubles the buffer from 256 bytes up to 1 MiB. A result that fills the buffer exactly may
    // have been cut, so it is retried with a larger one.
    while (buf.size() <= kMaxPathBytes) {
        const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) {
            return std::string();
        }
        if (static_cast<size_t>(n) < buf.size()) {
            return std::string(buf.data(), static_cast<size_t>(n));
        }
        buf.resize(buf.size() * 2);
    }
    return std::string();
}

std::string GetExeDir()
{
    return _dir_of(GetExePath());
}

std::string GetCurrentDir()
{
    std::vector<char> buf(256);
    while (buf.size() <= kMaxPathBytes) {
        if (::getcwd(buf.data(), buf.size()) != nullptr) {
            return std::string(buf.data());
        }
        // ERANGE means the buffer was too small. Any other error ends the search with an empty
        // result.
        if (errno != ERANGE) {
            return std::string();
        }
        buf.resize(buf.size() * 2);
    }
    return std::string();
}

std::string ToSlashPath(const std::string& path)
{
    std::string out(path);
    for (char& c : out) {
        if (c == '\\') {
            c = '/';
        }
    }
    return out;
}

bool IsAbsolutePath(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

std::string JoinPath(const std::string& dir, const std::string& name)
{
    if (dir.empty()) {
        return name;
    }
    size_t start = 0;
    // Leading slashes are dropped from name, so "/usr/" joined with "/a" gives "/usr/a".
    while (start < name.size() && name[start] == '/') {
        ++start;
    }
    std::string out(dir);
    if (out.back() != '/') {
        out += '/';
    }
    out.append(name, start, std::string::npos);
    return out;
}
