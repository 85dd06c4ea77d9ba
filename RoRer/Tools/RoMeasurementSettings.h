/*
 * The settings groups of the built-in measurement classes. A group fixes the record that follows the
 * measurement base, the class's own children and its accessors:
 *   RO_MSETTINGS_<GROUP>_FIELDS(F): F(field, type, initial) in declared order;
 *   RO_MSETTINGS_<GROUP>_READ(C) and _WRITE(C): C(child, field, kind) in reading and writing order, kind
 *   32s, 32u or 64f (the value form of the platform's child reader and writer);
 *   RO_MSETTINGS_<GROUP>_ACCESSORS(A, CLASS): A(getter suffix, setter suffix, type, field).
 * NONE adds nothing and binds only VInit; PASS and SCRIPT bind VRead and VWrite that only call the base's.
 * VOLUME_THICKNESS writes its child after the base's part; every other group writes its children first.
 */
#ifndef RO_RER_TOOLS_RO_MEASUREMENT_SETTINGS_H
#define RO_RER_TOOLS_RO_MEASUREMENT_SETTINGS_H

#include <RoRer/Tools/RoMeasurement.h>

/* The initial value is cast to the field's type, so 0 leaves the flag off. Six classes use this
   group: width and height of the profile dimension, the panel flush, and width, height and length
   of the surface dimension. */
#define RO_MSETTINGS_ABSOLUTE_FIELDS(F) F(absolute, kBool, 0)
/* The flag travels as a 32-bit number, so the element holds a numeric value and not a word such as
   true. */
#define RO_MSETTINGS_ABSOLUTE_READ(C) C("Absolute", absolute, 32s)
/* Child name and kind must match the READ line, or a written element could not be read back. */
#define RO_MSETTINGS_ABSOLUTE_WRITE(C) C("Absolute", absolute, 32s)
/* The getter and setter names are given in full because they do not follow one pattern: here it is
   EnableAbsolute, elsewhere a name beginning with Set. */
#define RO_MSETTINGS_ABSOLUTE_ACCESSORS(A, CLASS) A(CLASS, AbsoluteEnabled, EnableAbsolute, kBool, absolute)

/* Laid out like ABSOLUTE but kept as a group of its own, since the field has another name and a
   second pair of accessors. */
#define RO_MSETTINGS_INTERSECT_ANGLE_FIELDS(F) F(range0to180Enabled, kBool, 0)
/* The child is called "Absolute" although the field is range0to180Enabled. The configuration text
   depends on the child's name, so renaming the field does not affect it, while renaming the child
   would. */
#define RO_MSETTINGS_INTERSECT_ANGLE_READ(C) C("Absolute", range0to180Enabled, 32s)
#define RO_MSETTINGS_INTERSECT_ANGLE_WRITE(C) C("Absolute", range0to180Enabled, 32s)
/* Both pairs work on one field. After EnableAbsolute(kTRUE), Range0to180Enabled also returns
   kTRUE, and the pair called last decides the value that is written. */
#define RO_MSETTINGS_INTERSECT_ANGLE_ACCESSORS(A, CLASS)                                                         \
    A(CLASS, Range0to180Enabled, EnableRange0to180, kBool, range0to180Enabled)                                    \
    A(CLASS, AbsoluteEnabled, EnableAbsolute, kBool, range0to180Enabled)

/* This order fixes the record's layout and the order of initialization only. It may differ from
   the order of the children, which READ and WRITE state separately: location is the first field
   but the last child. */
#define RO_MSETTINGS_GROOVE_POINT_FIELDS(F)                                                               \
    F(location, RoProfileGrooveLocation, 0) F(selectType, RoProfileGrooveSelectType, 0) F(selectIndex, k32u, 0)
/* A failure partway keeps the children before it: when "Location" fails, the selection has already
   been replaced. */
#define RO_MSETTINGS_GROOVE_POINT_READ(C)                                                                 \
    C("SelectType", selectType, 32s) C("SelectIndex", selectIndex, 32u) C("Location", location, 32s)
/* Writing reuses the reading list, so a change to the list above changes both orders. The strip
   point group cannot do this because its two orders differ. */
#define RO_MSETTINGS_GROOVE_POINT_WRITE(C) RO_MSETTINGS_GROOVE_POINT_READ(C)
/* Follows the order of the fields, not of the children; for accessors the order has no effect on
   the configuration. */
#define RO_MSETTINGS_GROOVE_POINT_ACCESSORS(A, CLASS)                                                            \
    A(CLASS, Location, SetLocation, RoProfileGrooveLocation, location)                                            \
    A(CLASS, SelectType, SetSelectType, RoProfileGrooveSelectType, selectType)                                    \
    A(CLASS, SelectIndex, SetSelectIndex, k32u, selectIndex)

/* Without location, selectType comes directly after the base. The record is therefore no prefix of
   the GROOVE_POINT record, where location has that place, and a function of one group must not be
   used on an object of the other. */
#define RO_MSETTINGS_GROOVE_SIZE_FIELDS(F) F(selectType, RoProfileGrooveSelectType, 0) F(selectIndex, k32u, 0)
/* The same two children as in GROOVE_POINT, with no "Location": the groove's width and depth do
   not read one. */
#define RO_MSETTINGS_GROOVE_SIZE_READ(C) C("SelectType", selectType, 32s) C("SelectIndex", selectIndex, 32u)
/* Shares the reading list, so the element is written in the order in which it is read. */
#define RO_MSETTINGS_GROOVE_SIZE_WRITE(C) RO_MSETTINGS_GROOVE_SIZE_READ(C)
/* RoProfileGrooveWidth and RoProfileGrooveDepth get no Location accessors, so a call such as
   RoProfileGrooveWidth_SetLocation does not compile. */
#define RO_MSETTINGS_GROOVE_SIZE_ACCESSORS(A, CLASS)                                                             \
    A(CLASS, SelectType, SetSelectType, RoProfileGrooveSelectType, selectType)                                    \
    A(CLASS, SelectIndex, SetSelectIndex, k32u, selectIndex)

/* The strip point classes read "Location" first and write it last. */
#define RO_MSETTINGS_STRIP_POINT_FIELDS(F)                                                                \
    F(location, RoProfileStripLocation, 0) F(selectType, RoProfileStripSelectType, 0) F(selectIndex, k32u, 0)
/* With "Location" first, a failure there leaves the whole selection unchanged, whereas in
   GROOVE_POINT the selection would already be stored. */
#define RO_MSETTINGS_STRIP_POINT_READ(C)                                                                  \
    C("Location", location, 32s) C("SelectType", selectType, 32s) C("SelectIndex", selectIndex, 32u)
/* Spelled out and not taken from the reading list, because "Location" moves to the end. A child
   added to this group has to be entered in both lists. */
#define RO_MSETTINGS_STRIP_POINT_WRITE(C)                                                                 \
    C("SelectType", selectType, 32s) C("SelectIndex", selectIndex, 32u) C("Location", location, 32s)
/* Used by RoProfileStripX, RoProfileStripZ and also RoProfileStripHeight, so the height has a
   location as well. */
#define RO_MSETTINGS_STRIP_POINT_ACCESSORS(A, CLASS)                                                             \
    A(CLASS, Location, SetLocation, RoProfileStripLocation, location)                                             \
    A(CLASS, SelectType, SetSelectType, RoProfileStripSelectType, selectType)                                     \
    A(CLASS, SelectIndex, SetSelectIndex, k32u, selectIndex)

/* In the table only RoProfileStripWidth uses this group. Its selection type is the strip's
   enumeration, which keeps it apart from GROOVE_SIZE despite the same field names. */
#define RO_MSETTINGS_STRIP_SIZE_FIELDS(F) F(selectType, RoProfileStripSelectType, 0) F(selectIndex, k32u, 0)
/* Only the child names and kinds matter to the reader, so this list equals the one of GROOVE_SIZE;
   the field types differ. */
#define RO_MSETTINGS_STRIP_SIZE_READ(C) C("SelectType", selectType, 32s) C("SelectIndex", selectIndex, 32u)
/* Safe to share with reading only while both orders stay equal, as they do without "Location". */
#define RO_MSETTINGS_STRIP_SIZE_WRITE(C) RO_MSETTINGS_STRIP_SIZE_READ(C)
/* The setter takes RoProfileStripSelectType, exactly the field's type, as SetSetting's deduction
   requires. */
#define RO_MSETTINGS_STRIP_SIZE_ACCESSORS(A, CLASS)                                                              \
    A(CLASS, SelectType, SetSelectType, RoProfileStripSelectType, selectType)                                     \
    A(CLASS, SelectIndex, SetSelectIndex, k32u, selectIndex)

/* The only group whose default is neither 0 nor 1: a new RoProfileLinePercentile starts at 95.0
   until a read or a setter replaces it. */
#define RO_MSETTINGS_PERCENTILE_FIELDS(F) F(percent, k64f, 95.0)
/* The 64f kind keeps fractions, so a percent of 99.5 is stored as 99.5. */
#define RO_MSETTINGS_PERCENTILE_READ(C) C("Percent", percent, 64f)
#define RO_MSETTINGS_PERCENTILE_WRITE(C) C("Percent", percent, 64f)
/* SetPercent does not limit the value to 0 through 100; it goes to the field as passed. */
#define RO_MSETTINGS_PERCENTILE_ACCESSORS(A, CLASS) A(CLASS, Percent, SetPercent, k64f, percent)

/* Used by RoProfilePanelGap. The 0 is cast to RoProfileGapAxis, so a new object starts with the
   enumeration's zero value. */
#define RO_MSETTINGS_GAP_AXIS_FIELDS(F) F(axis, RoProfileGapAxis, 0)
/* Read as a 32-bit number through a cast of the field's address, which requires RoProfileGapAxis
   to be 32 bits wide. */
#define RO_MSETTINGS_GAP_AXIS_READ(C) C("Axis", axis, 32s)
#define RO_MSETTINGS_GAP_AXIS_WRITE(C) C("Axis", axis, 32s)
#define RO_MSETTINGS_GAP_AXIS_ACCESSORS(A, CLASS) A(CLASS, Axis, SetAxis, RoProfileGapAxis, axis)

/* For the eight radial height and radial slope classes of the rivet. RoSurfaceRivetRadius is not
   among them despite its name: its row says NONE, so it has no radius setting. The start value is
   1.0, not zero. */
#define RO_MSETTINGS_RIVET_RADIUS_FIELDS(F) F(radius, k64f, 1.0)
#define RO_MSETTINGS_RIVET_RADIUS_READ(C) C("Radius", radius, 64f)
#define RO_MSETTINGS_RIVET_RADIUS_WRITE(C) C("Radius", radius, 64f)
/* Each of the eight classes gets its own pair of functions, yet all of them share this one record
   type. */
#define RO_MSETTINGS_RIVET_RADIUS_ACCESSORS(A, CLASS) A(CLASS, Radius, SetRadius, k64f, radius)

/* Starts at 0.0 and belongs to RoSurfaceStudRadius alone. */
#define RO_MSETTINGS_STUD_RADIUS_FIELDS(F) F(radiusOffset, k64f, 0.0)
/* The child is "RadiusOffset", not "Radius" as in the rivet group, so the two settings are not
   interchangeable in a configuration. */
#define RO_MSETTINGS_STUD_RADIUS_READ(C) C("RadiusOffset", radiusOffset, 64f)
#define RO_MSETTINGS_STUD_RADIUS_WRITE(C) C("RadiusOffset", radiusOffset, 64f)
#define RO_MSETTINGS_STUD_RADIUS_ACCESSORS(A, CLASS) A(CLASS, RadiusOffset, SetRadiusOffset, k64f, radiusOffset)

/* A single enumeration field, as in GAP_AXIS; what sets the group apart is the handwritten
   GroupWrite_VOLUME_THICKNESS. */
#define RO_MSETTINGS_VOLUME_THICKNESS_FIELDS(F) F(location, RoSurfaceLocation, 0)
#define RO_MSETTINGS_VOLUME_THICKNESS_READ(C) C("Location", location, 32s)
/* This list only says what is written. That it comes after the base's part is decided by
   GroupWrite_VOLUME_THICKNESS, so moving the group to xRO_GROUP_WRITE_BEFORE would change the
   order without any change here. */
#define RO_MSETTINGS_VOLUME_THICKNESS_WRITE(C) C("Location", location, 32s)
#define RO_MSETTINGS_VOLUME_THICKNESS_ACCESSORS(A, CLASS) A(CLASS, Location, SetLocation, RoSurfaceLocation, location)

/* The kind of every group: PLAIN (nothing of its own), PASS (VRead and VWrite only call the base's) or SET. */
#define xRO_MGROUP_KIND_NONE PLAIN
/* PASS is the name of a group and of a kind. The dispatch pastes the kind, while the group is
   handed on as the first argument. */
#define xRO_MGROUP_KIND_PASS PASS
/* SCRIPT behaves like PASS in reading and writing and is a separate group only to carry a
   different filterable flag. */
#define xRO_MGROUP_KIND_SCRIPT PASS
/* A group marked SET needs its FIELDS, READ, WRITE and ACCESSORS lists, a place in
   RO_MSETTINGS_GROUPS and a GroupWrite function. If one is left out, the classes of the group do
   not compile. */
#define xRO_MGROUP_KIND_ABSOLUTE SET
#define xRO_MGROUP_KIND_INTERSECT_ANGLE SET
#define xRO_MGROUP_KIND_GROOVE_POINT SET
#define xRO_MGROUP_KIND_GROOVE_SIZE SET
#define xRO_MGROUP_KIND_STRIP_POINT SET
#define xRO_MGROUP_KIND_STRIP_SIZE SET
#define xRO_MGROUP_KIND_PERCENTILE SET
#define xRO_MGROUP_KIND_GAP_AXIS SET
#define xRO_MGROUP_KIND_RIVET_RADIUS SET
#define xRO_MGROUP_KIND_STUD_RADIUS SET
/* The different writing order needs no kind of its own, because SET calls GroupWrite by the
   group's name. */
#define xRO_MGROUP_KIND_VOLUME_THICKNESS SET

/* Every group's classes are filterable but the script output's. */
#define xRO_MGROUP_FILTERABLE_NONE kTRUE
/* Must have an entry for each group that a table row names, since the flag is found by pasting the
   group's name to this prefix. */
#define xRO_MGROUP_FILTERABLE_PASS kTRUE
/* Reaches RoScriptOutput's VInit as the constant passed to Init, so even a caller that asks for a
   filterable one gets kFALSE. */
#define xRO_MGROUP_FILTERABLE_SCRIPT kFALSE
#define xRO_MGROUP_FILTERABLE_ABSOLUTE kTRUE
#define xRO_MGROUP_FILTERABLE_INTERSECT_ANGLE kTRUE
#define xRO_MGROUP_FILTERABLE_GROOVE_POINT kTRUE
#define xRO_MGROUP_FILTERABLE_GROOVE_SIZE kTRUE
#define xRO_MGROUP_FILTERABLE_STRIP_POINT kTRUE
#define xRO_MGROUP_FILTERABLE_STRIP_SIZE kTRUE
#define xRO_MGROUP_FILTERABLE_PERCENTILE kTRUE
#define xRO_MGROUP_FILTERABLE_GAP_AXIS kTRUE
#define xRO_MGROUP_FILTERABLE_RIVET_RADIUS kTRUE
#define xRO_MGROUP_FILTERABLE_STUD_RADIUS kTRUE
#define xRO_MGROUP_FILTERABLE_VOLUME_THICKNESS kTRUE

/* Expands M##KIND(args...) with the kind of GROUP. */
#define RO_MGROUP_DISPATCH(M, GROUP, ...) xRO_MGROUP_DISPATCH(M, xRO_MGROUP_KIND_##GROUP, GROUP, __VA_ARGS__)
/* This extra step is needed because an argument next to ## is pasted before it is expanded. Here
   KIND stands alone, so xRO_MGROUP_KIND_ABSOLUTE turns into SET before the next macro pastes it.
   Pasting at once would give the unknown name xRO_MCLASS_INIT_xRO_MGROUP_KIND_ABSOLUTE. */
#define xRO_MGROUP_DISPATCH(M, KIND, ...) xRO_MGROUP_DISPATCH2(M, KIND, __VA_ARGS__)
/* Traced for RoProfileDimWidth: xRO_MCLASS_INIT_ and SET join to xRO_MCLASS_INIT_SET(ABSOLUTE,
   RoProfileDimWidth), which expands to GroupInit_ABSOLUTE(measurement);. Each prefix given as M
   must therefore exist with the endings PLAIN, PASS and SET, even where one of them is empty. */
#define xRO_MGROUP_DISPATCH2(M, KIND, ...) M##KIND(__VA_ARGS__)

/* The groups with settings of their own. */
#define RO_MSETTINGS_GROUPS(G)                                                                            \
    G(ABSOLUTE) G(INTERSECT_ANGLE) G(GROOVE_POINT) G(GROOVE_SIZE) G(STRIP_POINT) G(STRIP_SIZE) G(PERCENTILE) \
    G(GAP_AXIS) G(RIVET_RADIUS) G(STUD_RADIUS) G(VOLUME_THICKNESS)

/* Each group's record: the measurement base, then its fields. */
#define xRO_MSETTINGS_FIELD(FIELD, TYPE, INITIAL) TYPE FIELD;
/* The base has to stay the first member: the functions of a group cast the same pointer to this
   record that the base's functions use as a plain measurement. For GROOVE_SIZE the result is base,
   selectType, selectIndex. */
#define xRO_MSETTINGS_RECORD(GROUP)                                                                       \
    typedef struct xRoMeasurementSettings_##GROUP                                                         \
    {                                                                                                     \
        RoMeasurementClass base;                                                                          \
        RO_MSETTINGS_##GROUP##_FIELDS(xRO_MSETTINGS_FIELD)                                                \
    } xRoMeasurementSettings_##GROUP;
/* The records are complete after this line, so the two helper macros can be removed. The FIELDS
   lists stay defined because the class definitions expand them again for the initial values. */
RO_MSETTINGS_GROUPS(xRO_MSETTINGS_RECORD)
#undef xRO_MSETTINGS_RECORD
#undef xRO_MSETTINGS_FIELD

#endif
