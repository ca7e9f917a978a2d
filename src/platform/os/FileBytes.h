#pragma once
// Whole-file reads with a size cap, and atomic replacement of a file (temporary file in the same
// folder, flushed to disk, then renamed over the old one), so a crash or a full disk never
// leaves a half-written file behind.

#include <cstddef>
#include <string>

enum EFileBytesResult {
    FILEBYTES_OK = 0,
    FILEBYTES_MISSING = 1,     // no such file (or folder)
    FILEBYTES_UNREADABLE = 2,  // exists but is not a readable regular file
    FILEBYTES_TOO_LARGE = 3,   // larger than the cap
    FILEBYTES_IO = 4,          // read error or the size changed during the read
};

// Reads the regular file at path into out. Returns an EFileBytesResult; out is empty on failure.
int ReadFileBytes(const std::string& path, size_t maxBytes, std::string& out);

// Replaces (or creates) the file at path with bytes. A symbolic link is followed and its target
// replaced; an existing file keeps its permission bits, a new one gets rw-r--r--.
// 0 ok; 1 empty path; 2 temporary file not created; 3 write or flush failed; 4 rename failed.
int WriteFileAtomic(const std::string& path, const std::string& bytes);
