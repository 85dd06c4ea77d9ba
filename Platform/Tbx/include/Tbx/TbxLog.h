/* The kit's log: one line per call. */
#ifndef TBX_LOG_H
#define TBX_LOG_H

#include <Tbx/TbxDef.h>

kBeginHeader()

kExportFx(kStatus) TbxLogf(const kChar* format, ...) __attribute__((format(printf, 1, 2)));
kExportFx(kStatus) TbxLogvf(const kChar* format, va_list args);
/* Discards the line. */
kExportFx(kStatus) TbxLogfNull(const kChar* format, ...) __attribute__((format(printf, 1, 2)));

/* Receiver of the kit's log lines (the text is formatted). With no receiver, lines go to the platform log. */
typedef void (*TbxLogFx)(kPointer receiver, const kChar* line);
kExportFx(kStatus) TbxLib_AddLogHandler(TbxLogFx handler, kPointer receiver);
kExportFx(kStatus) TbxLib_RemoveLogHandler(TbxLogFx handler, kPointer receiver);

kEndHeader()

#endif
