/* SD card, recording index and playback time records. */
#ifndef VANTREL_WIRE_RECORDS_STORAGE_H
#define VANTREL_WIRE_RECORDS_STORAGE_H

#include "wire/RecordsCommon.h"

/* The two SD-card flags read at every login. */
typedef struct SdCardFlags {
    uint8_t byRecording;    /* non-zero: SD recording on */
    uint8_t byHasCard;      /* non-zero: a card is present */
} SdCardFlags;
WIRE_CHECK_SIZE(SdCardFlags, 2);

typedef struct SdRecordStatus {
    uint8_t byRecording;    /* 0 off, 1 recording, 2 third state */
    uint8_t byCard;         /* 1 card present */
    uint8_t abyUnused[2];
} SdRecordStatus;
WIRE_CHECK_SIZE(SdRecordStatus, 4);

typedef struct SdCardInfo {
    int32_t iReserved0;
    int32_t iCapacityMb;    /* 4 */
    int32_t iReserved8;
    int32_t iUsedMb;        /* 12 */
    int32_t iReserved16;
} SdCardInfo;
WIRE_CHECK_SIZE(SdCardInfo, 20);
WIRE_CHECK_OFFSET(SdCardInfo, iCapacityMb, 4);
WIRE_CHECK_OFFSET(SdCardInfo, iUsedMb, 12);

/* Camera wall-clock time of playback start, end and seek. */
typedef struct PlaybackTime {
    int32_t iYear;          /* four digits */
    int32_t iMonth;         /* 1..12 */
    int32_t iDay;           /* 1..31 */
    int32_t iHour;          /* 0..23 */
    int32_t iMinute;        /* 0..59 */
    int32_t iSecond;        /* 0..59 */
} PlaybackTime;
WIRE_CHECK_SIZE(PlaybackTime, 24);
WIRE_CHECK_OFFSET(PlaybackTime, iSecond, 20);

typedef struct PlaybackRange {
    PlaybackTime stStart;
    PlaybackTime stEnd;
} PlaybackRange;
WIRE_CHECK_SIZE(PlaybackRange, 48);

/* Record index sizes. */
#define WIRE_RECORD_DAYS_MAX 365
#define WIRE_RECORD_HOURS 24
#define WIRE_RECORD_MINUTES 60

#endif
