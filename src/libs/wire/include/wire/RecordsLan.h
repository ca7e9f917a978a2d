/* Login-less LAN records: the search answer, the network settings keyed by serial number and the
 * Wi-Fi reply and request. Addresses in these records are 32-bit numbers a<<24 | b<<16 | c<<8 | d. */
#ifndef VANTREL_WIRE_RECORDS_LAN_H
#define VANTREL_WIRE_RECORDS_LAN_H

#include "wire/RecordsCommon.h"

#define WIRE_NAME_ENCODING_UTF8 2

typedef struct LanSearchResult {
    int32_t iCameraId;
    char szSerial[20];          /* 4: key of the login-less requests */
    uint8_t abyReserved24[12];
    int32_t iNameEncoding;      /* 36: WIRE_NAME_ENCODING_UTF8 when the name is UTF-8 */
    char szName[32];            /* 40 */
    uint8_t byFlag72;           /* copied into the client's camera record, not interpreted */
    uint8_t byFlag73;           /* kept with the selection, not interpreted */
    uint8_t byHasWifi;          /* 74 */
    char szIp[16];              /* 75 */
    uint8_t byReserved91;
    uint16_t wAltPort;          /* 92 */
    uint16_t wPort;             /* 94 */
    uint8_t abyReserved96[2];
    uint8_t byHasSdCard;        /* 98 */
    uint8_t bySdRecording;      /* 99 */
    uint8_t abyReserved100[2];
    char szModel[32];           /* 102 */
    char szVersion[32];         /* 134 */
    uint8_t abyMac[6];          /* 166 */
} LanSearchResult;
WIRE_CHECK_SIZE(LanSearchResult, 172);
WIRE_CHECK_OFFSET(LanSearchResult, szSerial, 4);
WIRE_CHECK_OFFSET(LanSearchResult, iNameEncoding, 36);
WIRE_CHECK_OFFSET(LanSearchResult, szName, 40);
WIRE_CHECK_OFFSET(LanSearchResult, byFlag72, 72);
WIRE_CHECK_OFFSET(LanSearchResult, byHasWifi, 74);
WIRE_CHECK_OFFSET(LanSearchResult, szIp, 75);
WIRE_CHECK_OFFSET(LanSearchResult, wAltPort, 92);
WIRE_CHECK_OFFSET(LanSearchResult, wPort, 94);
WIRE_CHECK_OFFSET(LanSearchResult, byHasSdCard, 98);
WIRE_CHECK_OFFSET(LanSearchResult, szModel, 102);
WIRE_CHECK_OFFSET(LanSearchResult, szVersion, 134);
WIRE_CHECK_OFFSET(LanSearchResult, abyMac, 166);

typedef struct LanNetworkInfo {
    int32_t iReserved0;
    uint8_t abyReserved4[16];
    char szSerial[20];          /* 20: key */
    int32_t iConnType;          /* 40: 1 DHCP, 2 static */
    uint8_t byReserved44;
    uint8_t abyReserved45[64];
    uint8_t byStatic;           /* 109: 1 static, 0 DHCP */
    uint8_t abyReserved110[2];
    uint32_t dwDns1;            /* 112 */
    uint32_t dwDns2;
    uint32_t dwIp;              /* 120 */
    uint32_t dwMask;
    uint32_t dwGateway;         /* 128 */
} LanNetworkInfo;
WIRE_CHECK_SIZE(LanNetworkInfo, 132);
WIRE_CHECK_OFFSET(LanNetworkInfo, szSerial, 20);
WIRE_CHECK_OFFSET(LanNetworkInfo, iConnType, 40);
WIRE_CHECK_OFFSET(LanNetworkInfo, byStatic, 109);
WIRE_CHECK_OFFSET(LanNetworkInfo, dwDns1, 112);
WIRE_CHECK_OFFSET(LanNetworkInfo, dwIp, 120);
WIRE_CHECK_OFFSET(LanNetworkInfo, dwGateway, 128);

/* The key of a login-less Wi-Fi read: the camera's serial number. */
typedef struct LanKey {
    char szSerial[20];
} LanKey;
WIRE_CHECK_SIZE(LanKey, 20);

typedef struct WifiAddressBlock {
    uint8_t byOne0;             /* 1 */
    uint8_t byOne1;             /* 1 */
    uint8_t byDhcp;             /* 1 for DHCP */
    uint8_t byStatic;           /* 1 for a static address */
    uint32_t dwIp;              /* 4 */
    uint32_t dwMask;
    uint32_t dwGateway;
    uint32_t dwDns1;
    uint32_t dwDns2;            /* 20 */
} WifiAddressBlock;
WIRE_CHECK_SIZE(WifiAddressBlock, 24);

typedef struct WifiBlock {
    uint8_t byChosen0;          /* 0 when a new network is chosen */
    uint8_t byOne;              /* 1 */
    uint8_t byEnable;           /* 2: 1 Wi-Fi enabled */
    uint8_t bySsidLength;       /* 3 */
    char szSsid[32];            /* 4 */
    uint8_t byChosen36;         /* 36: 0 when a new network is chosen */
    uint8_t abyOpaque37[115];
    char szKey[64];             /* 152: password, system code page */
    uint8_t abyRadio216[2];     /* 7, 4 */
    uint8_t abyOpaque218[5];
    uint8_t abyRadio223[3];     /* 2, 1, 11 */
    uint8_t abyOpaque226[2];
    uint16_t wRadio228;         /* 2347 */
    uint16_t wRadio230;         /* 2346 */
} WifiBlock;
WIRE_CHECK_SIZE(WifiBlock, 232);
WIRE_CHECK_OFFSET(WifiBlock, szSsid, 4);
WIRE_CHECK_OFFSET(WifiBlock, byChosen36, 36);
WIRE_CHECK_OFFSET(WifiBlock, szKey, 152);
WIRE_CHECK_OFFSET(WifiBlock, abyRadio216, 216);
WIRE_CHECK_OFFSET(WifiBlock, abyRadio223, 223);
WIRE_CHECK_OFFSET(WifiBlock, wRadio228, 228);
WIRE_CHECK_OFFSET(WifiBlock, wRadio230, 230);

typedef struct WifiAccessPoint {
    uint8_t abyReserved0[7];
    uint8_t byNameLength;       /* 7: 0..32 */
    char szName[32];            /* 8 */
    uint8_t abyReserved40[4];
    uint8_t byQuality;          /* 44 */
    uint8_t abyReserved45[3];
} WifiAccessPoint;
WIRE_CHECK_SIZE(WifiAccessPoint, 48);
WIRE_CHECK_OFFSET(WifiAccessPoint, szName, 8);
WIRE_CHECK_OFFSET(WifiAccessPoint, byQuality, 44);

#define WIRE_WIFI_AP_MAX 60
#define WIRE_WIFI_REPLY_HEAD 396

/* Wi-Fi reply: a 396-byte head and up to 60 access points. On the wire only the head and the
 * dwLength - 396 bytes of entries in use travel (dwLength = 396 + 48 * dwApCount). */
typedef struct WifiReply {
    uint32_t dwLength;          /* bytes of the reply in use */
    uint32_t dwReserved4;
    char szSerial[20];          /* 8: key of the answering camera */
    uint8_t abyReserved28[12];
    WifiAddressBlock stAddress; /* 40 */
    WifiBlock stWifi;           /* 64 */
    uint8_t abyReserved296[60];
    uint8_t byLinkQuality;      /* 356 */
    uint8_t byLinkSpeed;        /* 357: Mbit/s = value * 4 */
    uint8_t abyReserved358[2];
    char szSsid[32];            /* 360: connected network */
    uint32_t dwApCount;         /* 392 */
    WifiAccessPoint astAp[WIRE_WIFI_AP_MAX]; /* 396 */
} WifiReply;
WIRE_CHECK_SIZE(WifiReply, 3276);
WIRE_CHECK_OFFSET(WifiReply, szSerial, 8);
WIRE_CHECK_OFFSET(WifiReply, stAddress, 40);
WIRE_CHECK_OFFSET(WifiReply, stAddress.byDhcp, 42);
WIRE_CHECK_OFFSET(WifiReply, stWifi, 64);
WIRE_CHECK_OFFSET(WifiReply, stWifi.byEnable, 66);
WIRE_CHECK_OFFSET(WifiReply, byLinkQuality, 356);
WIRE_CHECK_OFFSET(WifiReply, byLinkSpeed, 357);
WIRE_CHECK_OFFSET(WifiReply, szSsid, 360);
WIRE_CHECK_OFFSET(WifiReply, dwApCount, 392);
WIRE_CHECK_OFFSET(WifiReply, astAp, WIRE_WIFI_REPLY_HEAD);

typedef struct WifiSettingsRequest {
    char szSerial[20];          /* key */
    uint8_t abyReserved20[7];
    uint8_t byDhcp;             /* 27: 1 for DHCP */
    uint32_t dwIp;              /* 28 */
    WifiAddressBlock stAddress; /* 32 */
    WifiBlock stWifi;           /* 56 */
    uint8_t abyReserved288[56];
} WifiSettingsRequest;
WIRE_CHECK_SIZE(WifiSettingsRequest, 344);
WIRE_CHECK_OFFSET(WifiSettingsRequest, byDhcp, 27);
WIRE_CHECK_OFFSET(WifiSettingsRequest, dwIp, 28);
WIRE_CHECK_OFFSET(WifiSettingsRequest, stAddress, 32);
WIRE_CHECK_OFFSET(WifiSettingsRequest, stWifi, 56);

#endif
