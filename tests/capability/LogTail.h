#pragma once
// The test binary's log file (beside it, named after it) and the lines written since a mark.

#include <errno.h>

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>

#include "ZOVezovAza.h"

class CLogTail {
public:
    // "<binary>.log": two test binaries that run at the same time never share (or delete) one file.
    static const char* File()
    {
        static const std::string s_strFile = std::string(program_invocation_short_name) + ".log";
        return s_strFile.c_str();
    }

    CLogTail() : m_nMark(_size()) {}

    // Everything logged since this object was made.
    std::string Text() const
    {
        const std::string str = _read();
        return str.size() > m_nMark ? str.substr(m_nMark) : std::string();
    }
    bool Contains(const std::string& strPart) const { return Text().find(strPart) != std::string::npos; }

private:
    static std::string _read()
    {
        std::ifstream in(File(), std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static size_t _size() { return _read().size(); }

    size_t m_nMark;
};
