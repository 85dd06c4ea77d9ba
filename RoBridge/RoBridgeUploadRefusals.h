/*
 * Uploads that the upload service did not queue (at the queue's byte limit, above all), told to the
 * operator, since no counter shows them: a line in the tool kit's log and the platform log names the
 * refused file and its size, at most one line a second; the refusals in between are counted, and the
 * next line tells how many went unnamed, or the bridge's housekeeping does once the second has passed.
 * Guarded by the bridge lock.
 */
#ifndef RO_BRIDGE_UPLOAD_REFUSALS_H
#define RO_BRIDGE_UPLOAD_REFUSALS_H

#include <Basis/Basis.h>

typedef struct RoBridgeUploadRefusals
{
    k64u lastLineTime; /* kTimer_Now of the last line, 0 before the first */
    k32u unnamed;      /* refusals since that line that it did not name */
} RoBridgeUploadRefusals;

/* One refused upload: the remote name, the file's size and the status the queue gave. */
void RoBridgeUploadRefusals_Add(RoBridgeUploadRefusals* refusals, const kChar* remoteFileName, kSize size,
                                kStatus status);
/* The count of the unnamed refusals, once a second has passed since the last line. */
void RoBridgeUploadRefusals_Flush(RoBridgeUploadRefusals* refusals);

#endif
