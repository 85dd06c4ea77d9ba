/*
 * The row list that the measurement and feature name maps share: rows of {lookupName, element name, class}
 * in list order, the first matching row winning both ways. Row is the map's value structure; Name and Type
 * point at its element-name and class fields.
 *
 * Every tool element read looks its children up by key, so the rows added through Add are also indexed by
 * key (the first row of each). The index serves the list it was built for while that list holds as many rows
 * as it indexed; any other list, or one that grew or shrank without Add, is walked row by row.
 */
#ifndef RO_RER_TOOLS_RO_NAME_TYPE_MAP_H
#define RO_RER_TOOLS_RO_NAME_TYPE_MAP_H

#include <Basis/Data/kArrayList.h>

#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>

template <class Row, kText256 Row::*Name, kType Row::*Type>
struct RoNameTypeMap
{
    /* Row positions by key, for one list. Filled while the rows are added (when the assembly is completed),
       read by any thread afterwards. */
    struct Index
    {
        struct Hash : std::hash<std::string_view>
        {
            typedef void is_transparent;
        };

        kArrayList list = kNULL;
        kSize count = 0;
        std::unordered_map<std::string, kSize, Hash, std::equal_to<>> rows;
    };

    static Index& TheIndex()
    {
        static Index index;
        return index;
    }

    /* Indexes the row just appended at position `at`; a first row starts the index anew. */
    static void IndexRow(kArrayList list, kSize at)
    {
        Index& index = TheIndex();

        if (at == 0 || index.list != list)
        {
            index.rows.clear();
            index.list = list;
            index.count = 0;
        }
        if (index.count != at)
            return;
        try
        {
            index.rows.try_emplace(((const Row*)kArrayList_At(list, at))->lookupName, at);
            index.count = at + 1;
        }
        catch (const std::bad_alloc&)
        {
            // Left behind the list: lookups walk the rows.
        }
    }

    /* The indexed position of lookupName's first row: true when the index serves the list (position kSize max
       when no row has the key); false when the rows must be walked. */
    static bool FindIndexed(kArrayList list, kSize count, const kChar* lookupName, kSize* at)
    {
        const Index& index = TheIndex();

        if (!list || index.list != list || index.count != count)
            return false;
        auto found = index.rows.find(std::string_view(lookupName));
        *at = (found == index.rows.end()) ? (kSize)-1 : found->second;
        return true;
    }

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
        kCheck(kArrayList_Add(list, &row));
        IndexRow(list, kArrayList_Count(list) - 1);
        return kOK;
    }

    /* The class of the first row whose key is lookupName; `missing` (type unchanged) when there is none. */
    static kStatus Parse(kArrayList list, const kChar* lookupName, kType* type, kStatus missing)
    {
        kSize count = 0;
        const Row* rows = Rows(list, &count);
        kSize at = 0;

        if (FindIndexed(list, count, lookupName, &at))
        {
            if (at >= count || kStrCompare(rows[at].lookupName, lookupName) != 0)
                return missing;
            *type = rows[at].*Type;
            return kOK;
        }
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
    /* A key that fits a row's key field is joined on the stack (a longer one matches no row, but is still
       joined in an allocated buffer, whose failure is returned). */
    static kStatus ParseJoined(kArrayList list, const kChar* toolName, const kChar* name, kType* type, kStatus missing)
    {
        kSize capacity = kStrLength(toolName) + kStrLength(name) + 1;
        kText256 joined = "";
        kChar* key = joined;
        if (capacity > sizeof(joined))
            kCheck(kMemAllocZero(capacity, &key));

        kStatus status = kStrCopy(key, capacity, toolName);
        if (kSuccess(status))
            status = kStrCat(key, capacity, name);
        if (kSuccess(status))
            status = Parse(list, key, type, missing);
        if (key != joined)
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
