#ifndef ZOVEZOVAZA_H
#define ZOVEZOVAZA_H
/*
 * The log library. Every call may be made from any thread at any time; none of them throws or
 * reports an error to the caller. Lines go to a rotating log file (see README.md for its place);
 * when that file cannot be opened they go to stderr instead.
 */

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define ZOVEZOVAZA_PRINTF(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define ZOVEZOVAZA_PRINTF(fmt, first)
#endif

/* Writes one line: time, thread, the level as given (any int) and the printf-style text.
 * Lines longer than 8 KiB are cut and marked "...[truncated]"; trailing line breaks are dropped. */
void PrintLog(int level, const char* format, ...) ZOVEZOVAZA_PRINTF(2, 3);

/* Logs size bytes at data as a hex dump: rows of 16 bytes with offset, hex and printable
 * characters; the hex bytes are grouped by width (1..16; anything else: no grouping). Null data
 * or size <= 0 gives one short line. At most 64 KiB are dumped; the rest is counted. */
void PrintContent(int level, const void* data, int size, int width);

/* Writes out every line logged so far. Lines of level 2 (warning) and lower numbers (errors) are
 * written out at once anyway; the others within a second, at this call or at a normal exit. */
void PrintLogFlush(void);

/* Sends the log to the file at path from now on, creating its folder. A null or empty path goes
 * back to the default place. Returns 0 when the file is open, 1 when it could not be opened
 * (lines then go to stderr). */
int PrintLogSetFile(const char* path);

/* Copies the path of the current log file (empty when logging to stderr) into buf, cut to
 * size - 1 bytes and terminated. Returns the full length of the path. */
int PrintLogGetFile(char* buf, int size);

#ifdef __cplusplus
}
#endif

#endif /* ZOVEZOVAZA_H */
