/*
 * KVRecordSDK — the record library.
 *
 * Writes H.264 frames into an MP4 file without re-encoding. CreateKVRecord returns a record id (> 0
 * success, <= 0 failure); WriteKVH264Record and ReleaseKVRecord return >= 0 on success and < 0 on
 * failure: -1 unknown or released record id, -2 bad argument, -3 the file can not be created or
 * written, -4 released without a frame (no file is left), -5 internal failure.
 *
 * The file's video starts with the first access unit that carries SPS, PPS and a key picture (a key
 * frame as cameras send it); frames before it are skipped (WriteKVH264Record returns 1). Each frame's
 * time stamp is its camera time; a time that does not rise is moved just behind the previous one.
 * ReleaseKVRecord finishes the file (index, durations) and frees the id. Calls on one record id are
 * serialised; different ids may be used from different threads.
 */
#ifndef KVRECORDSDK_H
#define KVRECORDSDK_H

#ifdef __cplusplus
extern "C" {
#endif

/* pszPath: narrow file path; an existing file is replaced, missing folders are created. */
int CreateKVRecord(const char* pszPath);
/* One access unit (Annex B) with its camera time (seconds since 1970, sub-second in milliseconds,
 * 0..999). 0 written, 1 skipped (no key frame with parameter sets yet). */
int WriteKVH264Record(int nRecordId, const unsigned char* pData, int nSize, int nSeconds, int nSubSecond);
int ReleaseKVRecord(int nRecordId);

#ifdef __cplusplus
}
#endif

#endif /* KVRECORDSDK_H */
