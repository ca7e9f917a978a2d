/*
 * Manages a temporary work folder for one benchmark run: Make creates a unique directory, and the
 * other methods fill it with a skin link, configuration files and a camera list written by an
 * outside tool. The destructor deletes the folder unless it is marked to be kept.
 */
#include "WorkFolder.h"

#include "ChildProcess.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace bench {

namespace fs = std::filesystem;

namespace {

bool _write(const std::string& strPath, const std::string& strText)
{
    std::ofstream file(strPath, std::ios::binary | std::ios::trunc);
    file << strText;
    return static_cast<bool>(file.flush());
}

}  // namespace

CWorkFolder::~CWorkFolder()
{
    std::error_code ec;
    // Errors are collected in ec and ignored, so a failed removal does not throw from the
    // destructor.
    if (!m_bKeep && !m_strPath.empty())
        fs::remove_all(m_strPath, ec);
}

int CWorkFolder::Make(const std::string& strParent)
{
    std::error_code ec;
    // An empty parent means the system temp directory.
    const fs::path parent = strParent.empty() ? fs::temp_directory_path(ec) : fs::path(strParent);
    fs::create_directories(parent, ec);
    std::string strTemplate = (parent / "vantrel-bench-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the string's own buffer, so strTemplate then holds the
    // created path.
    if (::mkdtemp(strTemplate.data()) == nullptr)
        return 1;
    m_strPath = fs::absolute(strTemplate, ec).string();
    fs::create_directories(CamerasPath(), ec);
    // Only the last call's error code is checked here.
    return ec ? 1 : 0;
}

int CWorkFolder::LinkSkin(const std::string& strSkinDir) const
{
    std::error_code ec;
    if (!fs::is_directory(strSkinDir, ec))
        return 1;
    // Result 1 means no such directory, 2 means the link could not be made; the link points to the
    // absolute path.
    fs::create_directory_symlink(fs::absolute(strSkinDir, ec), File("img3"), ec);
    return ec ? 2 : 0;
}

int CWorkFolder::WriteConfig(const std::string& strLanguage) const
{
    return _write(ConfigPath(), "[General]\nlanguage=" + strLanguage + "\n") ? 0 : 1;
}

int CWorkFolder::WriteScreenConfig(int iWidth, int iHeight) const
{
    // A single screen of the given size at 96 dpi and scale 1.
    const std::string strJson = "{\n  \"synchronousWindowSystemEvents\": false,\n  \"windowFrameMargins\": false,\n"
                                "  \"screens\": [{\"name\": \"bench\", \"x\": 0, \"y\": 0, \"width\": " +
                                std::to_string(iWidth) + ", \"height\": " + std::to_string(iHeight) +
                                ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]\n}\n";
    return _write(ScreenConfigPath(), strJson) ? 0 : 1;
}

int CWorkFolder::WriteCameraList(const std::string& strCamlist, const std::string& strFirstIp, int nCameras,
                                 int iPort) const
{
    // The tool receives the folder, the first address, the camera count, the port and fixed
    // user-name and password arguments; any non-zero exit or failure to run gives 1.
    const int iResult = RunProgram(strCamlist, {m_strPath, "--range", strFirstIp, std::to_string(nCameras),
                                                std::to_string(iPort), "admin", "admin"});
    return iResult == 0 ? 0 : 1;
}

}  // namespace bench
