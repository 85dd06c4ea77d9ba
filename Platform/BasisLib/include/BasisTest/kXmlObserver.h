/* Every document text the platform XML reads or writes, handed to an observer of a test: the replay of the
   fuzz corpora gives them to a conforming reader. */
#ifndef BASIS_TEST_K_XML_OBSERVER_H
#define BASIS_TEST_K_XML_OBSERVER_H

#include <Basis/BasisDef.h>

kBeginHeader()

/* written: the text of a document saved (kXml_SaveBytes, kXml_ToString, kXml_Write, kXml_Save); else the bytes
   given to be read (kXml_LoadBytes, kXml_FromText, kXml_FromString, kXml_Load), whether they read or not. */
typedef void (*BasisTestXmlFx)(kPointer receiver, kBool written, const void* data, kSize size);

/* Calls fx with receiver for every document read or written from then on, on the thread that reads or writes
   it; a null fx stops it. Set it while no document is being read or written. */
kExportFx(kStatus) BasisTest_ObserveXml(BasisTestXmlFx fx, kPointer receiver);

kEndHeader()

#endif
