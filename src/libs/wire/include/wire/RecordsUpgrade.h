/* Firmware upgrade: the progress report and the head of a firmware image file. */
#ifndef VANTREL_WIRE_RECORDS_UPGRADE_H
#define VANTREL_WIRE_RECORDS_UPGRADE_H

#include "wire/RecordsCommon.h"

/* Progress codes. */
#define WIRE_UPGRADE_DONE 0         /* image written, camera reboots */
#define WIRE_UPGRADE_READY 3
#define WIRE_UPGRADE_READY2 4
#define WIRE_UPGRADE_UPLOADING 5
#define WIRE_UPGRADE_UPLOADED 6
#define WIRE_UPGRADE_WRITING 7
#define WIRE_UPGRADE_PERCENT 8      /* szText[0] is the percentage, a signed 8-bit number */
#define WIRE_UPGRADE_ERR_IMAGE 1    /* image refused (bad head, wrong model, checksum) */
#define WIRE_UPGRADE_ERR_TRANSFER 2 /* transfer broken off */
#define WIRE_UPGRADE_ERR_WRITE 9

typedef struct UpgradeProgress {
    int32_t iCode;
    char szText[60];
} UpgradeProgress;
WIRE_CHECK_SIZE(UpgradeProgress, 64);

#define WIRE_IMAGE_MAGIC "VTRLIMG"  /* 7 characters and a NUL fill the 8-byte magic */
#define WIRE_IMAGE_HEAD_SIZE 128

/* Head of a firmware image file (*.img); the image body follows it. */
typedef struct FirmwareImageHeader {
    char szMagic[8];            /* WIRE_IMAGE_MAGIC */
    uint32_t dwHeaderSize;      /* 8: WIRE_IMAGE_HEAD_SIZE */
    uint32_t dwBodySize;        /* 12: bytes after the head */
    char szVersion[32];         /* 16: firmware version text */
    char szModel[32];           /* 48: model text the image is meant for */
    uint8_t abySha256[32];      /* 80: SHA-256 of the body */
    uint8_t abyReserved[16];
} FirmwareImageHeader;
WIRE_CHECK_SIZE(FirmwareImageHeader, WIRE_IMAGE_HEAD_SIZE);
WIRE_CHECK_OFFSET(FirmwareImageHeader, szVersion, 16);
WIRE_CHECK_OFFSET(FirmwareImageHeader, abySha256, 80);

#endif
