# ro_add_topogeom_plugin(NAME)
# Builds the geometry-engine tool plug-in NAME with ro_add_tool_plugin from its row of TopoGeomPlugins.table:
# the one tool source TopoGeomTool.cpp compiled with the row's data (a header TopoGeomRow.h written into the
# build folder), assembly version 1.0.0.3, the tool kit and both engine libraries as dependencies.
function(ro_add_topogeom_plugin name)
  set(common ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(table ${common}/TopoGeomPlugins.table)
  file(STRINGS ${table} rows REGEX "^${name} *\\|")
  list(LENGTH rows count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "geometry-engine plug-in ${name}: ${count} rows in ${table}")
  endif()
  set(field "[ ]*([^|]*[^| ])[ ]*")
  if(NOT rows MATCHES "^${field}\\|${field}\\|${field}\\|${field}\\|${field}\\|${field}\\|${field}\\|${field}$")
    message(FATAL_ERROR "geometry-engine plug-in ${name}: malformed row '${rows}'")
  endif()
  set(class ${CMAKE_MATCH_2})
  set(type_name ${CMAKE_MATCH_3})
  set(tree ${CMAKE_MATCH_4})
  set(order_text ${CMAKE_MATCH_5})
  set(hidden_text ${CMAKE_MATCH_6})
  set(rename_label ${CMAKE_MATCH_7})
  separate_arguments(flags UNIX_COMMAND "${CMAKE_MATCH_8}")

  # The define-order entries, ranges expanded.
  set(order "")
  set(order_count 0)
  if(NOT order_text STREQUAL "-")
    separate_arguments(entries UNIX_COMMAND "${order_text}")
    foreach(entry IN LISTS entries)
      if(entry MATCHES "^([0-9]+)-([0-9]+)$")
        foreach(index RANGE ${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
          list(APPEND order ${index})
        endforeach()
      else()
        list(APPEND order ${entry})
      endif()
    endforeach()
    list(LENGTH order order_count)
  endif()
  list(JOIN order ", " order_entries)

  set(hidden "")
  set(hidden_count 0)
  if(NOT hidden_text STREQUAL "-")
    separate_arguments(names UNIX_COMMAND "${hidden_text}")
    foreach(item IN LISTS names)
      list(APPEND hidden "\"${item}\"")
    endforeach()
    list(LENGTH hidden hidden_count)
  endif()
  list(JOIN hidden ", " hidden_entries)

  set(rename 0)
  if(NOT rename_label STREQUAL "-")
    set(rename 1)
  endif()
  foreach(flag export autoversion rebuild plane multiframe region)
    set(has_${flag} 0)
  endforeach()
  foreach(flag IN LISTS flags)
    if(NOT DEFINED has_${flag})
      message(FATAL_ERROR "geometry-engine plug-in ${name}: unknown flag '${flag}'")
    endif()
    set(has_${flag} 1)
  endforeach()

  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name}-topogeom)
  file(CONFIGURE OUTPUT ${dir}/TopoGeomRow.h @ONLY CONTENT
"/* Row of the geometry-engine plug-in @name@, written by ro_add_topogeom_plugin. */
#ifndef TOPOGEOM_ROW_H
#define TOPOGEOM_ROW_H

#define TOPOGEOM_CLASS @class@
#define TOPOGEOM_TYPE_NAME \"@type_name@\"
#define TOPOGEOM_TREE @tree@
#define TOPOGEOM_ORDER_COUNT @order_count@
#define TOPOGEOM_ORDER_ENTRIES @order_entries@
#define TOPOGEOM_HIDDEN_COUNT @hidden_count@
#define TOPOGEOM_HIDDEN_ENTRIES @hidden_entries@
#define TOPOGEOM_RENAME @rename@
#define TOPOGEOM_RENAME_LABEL \"@rename_label@\"
#define TOPOGEOM_EXPORT @has_export@
#define TOPOGEOM_AUTO_VERSION @has_autoversion@
#define TOPOGEOM_REBUILD @has_rebuild@
#define TOPOGEOM_PLANE @has_plane@
#define TOPOGEOM_MULTI_FRAME @has_multiframe@

#endif
")

  set(overrides VRelease VInit VName VDescribe VNewToolConfigInstanced VNewMeasurementConfig VUpdateConfigInstanced
                VStart VStop VProcess VIsVisible)
  if(has_region)
    list(APPEND overrides VCalcDataOutputRegionInstanced)
  endif()
  ro_add_tool_plugin(${name} CLASS ${class} VERSION 1.0.0.3
    DEPENDENCIES TbxLib_Construct TglLib_Construct TgIoLib_Construct
    OVERRIDES ${overrides}
    CLASS_SETUP ${class}_SetupClass
    HEADER TopoGeomTool.h
    SOURCES ${common}/TopoGeomTool.cpp ${common}/TopoGeomProcess.cpp
    INCLUDE ${dir} ${common}
    LINK TbxTopoGeomIO TbxTopoGeomLib)
endfunction()
