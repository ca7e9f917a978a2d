/* PTZ motion and preset requests. */
#ifndef VANTREL_WIRE_RECORDS_PTZ_H
#define VANTREL_WIRE_RECORDS_PTZ_H

#include "wire/RecordsCommon.h"

#define WIRE_PTZ_SPEED_MIN 1
#define WIRE_PTZ_SPEED_MAX 99
#define WIRE_PTZ_FLAG_STOP 1 /* stop all motion, whatever the command */

typedef struct PtzControlRequest {
    int32_t iCommand;       /* 0..7 directions, 8/9 zoom, 10/11 focus, 12/13 iris, 14 iris reset */
    int32_t iSpeed;         /* 1..99 */
    uint8_t byFlag;         /* WIRE_PTZ_FLAG_STOP or 0 */
    uint8_t abyReserved[3];
    int32_t iLens;          /* 0, or PTZ head 1/2 */
} PtzControlRequest;
WIRE_CHECK_SIZE(PtzControlRequest, 16);
WIRE_CHECK_OFFSET(PtzControlRequest, iLens, 12);

#define WIRE_PRESET_SET 0
#define WIRE_PRESET_CLEAR 1
#define WIRE_PRESET_CALL 2
#define WIRE_PRESET_MAX 255

typedef struct PtzPresetRequest {
    int32_t iCommand;       /* WIRE_PRESET_* */
    int32_t iNumber;        /* 0..255 */
    char szName[16];
    int32_t iLens;
} PtzPresetRequest;
WIRE_CHECK_SIZE(PtzPresetRequest, 28);
WIRE_CHECK_OFFSET(PtzPresetRequest, iLens, 24);

#endif
