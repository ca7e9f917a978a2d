#pragma once
// The virtual cameras' control channel (one command line, one answer line, on 127.0.0.1), used to
// read how many live frames each camera sent.
#include <string>
#include <vector>

namespace bench {

// The address iOffset places after the dotted IPv4 address strIp (camera n of a simulator that
// starts at strIp is at offset n - 1). Empty when strIp is no address or the sum leaves IPv4.
std::string Ipv4After(const std::string& strIp, int iOffset);

// The control port from the cameras' start line ("... control on 127.0.0.1:PORT"); 0 when absent.
int ControlPortFromStartLine(const std::string& strLine);

// Sends strCommand and reads the answer line (bounded) within iTimeoutMs. 0 answered; 1 no
// connection; 2 no whole answer in time.
int SimQuery(int iPort, const std::string& strCommand, int iTimeoutMs, std::string& strAnswer);

// The "replayed=N" and "dropped=N" values of a "media all" answer, camera by camera. Empty when the
// answer is not one.
struct SSimMediaCount {
    unsigned long long ullReplayed = 0;
    unsigned long long ullDropped = 0;
};
std::vector<SSimMediaCount> ParseMediaAnswer(const std::string& strAnswer);

}  // namespace bench
