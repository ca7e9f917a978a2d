/*
 * Gives a test a private scratch folder made by mkdtemp and deleted recursively when the object is
 * destroyed, plus static helpers that write and read a whole file by path.
 */
#pragma once
// A fresh folder under the system's temporary directory, removed with everything in it.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class CTempDir {
public:
    CTempDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vantrel-os-XXXXXX").string();
        // mkdtemp replaces the six X characters inside the string's own buffer. On failure the
        // path stays empty and the destructor removes nothing.
        if (char* made = ::mkdtemp(tmpl.data())) {
            m_strPath = made;
        }
    }
    ~CTempDir()
    {
        std::error_code ec;
        if (!m_strPath.empty()) {
            // The error_code overload keeps a failed removal from throwing out of the destructor.
            std::filesystem::remove_all(m_strPath, ec);
        }
    }
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    const std::string& Path() const { return m_strPath; }
    std::string File(const std::string& name) const { return m_strPath + "/" + name; }

    static void Write(const std::string& path, const std::string& bytes)
    {
        // Missing parent folders are created first, so any nested path can be written in one call;
        // an existing file is truncated.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string m_strPath;
};
