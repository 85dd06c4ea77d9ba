/* The whole tree of a kXml document, for tests that compare two documents node by node. */
#ifndef BASIS_TEST_K_XML_TREE_H
#define BASIS_TEST_K_XML_TREE_H

#include <Basis/Data/kXml.h>

kBeginHeader()

/* Every node of the document in document order, one line each, indented by two spaces a level: "element NAME",
   then a line "@NAME=VALUE" for each of its attributes in order; "text VALUE", "cdata VALUE", "pi NAME VALUE",
   and "comment" (a comment's text is written so that it can stand in a comment: "--" gets a space between). An
   element's first text kept in the element itself is listed as its first text node. Bytes other than printable
   ASCII, and "\", are written "\xHH". Two documents that hold the same tree give the same text. */
kExportFx(kStatus) BasisTest_XmlTree(kXml xml, kString text);

kEndHeader()

#endif
