#pragma once
// A fresh folder under the system's temporary directory for one test or one test run, removed with
// everything in it when the object goes; small file helpers for what the tests write and read there.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

class CTempFolder {
public:
    CTempFolder()
    {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "vantrel-test-XXXXXX").string();
        if (char* psz = ::mkdtemp(strTemplate.data()))
            m_strPath = psz;
    }
    ~CTempFolder()
    {
        std::error_code ec;
        if (!m_strPath.empty())
            std::filesystem::remove_all(m_strPath, ec);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::string& Path() const { return m_strPath; }
    std::string File(const std::string& strName) const { return m_strPath + "/" + strName; }

    static void Write(const std::string& strPath, const std::string& strBytes)
    {
        std::filesystem::create_directories(std::filesystem::path(strPath).parent_path());
        std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
        out << strBytes;
    }
    static std::string Read(const std::string& strPath)
    {
        std::ifstream in(strPath, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

private:
    std::string m_strPath;
};
