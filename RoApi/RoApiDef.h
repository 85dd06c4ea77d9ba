// Export marking of the support library. The library is built with hidden visibility, so only what is
// marked here is exported; plug-ins compiled with hidden visibility still see one type identity of the
// exported classes, which lets an exception thrown on one side of the library boundary be caught on
// the other.
#ifndef RO_API_DEF_H
#define RO_API_DEF_H

#define RoApiExport __attribute__((visibility("default")))

#endif
