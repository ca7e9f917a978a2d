#pragma once
// A log file of its own for each test: a fresh temporary folder, the library pointed at a file
// in a not-yet-existing subfolder of it, and the lines written so far.

#include "ZOVezovAza.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class CLogFile {
public:
    CLogFile()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vantrel-log-XXXXXX").string();
        if (char* made = ::mkdtemp(tmpl.data())) {
            m_strDir = made;
        }
        m_strFile = m_strDir + "/sub/dir/test.log";
        m_iOpenResult = PrintLogSetFile(m_strFile.c_str());
    }
    ~CLogFile()
    {
        PrintLogSetFile(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(m_strDir, ec);
    }
    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;

    // Everything logged so far (written out first).
    std::string Text() const
    {
        PrintLogFlush();
        return RawText();
    }
    // What the file holds now, without asking the library to write anything out.
    std::string RawText() const
    {
        std::ifstream in(m_strFile, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> out;
        std::istringstream in(Text());
        for (std::string line; std::getline(in, line);) {
            out.push_back(line);
        }
        return out;
    }
    // The part of a line after "date time [thread] ".
    static std::string Message(const std::string& line)
    {
        const size_t close = line.find("] ");
        return close == std::string::npos ? std::string() : line.substr(close + 2);
    }

    std::string m_strDir;
    std::string m_strFile;
    int m_iOpenResult = -1;
};
