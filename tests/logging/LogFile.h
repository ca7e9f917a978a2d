#pragma once
// A log file of its own for each test: a fresh temporary folder, the library pointed at a file
// in a not-yet-existing subfolder of it, and the lines written so far.

#include "TempFolder.h"

#include "ZOVezovAza.h"

#include <sstream>
#include <string>
#include <vector>

class CLogFile {
public:
    CLogFile() { m_iOpenResult = PrintLogSetFile(m_strFile.c_str()); }
    ~CLogFile() { PrintLogSetFile(nullptr); }
    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;

    // Everything logged so far (written out first).
    std::string Text() const
    {
        PrintLogFlush();
        return RawText();
    }
    // What the file holds now, without asking the library to write anything out.
    std::string RawText() const { return CTempFolder::Read(m_strFile); }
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

    CTempFolder m_folder;  // goes last, after the library has let go of the file
    std::string m_strDir = m_folder.Path();
    std::string m_strFile = m_strDir + "/sub/dir/test.log";
    int m_iOpenResult = -1;
};
