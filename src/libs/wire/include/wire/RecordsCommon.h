/* Shared ground for the record headers: fixed-width integers, offsetof and a static assertion that
 * works in C (C11) and C++. The record headers hold plain structs only, so the camera library's C API
 * can include them as they are. Every record is little-endian on the wire and is written and read
 * field by field (wire/RecordCodec.h), never copied as memory. */
#ifndef VANTREL_WIRE_RECORDS_COMMON_H
#define VANTREL_WIRE_RECORDS_COMMON_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define WIRE_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
#define WIRE_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

/* Size and offset checks, one line each beside the record they guard. */
#define WIRE_CHECK_SIZE(type, size) WIRE_STATIC_ASSERT(sizeof(type) == (size), #type " must be " #size " bytes")
#define WIRE_CHECK_OFFSET(type, field, off) \
    WIRE_STATIC_ASSERT(offsetof(type, field) == (off), #type "." #field " must sit at offset " #off)

#endif
