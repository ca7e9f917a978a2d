/*
 * KVRecordSDK — the record library.
 *
 * Writes H.264 frames into an MP4 file. CreateKVRecord returns a record id (> 0 success, <= 0 failure);
 * WriteKVH264Record and ReleaseKVRecord return >= 0 on success and < 0 on failure. A record id is
 * used by one thread at a time; ReleaseKVRecord finishes the file and frees the id.
 */
#ifndef KVRECORDSDK_H
#define KVRECORDSDK_H

#ifdef __cplusplus
extern "C" {
#endif

/* pszPath: narrow file path; an existing file is replaced. */
int CreateKVRecord(const char* pszPath);
/* One access unit with its camera time (seconds since 1970, sub-second in milliseconds). */
int WriteKVH264Record(int nRecordId, const unsigned char* pData, int nSize, int nSeconds, int nSubSecond);
int ReleaseKVRecord(int nRecordId);

#ifdef __cplusplus
}
#endif

#endif /* KVRECORDSDK_H */
