/* Every record the camera calls exchange. Plain C structs, includable from C and C++. */
#ifndef VANTREL_WIRE_RECORDS_H
#define VANTREL_WIRE_RECORDS_H

#include "wire/RecordsConfig.h"
#include "wire/RecordsLan.h"
#include "wire/RecordsMedia.h"
#include "wire/RecordsPtz.h"
#include "wire/RecordsStorage.h"
#include "wire/RecordsTracking.h"
#include "wire/RecordsUpgrade.h"

#endif
