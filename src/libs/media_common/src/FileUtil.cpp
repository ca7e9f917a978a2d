/*
 * Creates the missing directories above a file path, and writes files through a temporary ".part"
 * file that is renamed into place. Readers therefore see either the old file or the complete new
 * one. WriteFileAtomically calls MakeParentDirs before it opens the temporary file.
 */
#include "media/FileUtil.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace media {

bool MakeParentDirs(const char* pszPath)
{
    if (pszPath == nullptr) {
        return false;
    }
    const std::string strPath(pszPath);
    const size_t nSlash = strPath.find_last_of('/');
    // With no slash, or only a leading one as in "/x", there is no parent directory to create.
    if (nSlash == std::string::npos || nSlash == 0) {
        return true;
    }
    const std::string strDir = strPath.substr(0, nSlash);
    // Visits each prefix that ends before a slash, and then the whole directory: "a/b/c.mp4" gives
    // "a" and then "a/b". Starting at 1 skips the empty prefix of an absolute path.
    for (size_t i = 1; i <= strDir.size(); ++i) {
        if (i != strDir.size() && strDir[i] != '/') {
            continue;
        }
        const std::string strPart = strDir.substr(0, i);
        struct stat st {};
        if (::stat(strPart.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                return false;
            }
            continue;
        }
        // EEXIST is accepted because another process may create the same directory between stat
        // and mkdir.
        if (::mkdir(strPart.c_str(), 0775) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return true;
}

bool WriteFileAtomically(const char* pszPath, const uint8_t* pData, size_t nSize)
{
    if (pszPath == nullptr || pszPath[0] == '\0' || !MakeParentDirs(pszPath)) {
        return false;
    }
    const std::string strTemp = std::string(pszPath) + ".part";
    FILE* pFile = std::fopen(strTemp.c_str(), "wb");
    if (pFile == nullptr) {
        return false;
    }
    const bool bWritten = std::fwrite(pData, 1, nSize, pFile) == nSize;
    const bool bClosed = std::fclose(pFile) == 0;
    // On any failure the temporary file is removed and the target is left as it was.
    if (!bWritten || !bClosed || std::rename(strTemp.c_str(), pszPath) != 0) {
        std::remove(strTemp.c_str());
        return false;
    }
    return true;
}

}  // namespace media
