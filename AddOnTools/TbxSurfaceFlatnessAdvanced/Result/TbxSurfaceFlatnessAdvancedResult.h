/*
 * The flatness tool's result record, the payload of its "OutputMeasurement" data output: a 16-bit sized
 * section holding the element count, and when it is not 0 the version (1) and count + 1 elements (global
 * first, then every region or cell), each as maximum, minimum and flatness (k64f). Consumers of the data
 * output read it with TbxSurfaceFlatnessAdvancedResult_Read; the tool only writes it.
 */
#ifndef TBX_SURFACE_FLATNESS_ADVANCED_RESULT_H
#define TBX_SURFACE_FLATNESS_ADVANCED_RESULT_H

#include <Basis/Basis.h>
#include <Basis/Data/kArray1.h>

#include <vector>

/* The version field of a record with elements. */
#define TBX_FLATNESS_RESULT_VERSION 1

/* One element in memory (the record stores maximum, minimum, flatness). No result: -32768 in all three. */
struct TbxSurfaceFlatnessAdvancedElement
{
    k64f minimum;
    k64f maximum;
    k64f flatness;
};

/* Writes the record of elementCount regions or cells: elements holds elementCount + 1 entries (global first)
   unless the count is 0. *bytes receives a new kArray1 of k8u that the caller destroys. A null bytes does
   nothing; too few elements is kERROR_PARAMETER; a record too long for its 16-bit section fails with the
   serializer's status and gives no array. */
kStatus TbxSurfaceFlatnessAdvancedResult_Write(const std::vector<TbxSurfaceFlatnessAdvancedElement>& elements,
                                               kSize elementCount, kArray1* bytes);

/* Reads a record from size bytes: *elementCount receives its count and the count + 1 elements are appended
   to *elements. On any failure (a truncated or overlong count, a version other than 1) nothing is appended.
   The allocator serves the reading stream and serializer (null: the application allocator). */
kStatus TbxSurfaceFlatnessAdvancedResult_Read(std::vector<TbxSurfaceFlatnessAdvancedElement>* elements,
                                              kSize* elementCount, const void* buffer, kSize size, kAlloc allocator);

#endif
