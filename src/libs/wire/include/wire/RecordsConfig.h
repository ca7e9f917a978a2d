/* Configuration records exchanged by the logged-in configuration calls: encoder streams, audio, wired
 * network, ports, clock, device name, RTMP targets, PTZ transport and the capability request. */
#ifndef VANTREL_WIRE_RECORDS_CONFIG_H
#define VANTREL_WIRE_RECORDS_CONFIG_H

#include "wire/RecordsCommon.h"

/* Operation word of the read/write records. */
#define WIRE_OP_READ 0
#define WIRE_OP_WRITE 1

/* One encoder stream. */
typedef struct StreamSettings {
    int32_t iStream;        /* 0 main, 1 sub, 2 third, 3 fourth ... up to 9 */
    int32_t iResolution;    /* capability value or built-in 0..4 */
    int32_t iRateControl;   /* 0 CBR, 1 VBR, 2 ARB */
    int32_t iMaxBitrate;    /* kbit/s, 1..16384 */
    int32_t iFrameRate;     /* frame-rate code 0..16 (13 = 25 fps) */
    int32_t iKeyInterval;   /* frames, 1..255 */
    int32_t iCodingType;    /* 1 H.264, 2 H.265 */
    int32_t iEncodeProfile;
    int32_t iVideoSource;
} StreamSettings;
WIRE_CHECK_SIZE(StreamSettings, 36);
WIRE_CHECK_OFFSET(StreamSettings, iResolution, 4);
WIRE_CHECK_OFFSET(StreamSettings, iVideoSource, 32);

/* The streaming command: operation word then the stream record (read sends only the stream index). */
typedef struct StreamConfigRequest {
    int32_t iOperation;     /* WIRE_OP_READ / WIRE_OP_WRITE */
    StreamSettings stSettings;
} StreamConfigRequest;
WIRE_CHECK_SIZE(StreamConfigRequest, 40);
WIRE_CHECK_OFFSET(StreamConfigRequest, stSettings, 4);

typedef struct AudioSettings {
    int32_t iOperation;     /* WIRE_OP_READ / WIRE_OP_WRITE */
    int32_t iReserved;      /* 0 */
    int32_t iChannels;      /* 1 mono, 2 stereo */
    int32_t iEncoding;      /* 1 AAC */
    int32_t iSampleRate;    /* code 1..6 = 8, 16, 24, 32, 44.1, 48 kHz */
    int32_t iBitrate;       /* code 1..8 = 16, 32, 48, 64, 96, 112, 128, 144 kbit/s */
    int32_t iInput;         /* 1 MicIn, 2 LineIn */
    int32_t iVolume;        /* 0..100 */
} AudioSettings;
WIRE_CHECK_SIZE(AudioSettings, 32);
WIRE_CHECK_OFFSET(AudioSettings, iVolume, 28);

/* Current address of a network interface: five dotted texts. */
typedef struct IpInfo {
    char szIp[16];
    char szMask[16];
    char szGateway[16];
    char szDns1[16];
    char szDns2[16];
} IpInfo;
WIRE_CHECK_SIZE(IpInfo, 80);

#define WIRE_NET_KIND_OTHER 0
#define WIRE_NET_KIND_DHCP 1
#define WIRE_NET_KIND_STATIC 2

/* Wired network settings. Bytes without a name are the camera's own and are echoed unchanged. */
typedef struct NetworkSettings {
    int32_t iKind;              /* WIRE_NET_KIND_* */
    uint8_t abyKindOther[64];   /* 4: data of kind 0 */
    uint8_t abyOpaque68[33];    /* 68..100: bytes 68, 69 and 85 are cleared when DHCP is written */
    IpInfo stAddress;           /* 101: IP, mask, gateway, DNS 1, DNS 2 */
    uint8_t abyOpaque181[3];
} NetworkSettings;
WIRE_CHECK_SIZE(NetworkSettings, 184);
WIRE_CHECK_OFFSET(NetworkSettings, abyKindOther, 4);
WIRE_CHECK_OFFSET(NetworkSettings, abyOpaque68, 68);
WIRE_CHECK_OFFSET(NetworkSettings, stAddress, 101);
WIRE_CHECK_OFFSET(NetworkSettings, stAddress.szMask, 117);
WIRE_CHECK_OFFSET(NetworkSettings, stAddress.szDns2, 165);

#define WIRE_PORT_KIND_STREAM 0
#define WIRE_PORT_KIND_APPLICATION 1

typedef struct PortSettings {
    int32_t iKind;          /* WIRE_PORT_KIND_* */
    int32_t iReading;       /* 1 when reading, 0 when writing */
    int32_t iPort;
} PortSettings;
WIRE_CHECK_SIZE(PortSettings, 12);

#define WIRE_TIME_ITEM_CLOCK 1
#define WIRE_TIME_ITEM_DISPLAY 2
#define WIRE_TIME_ITEM_NTP 4

/* Clock, on-video time display and NTP/time zone; one item per exchange, unused words zero. */
typedef struct TimeSettings {
    int32_t iItem;          /* WIRE_TIME_ITEM_* */
    int32_t iReserved4;
    int32_t iOperation;     /* 8: WIRE_OP_READ / WIRE_OP_WRITE */
    int32_t iReserved12;
    int32_t iTimeBcd;       /* 16: clock, 0x00HHMMSS */
    int32_t iDateBcd;       /* 20: clock, 0x00YYMMDD, YY = year - 2000 */
    int32_t iReserved24;
    int32_t iDateFormat;    /* 28: display, 0..5 */
    int32_t iShowTime;      /* 32: display flag */
    int32_t aiReserved36[5];
    int32_t iNtpEnable;     /* 56 */
    int32_t iTimeZone;      /* 60: minutes east of UTC */
    char szNtpServer[32];   /* 64 */
} TimeSettings;
WIRE_CHECK_SIZE(TimeSettings, 96);
WIRE_CHECK_OFFSET(TimeSettings, iOperation, 8);
WIRE_CHECK_OFFSET(TimeSettings, iTimeBcd, 16);
WIRE_CHECK_OFFSET(TimeSettings, iDateFormat, 28);
WIRE_CHECK_OFFSET(TimeSettings, iNtpEnable, 56);
WIRE_CHECK_OFFSET(TimeSettings, szNtpServer, 64);

typedef struct DeviceName {
    int32_t iOperation;     /* WIRE_OP_READ / WIRE_OP_WRITE */
    char szName[64];
} DeviceName;
WIRE_CHECK_SIZE(DeviceName, 68);

/* Short URL entry: targets 1 and 2 (or 3 and 4 in the extended form). */
#define WIRE_RTMP_URL_MAX 125
/* Short entry of a target whose URL travels in RtmpExSettings; written with URL length 16. */
#define WIRE_RTMP_EX_MARKER "TAVLORN_RTMP_EX"

typedef struct RtmpEntry {
    uint8_t byEnable;
    uint8_t byUrlLength;
    char szUrl[WIRE_RTMP_URL_MAX];  /* 2..126 */
    uint8_t byStream;               /* 127: 1 main, 2 sub, 3 third, 4 fourth */
} RtmpEntry;
WIRE_CHECK_SIZE(RtmpEntry, 128);
WIRE_CHECK_OFFSET(RtmpEntry, szUrl, 2);
WIRE_CHECK_OFFSET(RtmpEntry, byStream, 127);

typedef struct RtmpSettings {
    RtmpEntry astEntry[2];
} RtmpSettings;
WIRE_CHECK_SIZE(RtmpSettings, 256);

#define WIRE_RTMP_EX_URL_MAX 1024

typedef struct RtmpExSettings {
    int32_t iOperation;     /* WIRE_OP_READ / WIRE_OP_WRITE */
    int32_t iTarget;        /* 1..4 */
    int32_t iStream;
    int32_t iEnable;
    int32_t iUrlLength;     /* bytes */
    char szUrl[WIRE_RTMP_EX_URL_MAX];
} RtmpExSettings;
WIRE_CHECK_SIZE(RtmpExSettings, 1044);
WIRE_CHECK_OFFSET(RtmpExSettings, szUrl, 20);

typedef struct PtzTransSettings {
    int32_t iOperation;     /* WIRE_OP_READ / WIRE_OP_WRITE */
    int32_t iReserved;
    int32_t iEnable;
    int32_t iProtocol;      /* 0 TCP, 1 UDP */
    int32_t iRole;          /* 0 client, 1 server */
    uint32_t dwPeerIp;      /* a.b.c.d = a<<24 | b<<16 | c<<8 | d */
    int32_t iPeerPort;      /* 1..65535 */
} PtzTransSettings;
WIRE_CHECK_SIZE(PtzTransSettings, 28);
WIRE_CHECK_OFFSET(PtzTransSettings, dwPeerIp, 20);

/* Head of the capability request: the language the item names are wanted in. */
typedef struct CapabilityRequest {
    int32_t iLanguage;      /* 0 English, 1 otherwise */
    int32_t aiReserved[2];
} CapabilityRequest;
WIRE_CHECK_SIZE(CapabilityRequest, 12);

#endif
