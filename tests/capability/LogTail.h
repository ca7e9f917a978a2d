#pragma once
// The tests' log file (beside the test binary) and the lines written since a mark.

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>

#include "ZOVezovAza.h"

class CLogTail {
public:
    static constexpr const char* kFile = "test_capability.log";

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
        std::ifstream in(kFile, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static size_t _size() { return _read().size(); }

    size_t m_nMark;
};
