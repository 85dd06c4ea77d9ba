/*
 * The row list that the measurement and feature name maps share: rows of {lookupName, element name, class}
 * in list order, the first matching row winning both ways. Row is the map's value structure; Name and Type
 * point at its element-name and class fields.
 */
#ifndef RO_RER_TOOLS_RO_NAME_TYPE_MAP_H
#define RO_RER_TOOLS_RO_NAME_TYPE_MAP_H

#include <Basis/Data/kArrayList.h>

template <class Row, kText256 Row::*Name, kType Row::*Type>
struct RoNameTypeMap
{
    static const Row* Rows(kArrayList list, kSize* count)
    {
        *count = list ? kArrayList_Count(list) : 0;
        return list ? (const Row*)kArrayList_Data(list) : nullptr;
    }

    /* Appends a row; a failing copy or append is returned and nothing is appended. */
    static kStatus Add(kArrayList list, const kChar* lookupName, const kChar* name, kType type)
    {
        Row row = {};
        kCheck(kStrCopy(row.lookupName, sizeof(row.lookupName), lookupName));
        kCheck(kStrCopy(row.*Name, sizeof(row.*Name), name));
        row.*Type = type;
        return kArrayList_Add(list, &row);
    }

    /* The class of the first row whose key is lookupName; `missing` (type unchanged) when there is none. */
    static kStatus Parse(kArrayList list, const kChar* lookupName, kType* type, kStatus missing)
    {
        kSize count = 0;
        const Row* rows = Rows(list, &count);
        for (kSize i = 0; i < count; ++i)
        {
            if (kStrCompare(rows[i].lookupName, lookupName) == 0)
            {
                *type = rows[i].*Type;
                return kOK;
            }
        }
        return missing;
    }

    /* The key joined from the tool and element names in a buffer of their joined length, then Parse. */
    static kStatus ParseJoined(kArrayList list, const kChar* toolName, const kChar* name, kType* type, kStatus missing)
    {
        kSize capacity = kStrLength(toolName) + kStrLength(name) + 1;
        kChar* key = kNULL;
        kCheck(kMemAllocZero(capacity, &key));

        kStatus status = kStrCopy(key, capacity, toolName);
        if (kSuccess(status))
            status = kStrCat(key, capacity, name);
        if (kSuccess(status))
            status = Parse(list, key, type, missing);
        kMemFree(key);
        return status;
    }

    /* The element name of the first row of the class; kERROR_NOT_FOUND when it has none. */
    static kStatus Format(kArrayList list, kType type, const kChar** name)
    {
        kSize count = 0;
        const Row* rows = Rows(list, &count);
        for (kSize i = 0; i < count; ++i)
        {
            if (rows[i].*Type == type)
            {
                *name = rows[i].*Name;
                return kOK;
            }
        }
        return kERROR_NOT_FOUND;
    }
};

#endif
