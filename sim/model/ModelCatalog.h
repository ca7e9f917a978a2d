#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The camera models a virtual camera can be. A model fixes the type code the camera reports (and with
// it the tracking role and sub type), the model text, how many encoder streams and PTZ heads it has,
// and the biggest picture its main stream makes.
namespace camsim {

struct CModelInfo {
    const char* pszKey;       // what --models and the config file name it by
    const char* pszModel;     // model text the camera reports; file-name safe
    int32_t iTypeCode;        // camera type code
    int iStreams;             // encoder streams 1..4
    int iHeads;               // PTZ heads (1, or 2 for the dual-head model)
    bool b4K;                 // main stream offers 3840 x 2160
    bool bWifi;               // has a Wi-Fi interface
    int iRtmpTargets;         // RTMP targets in the capability document
};

// Tracking roles.
enum ETrackingRole : int {
    ROLE_NONE = 0,
    ROLE_LECTURER = 1,
    ROLE_STUDENT = 2,
    ROLE_QRT = 3,
    ROLE_QRX = 4,
    ROLE_QRP = 5,
};

// Role and sub type of a type code (0 and 0 for a camera without tracking).
int TypeRole(int32_t iTypeCode);
int TypeSubType(int32_t iTypeCode);

// The model of a key (case-insensitive), or null.
const CModelInfo* FindModel(std::string_view key);
// Every model, in catalogue order.
const std::vector<CModelInfo>& ModelCatalog();
// "QRA,QRB,..." for help texts.
std::string ModelKeyList();

}  // namespace camsim
