/*
 * kDataTree: a named root item with named leaf children, each a 32-bit unsigned number, a 64-bit float or a
 * data object (the tree owns it). Names are compared exactly (a backslash is part of a name). The tree has a
 * kdat6 form, so the platform's object files hold it (kDat6Serializer_SaveCompressed, kLoad6). Items belong
 * to their tree and live as long as it does.
 */
#ifndef CADENCE_K_DATA_TREE_H
#define CADENCE_K_DATA_TREE_H

#include <Basis/Basis.h>

kBeginHeader()

typedef kObject kDataTree;
typedef kPointer kDataTreeItem;

extern kExportData(kType) xxkDataTree_type;

/* An empty tree (no root); a null allocator means the application allocator. */
kExportFx(kStatus) kDataTree_Construct(kDataTree* tree, kAlloc allocator);
/* Gives the tree its root (kERROR_ALREADY_EXISTS when it has one). */
kExportFx(kStatus) kDataTree_AddRoot(kDataTree tree, const kChar* name, kDataTreeItem* root);
/* The root, or null. */
kExportFx(kDataTreeItem) kDataTree_Root(kDataTree tree);
kExportFx(const kChar*) kDataTreeItem_Name(kDataTreeItem item);

/* Children; a name the item holds already is kERROR_ALREADY_EXISTS. AddChildData takes the object over. */
kExportFx(kStatus) kDataTree_AddChild32u(kDataTreeItem item, const kChar* name, k32u value);
kExportFx(kStatus) kDataTree_AddChild64f(kDataTreeItem item, const kChar* name, k64f value);
kExportFx(kStatus) kDataTree_AddChildData(kDataTreeItem item, const kChar* name, kObject data);

/* A child's value; kERROR_NOT_FOUND when the item has no child of that name and kind. ChildData gives a
   new reference to the object (the caller disposes it; the allocator is not used: the object is shared). */
kExportFx(kStatus) kDataTree_Child32u(kDataTreeItem item, const kChar* name, k32u* value);
kExportFx(kStatus) kDataTree_Child64f(kDataTreeItem item, const kChar* name, k64f* value);
kExportFx(kStatus) kDataTree_ChildData(kDataTreeItem item, const kChar* name, kObject* data, kAlloc allocator);

kEndHeader()

#endif
