// Writes CameraList.dat and NewCameraId.dat into a folder for the cameras given on the command line,
// with the client's own record writer, so a demo or benchmark starts with a managed camera list.
//
//   vantrel-camlist FOLDER ENTRY...
//   ENTRY = ip[:port[:user[:password[:name]]]]     (defaults 3478, admin, admin, "Camera <n>")
//   vantrel-camlist FOLDER --range FIRST_IP COUNT [port user password]
#include <arpa/inet.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "registry/model/CameraInfo.h"
#include "registry/model/CameraListFile.h"

namespace {

// One camera from the command line; members keep these defaults when the entry omits them, and an
// empty name is later replaced by "Camera " plus the 1-based position.
struct SEntry {
    std::string strIp;
    int iPort = kDefaultCameraPort;
    std::string strUser = "admin";
    std::string strPassword = "admin";
    std::string strName;
};

int Usage()
{
    std::fprintf(stderr,
                 "usage: vantrel-camlist FOLDER ip[:port[:user[:password[:name]]]]...\n"
                 "       vantrel-camlist FOLDER --range FIRST_IP COUNT [PORT USER PASSWORD]\n");
    return 1;
}

bool IsLoopbackIp(const std::string& strIp, uint32_t* pHost)
{
    in_addr addr{};
    if (inet_pton(AF_INET, strIp.c_str(), &addr) != 1) {
        return false;
    }
    const uint32_t uHost = ntohl(addr.s_addr);
    if (pHost != nullptr) {
        *pHost = uHost;
    }
    return (uHost >> 24) == 127;
}

// A port: digits only, 1..65535.
bool ParsePort(const std::string& strPort, int& iPort)
{
    // A result of zero or less is refused, and iPort is then left as it was, so the caller's
    // default survives.
    const int iValue = ParsePortDigits(strPort);
    if (iValue <= 0) {
        return false;
    }
    iPort = iValue;
    return true;
}

// Splits on ':' into at most five parts, so a password or name cannot contain a colon; an empty
// argument yields no parts and is refused. The address is not checked here but later in main.
bool ParseEntry(const std::string& strArg, SEntry& entry)
{
    std::vector<std::string> vecParts;
    std::stringstream ss(strArg);
    std::string strPart;
    while (std::getline(ss, strPart, ':')) {
        vecParts.push_back(strPart);
    }
    if (vecParts.empty() || vecParts.size() > 5) {
        return false;
    }
    entry.strIp = vecParts[0];
    if (vecParts.size() > 1 && !ParsePort(vecParts[1], entry.iPort)) {
        return false;
    }
    if (vecParts.size() > 2) {
        entry.strUser = vecParts[2];
    }
    if (vecParts.size() > 3) {
        entry.strPassword = vecParts[3];
    }
    if (vecParts.size() > 4) {
        entry.strName = vecParts[4];
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // A folder and at least one entry, or --range, are needed.
    if (argc < 3) {
        return Usage();
    }
    const std::string strFolder = argv[1];
    std::vector<SEntry> vecEntries;

    if (std::string(argv[2]) == "--range") {
        if (argc < 5) {
            return Usage();
        }
        uint32_t uFirst = 0;
        if (!IsLoopbackIp(argv[3], &uFirst)) {
            std::fprintf(stderr, "vantrel-camlist: %s is not a loopback address\n", argv[3]);
            return 1;
        }
        // atoi returns 0 for text that is not a number, and the range check refuses that.
        const int iCount = std::atoi(argv[4]);
        if (iCount <= 0 || iCount > 100000) {
            return Usage();
        }
        // The last address must stay on loopback too (127.255.255.255 is as far as it goes).
        if (uint64_t{uFirst} + static_cast<uint64_t>(iCount) - 1 > 0x7FFFFFFFu) {
            std::fprintf(stderr, "vantrel-camlist: %d addresses from %s leave the loopback network\n", iCount, argv[3]);
            return 1;
        }
        // Port, user and password are shared by every generated entry; names stay empty so each
        // gets its default.
        SEntry base;
        if (argc > 5 && !ParsePort(argv[5], base.iPort)) {
            std::fprintf(stderr, "vantrel-camlist: %s is not a port\n", argv[5]);
            return Usage();
        }
        if (argc > 6) base.strUser = argv[6];
        if (argc > 7) base.strPassword = argv[7];
        for (int i = 0; i < iCount; ++i) {
            SEntry entry = base;
            in_addr addr{};
            addr.s_addr = htonl(uFirst + static_cast<uint32_t>(i));
            char szIp[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &addr, szIp, sizeof(szIp));
            entry.strIp = szIp;
            vecEntries.push_back(entry);
        }
    } else {
        for (int i = 2; i < argc; ++i) {
            SEntry entry;
            if (!ParseEntry(argv[i], entry)) {
                std::fprintf(stderr, "vantrel-camlist: cannot read the entry \"%s\"\n", argv[i]);
                return Usage();
            }
            vecEntries.push_back(entry);
        }
    }

    std::vector<CameraInfo> vecRecords;
    // IDs are pre-incremented, so three cameras get start+1 to start+3, and the counter written
    // afterwards is the last ID given out.
    int iNextId = kAppCamIdCounterStart;
    for (size_t i = 0; i < vecEntries.size(); ++i) {
        const SEntry& entry = vecEntries[i];
        // Every entry is checked before anything is written, so one bad address leaves the folder
        // untouched.
        if (!IsLoopbackIp(entry.strIp, nullptr)) {
            std::fprintf(stderr, "vantrel-camlist: %s is not a loopback address\n", entry.strIp.c_str());
            return 1;
        }
        CameraInfo camera;
        InitCameraInfo(camera);
        camera.lAppCamID = ++iNextId;
        SetPort(camera, entry.iPort);
        SetCameraText(camera.szIp, entry.strIp);
        SetCameraText(camera.szUser, entry.strUser);
        SetCameraText(camera.szPassword, entry.strPassword);
        SetCameraText(camera.szName, entry.strName.empty() ? "Camera " + std::to_string(i + 1) : entry.strName);
        camera.iNameEncoding = kNameEncodingUtf8;
        vecRecords.push_back(camera);
    }

    // The list is rewritten before the counter; exit code 2 marks a file error, 1 a command-line
    // error.
    CCameraListFile file(strFolder);
    if (file.Rewrite(vecRecords) != 0) {
        std::fprintf(stderr, "vantrel-camlist: cannot write %s\n", file.ListPath().c_str());
        return 2;
    }
    if (file.WriteCounter(iNextId) != 0) {
        std::fprintf(stderr, "vantrel-camlist: cannot write %s\n", file.CounterPath().c_str());
        return 2;
    }
    std::printf("vantrel-camlist: %zu camera(s) in %s\n", vecRecords.size(), file.ListPath().c_str());
    return 0;
}
