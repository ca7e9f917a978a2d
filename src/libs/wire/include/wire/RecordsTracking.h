/* Tracking parameter blocks, the tracking control frames and the camera-side overlay entry. */
#ifndef VANTREL_WIRE_RECORDS_TRACKING_H
#define VANTREL_WIRE_RECORDS_TRACKING_H

#include "wire/RecordsCommon.h"

/* A zone: x in 0..3840 and y in 0..2160 inside the parameter block (4K reference coordinates). */
typedef struct EtcAreaRecord {
    uint16_t wFlag;         /* shields: 1 enabled, 0 disabled */
    uint16_t wX1;
    uint16_t wY1;
    uint16_t wX2;
    uint16_t wY2;
    uint16_t wReserved;     /* carried unchanged */
} EtcAreaRecord;
WIRE_CHECK_SIZE(EtcAreaRecord, 12);

/* A director code: up to ten code bytes. */
#define WIRE_ETC_CODE_MAX 10
typedef struct EtcCodeRecord {
    uint8_t byEnabled;
    uint8_t byLength;       /* 0..10 */
    uint8_t abyCode[WIRE_ETC_CODE_MAX];
} EtcCodeRecord;
WIRE_CHECK_SIZE(EtcCodeRecord, 12);

/* Connection to the director. */
typedef struct EtcDirectorLink {
    uint8_t byHost;         /* 0 director, 1 lecturer */
    uint8_t byMode;         /* 0 serial, 1 network */
    uint8_t byProtocol;     /* 0 TCP, 1 UDP */
    uint8_t byAs;           /* 0 client, 1 server */
    uint32_t dwIp;          /* a.b.c.d = a<<24 | b<<16 | c<<8 | d */
    uint32_t dwPort;
} EtcDirectorLink;
WIRE_CHECK_SIZE(EtcDirectorLink, 12);

typedef struct EtcPoint {
    uint16_t wX;
    uint16_t wY;
} EtcPoint;
WIRE_CHECK_SIZE(EtcPoint, 4);

#define WIRE_ETC_SHIELDS 8
#define WIRE_ETC_POINTS 4
#define WIRE_ETC_RULES 8

/* The 248-byte tracking parameter block. Bytes 0..11 are bit fields whose meaning depends on the
 * camera's tracking role (video/PTZ settings, tracking parameters, or the blackboard area of role 3). */
typedef struct EtcParamBlock {
    uint8_t abyParams[12];
    EtcDirectorLink stDirector;                 /* 12 */
    uint16_t awCleared[2];                      /* 24 */
    EtcAreaRecord stTrackArea;                  /* 28 */
    EtcAreaRecord astShield[WIRE_ETC_SHIELDS];  /* 40 */
    EtcPoint astPoint[WIRE_ETC_POINTS];         /* 136 */
    EtcCodeRecord astRule[WIRE_ETC_RULES];      /* 152: director rule table */
} EtcParamBlock;
WIRE_CHECK_SIZE(EtcParamBlock, 248);
WIRE_CHECK_OFFSET(EtcParamBlock, stDirector, 12);
WIRE_CHECK_OFFSET(EtcParamBlock, stDirector.dwIp, 16);
WIRE_CHECK_OFFSET(EtcParamBlock, stDirector.dwPort, 20);
WIRE_CHECK_OFFSET(EtcParamBlock, awCleared, 24);
WIRE_CHECK_OFFSET(EtcParamBlock, stTrackArea, 28);
WIRE_CHECK_OFFSET(EtcParamBlock, astShield, 40);
WIRE_CHECK_OFFSET(EtcParamBlock, astPoint, 136);
WIRE_CHECK_OFFSET(EtcParamBlock, astRule, 152);

/* Two code records: "PC appear", "PC timeout". */
typedef struct EtcCodeBlock {
    EtcCodeRecord astCode[2];
} EtcCodeBlock;
WIRE_CHECK_SIZE(EtcCodeBlock, 24);

/* Payload areas of the tracking control frames. */
#define WIRE_ETC_FIRST_MAX 248
#define WIRE_ETC_SECOND_MAX 1056

/* Tracking control commands. */
#define WIRE_ETC_START 0
#define WIRE_ETC_GET_INFO 1
#define WIRE_ETC_SET 2
#define WIRE_ETC_COMPLETE 3
#define WIRE_ETC_OTHER_CTRL 4

typedef struct EtcParamRequest {
    int32_t iFirstLength;   /* 248 for a block write; the message length for a direct control message */
    int32_t iSecondLength;  /* 24 for a block write with code block, else 0 */
    uint8_t abyFirst[WIRE_ETC_FIRST_MAX];    /* 8 */
    uint8_t abySecond[WIRE_ETC_SECOND_MAX];  /* 256 */
} EtcParamRequest;
WIRE_CHECK_SIZE(EtcParamRequest, 1312);
WIRE_CHECK_OFFSET(EtcParamRequest, abyFirst, 8);
WIRE_CHECK_OFFSET(EtcParamRequest, abySecond, 256);

typedef struct EtcParamResponse {
    int32_t iStatus;        /* 0 OK */
    int32_t iFirstLength;   /* 4 */
    int32_t iSecondLength;  /* 8 */
    uint8_t abyFirst[WIRE_ETC_FIRST_MAX];    /* 12 */
    uint8_t abySecond[WIRE_ETC_SECOND_MAX];  /* 260 */
} EtcParamResponse;
WIRE_CHECK_SIZE(EtcParamResponse, 1316);
WIRE_CHECK_OFFSET(EtcParamResponse, abyFirst, 12);
WIRE_CHECK_OFFSET(EtcParamResponse, abySecond, 260);

/* The tracking control call on the wire: command number and the request frame. */
typedef struct EtcControlRequest {
    int32_t iCommand;       /* WIRE_ETC_* */
    EtcParamRequest stRequest;
} EtcControlRequest;
WIRE_CHECK_SIZE(EtcControlRequest, 1316);
WIRE_CHECK_OFFSET(EtcControlRequest, stRequest, 4);

#define WIRE_OSD_SHAPE_POINT 0
#define WIRE_OSD_SHAPE_CROSS 1
#define WIRE_OSD_SHAPE_RECT 2
#define WIRE_OSD_SHAPE_CENTRE 4

/* One overlay entry, in the sending stream's pixels. Rectangles: x1, x2, y1, y2 (both x first). */
typedef struct EtcOsdEntry {
    uint8_t byShow;
    uint8_t byShape;        /* WIRE_OSD_SHAPE_* */
    uint8_t byColour;
    uint8_t byLineWidth;
    uint16_t awValue[4];
} EtcOsdEntry;
WIRE_CHECK_SIZE(EtcOsdEntry, 12);
WIRE_CHECK_OFFSET(EtcOsdEntry, awValue, 4);

/* An overlay record holds at most this many entries (240 bytes). */
#define WIRE_OSD_ENTRIES_MAX 20

#endif
