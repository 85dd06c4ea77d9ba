# ro_add_profile_plugin(NAME SOURCES ... [INCLUDE dirs...] [LINK libs...])
# Builds the profile tool plug-in NAME with ro_add_tool_plugin from its row of ProfilePlugins.table
# (versions, assembly, class, dependencies, overrides); the shared profile output helpers are linked in.
function(ro_add_profile_plugin name)
  set(table ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ProfilePlugins.table)
  file(STRINGS ${table} rows REGEX "^${name} *\\|")
  list(LENGTH rows count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "profile plug-in ${name}: ${count} rows in ${table}")
  endif()
  set(field "[ ]*([^|]*[^| ])[ ]*")
  if(NOT rows MATCHES "^${field}\\|${field}\\|${field}\\|${field}\\|${field}\\|${field}$")
    message(FATAL_ERROR "profile plug-in ${name}: malformed row '${rows}'")
  endif()
  set(version ${CMAKE_MATCH_2})
  set(assembly ${CMAKE_MATCH_3})
  set(class ${CMAKE_MATCH_4})
  separate_arguments(dependencies UNIX_COMMAND "${CMAKE_MATCH_5}")
  separate_arguments(overrides UNIX_COMMAND "${CMAKE_MATCH_6}")

  cmake_parse_arguments(A "" "" "SOURCES;INCLUDE;LINK" ${ARGN})
  ro_add_tool_plugin(${name} CLASS ${class} VERSION ${version} ASSEMBLY ${assembly}
    DEPENDENCIES ${dependencies} OVERRIDES ${overrides}
    SOURCES ${A_SOURCES} INCLUDE ${A_INCLUDE} LINK ProfileOutputs MeasurementOutput ${A_LINK})
endfunction()
