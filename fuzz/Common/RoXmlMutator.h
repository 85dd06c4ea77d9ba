// A structure-aware mutation of XML inputs for the configuration fuzz targets: an element is dropped,
// duplicated or moved before its previous sibling, an attribute dropped, or an element text or attribute value
// replaced by a boundary text ("", "-1", "4294967296", "1e309", "nan", 64 KB ...). Inputs that do not
// parse, and one mutation in four, take libFuzzer's byte mutations instead.
#ifndef RO_FUZZ_COMMON_RO_XML_MUTATOR_H
#define RO_FUZZ_COMMON_RO_XML_MUTATOR_H

#include <cstddef>
#include <cstdint>

size_t RoXmlMutate(uint8_t* data, size_t size, size_t maxSize, unsigned int seed);

// Defines libFuzzer's custom mutator as RoXmlMutate; one use per fuzz target.
#define RO_XML_CUSTOM_MUTATOR                                                                                 \
    extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) \
    {                                                                                                         \
        return RoXmlMutate(data, size, maxSize, seed);                                                        \
    }

#endif
