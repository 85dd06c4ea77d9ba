/* Memory and text functions of the platform library. */
#ifndef BASIS_K_MEMORY_FUNCTIONS_H
#define BASIS_K_MEMORY_FUNCTIONS_H

#include <Basis/BasisDef.h>

kBeginHeader()

kExportFx(kStatus) kMemSet(void* dest, kByte fill, kSize size);
kExportFx(kStatus) kMemCopy(void* dest, const void* src, kSize size);
kExportFx(kStatus) kMemMove(void* dest, const void* src, kSize size);
/* Reverses the bytes of a block in place. */
kExportFx(kStatus) kMemReverse(void* dest, kSize size);
/* Copies a block with its bytes in reverse order (the ranges do not overlap). */
kExportFx(kStatus) kMemReverseCopy(void* dest, const void* src, kSize size);
kExportFx(kBool) kMemEquals(const void* a, const void* b, kSize size);
/* Memory from the application allocator. */
kExportFx(kStatus) kMemAlloc(kSize size, void* mem);
kExportFx(kStatus) kMemAllocZero(kSize size, void* mem);
kExportFx(kStatus) kMemFree(void* mem);
kExportFx(kStatus) kMemFreeRef(void* mem);

/* Bounded copy: at most capacity - 1 characters and a terminating zero. kERROR_INCOMPLETE when the
   source did not fit (the destination then holds the cut text); kERROR when the source or the
   destination is null (a destination given is left empty). */
kExportFx(kStatus) kStrCopy(kChar* dest, kSize capacity, const kChar* src);
/* Appends with the same bound and result as kStrCopy. */
kExportFx(kStatus) kStrCat(kChar* dest, kSize capacity, const kChar* src);
/* Bounded formatting; kERROR_INCOMPLETE when the result was cut. */
kExportFx(kStatus) kStrPrintf(kChar* dest, kSize capacity, const kChar* format, ...)
    __attribute__((format(printf, 3, 4)));
kExportFx(kStatus) kStrPrintvf(kChar* dest, kSize capacity, const kChar* format, va_list args);
kExportFx(kSize) kStrLength(const kChar* text);
kExportFx(kBool) kStrEquals(const kChar* a, const kChar* b);
kExportFx(k32s) kStrCompare(const kChar* a, const kChar* b);
kExportFx(k32s) kStrCompareLower(const kChar* a, const kChar* b);
kExportFx(k32s) kStrCompareN(const kChar* a, const kChar* b, kSize count);
/* First and last occurrence of a text; null when absent. */
kExportFx(const kChar*) kStrFindFirst(const kChar* text, const kChar* part);
kExportFx(const kChar*) kStrFindLast(const kChar* text, const kChar* part);
kExportFx(kStatus) kStrToLower(kChar* text);
kExportFx(kStatus) kStrToUpper(kChar* text);

kEndHeader()

#endif
