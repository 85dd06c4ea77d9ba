# Functions that declare the project's components. A component's CMakeLists.txt is a few calls of these.
include(GoogleTest)

# ro_add_library(NAME [SHARED|STATIC|INTERFACE] SOURCES ... [INCLUDE dirs...] [LINK libs...] [PRIVATE_LINK libs...])
# INCLUDE dirs are public include directories, relative to the component folder.
function(ro_add_library name)
  cmake_parse_arguments(A "SHARED;STATIC;INTERFACE" "" "SOURCES;INCLUDE;LINK;PRIVATE_LINK;DEFINES" ${ARGN})
  if(A_INTERFACE)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${A_INCLUDE})
    target_link_libraries(${name} INTERFACE ${A_LINK})
    return()
  endif()
  set(kind SHARED)
  if(A_STATIC)
    set(kind STATIC)
  endif()
  add_library(${name} ${kind} ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${A_INCLUDE})
  target_link_libraries(${name} PUBLIC ${A_LINK} PRIVATE ${A_PRIVATE_LINK})
  target_compile_definitions(${name} PRIVATE ${A_DEFINES})
endfunction()

# Test programs' own code is checks, not work: it is built without optimisation, which takes most of their
# compile time away, while the libraries under test keep the build type's. (A shared precompiled header was
# tried and left out: its compiled form differs from clone to clone, so every test compile then misses the
# compiler cache that a fresh CI clone otherwise hits.)
function(ro_test_compile_setup name)
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_options(${name} PRIVATE -O0)
  endif()
endfunction()

# ro_add_test(NAME SOURCES ... [LINK libs...] [LABELS ...] [RESOURCE_LOCK ...] [TIMEOUT s] [SERIAL])
# A GoogleTest program linked with the common test main; each test case is a CTest test of its own,
# so every case runs in a fresh process.
function(ro_add_test name)
  cmake_parse_arguments(A "SERIAL" "TIMEOUT" "SOURCES;LINK;LABELS;RESOURCE_LOCK;DEPENDS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LINK} RoTestMain)
  ro_test_compile_setup(${name})
  if(A_DEPENDS)
    add_dependencies(${name} ${A_DEPENDS})
  endif()
  # Discovered tests take one label only: several labels are joined with "-" into one
  # ("threads-slow"); ctest -L matches a regular expression, so -L slow still selects it.
  list(JOIN A_LABELS "-" label)
  set(props "")
  if(label)
    set(props LABELS "${label}")
  endif()
  if(A_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  if(A_TIMEOUT)
    math(EXPR timeout "${A_TIMEOUT} * ${RO_TEST_TIMEOUT_SCALE}")
    list(APPEND props TIMEOUT ${timeout})
  endif()
  if(A_ENVIRONMENT)
    list(APPEND props ENVIRONMENT "${A_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR} PROPERTIES ${props})
  if(A_RESOURCE_LOCK)
    # Set once the tests are discovered: a list value passed through the discovery's properties keeps
    # only its first item, and a test holding several locks needs them all.
    set(locks_script "${CMAKE_CURRENT_BINARY_DIR}/${name}_locks.cmake")
    file(WRITE "${locks_script}"
      "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES RESOURCE_LOCK \"${A_RESOURCE_LOCK}\")\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${locks_script}")
  endif()
endfunction()

# ro_add_fuzz(NAME SOURCES ... [LINK libs...] [SEEDS source [SEEDS_LINK libs...]] CORPUS dir...)
# The sources define LLVMFuzzerTestOneInput. With RO_FUZZ the libFuzzer program NAME is built;
# always, NAME-replay runs every file of every corpus folder through the same function as a CTest test.
# SEEDS: a program (NAMESeeds, given the folder) that writes seeds into <binary dir>/seeds; its test NAME-seeds
# runs before the replay, which replays that folder first.
function(ro_add_fuzz name)
  cmake_parse_arguments(A "" "SEEDS" "SOURCES;LINK;CORPUS;SEEDS_LINK" ${ARGN})
  set(corpus ${A_CORPUS})
  if(A_SEEDS)
    set(seeds ${CMAKE_CURRENT_BINARY_DIR}/seeds)
    file(MAKE_DIRECTORY ${seeds})
    add_executable(${name}Seeds ${A_SEEDS})
    target_link_libraries(${name}Seeds PRIVATE ${A_SEEDS_LINK})
    add_test(NAME ${name}-seeds COMMAND ${name}Seeds ${seeds})
    set_tests_properties(${name}-seeds PROPERTIES FIXTURES_SETUP ${name}Seeds LABELS fuzz-replay)
    list(PREPEND corpus ${seeds})
  endif()
  add_executable(${name}-replay ${A_SOURCES})
  target_link_libraries(${name}-replay PRIVATE ${A_LINK} RoFuzzReplayMain)
  add_test(NAME ${name}-replay COMMAND ${name}-replay ${corpus})
  set_tests_properties(${name}-replay PROPERTIES LABELS fuzz-replay)
  if(A_SEEDS)
    set_tests_properties(${name}-replay PROPERTIES FIXTURES_REQUIRED ${name}Seeds)
  endif()
  if(RO_FUZZ)
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE ${A_LINK})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  endif()
endfunction()

# ro_add_bench(NAME SOURCES ... [LINK libs...])
# A Google Benchmark program; registered with the label "bench", which the test presets leave out.
function(ro_add_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LINK" ${ARGN})
  if(NOT RO_BENCH)
    return()
  endif()
  find_package(benchmark REQUIRED)
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LINK} benchmark::benchmark)
  add_test(NAME ${name} COMMAND ${name} --benchmark_min_time=0.05)
  set_tests_properties(${name} PROPERTIES LABELS bench)
endfunction()

# Tool plug-ins: one call per plug-in, with the plug-in's row of data.
#
# ro_add_tool_plugin(NAME
#   CLASS <tool class>                      the class's header <CLASS>.h (or HEADER) declares <CLASS>Class
#   VERSION <a.b.c.d>                         and the overrides <CLASS>_<operation>
#   OVERRIDES <operation>...                  slots bound, in the order of registration (VRelease VInit ...)
#   [DEPENDENCIES <library constructor>...]   added in this order before the class (none: leave out)
#   [ASSEMBLY <name>]                         default AxTools_<CLASS>
#   [PREFIX <text>]                           the prefix handed to the base check, default "Ax"
#   [STEPS <step>...]                         assembly steps when they are not "dependencies, then the class":
#                                             DEPEND:<constructor>, TYPE:<type> (xx<type>_Register), TYPES:<X-macro list>
#   [CLASS_SETUP <function>]                  kStatus f(kType): run after the base check, before the overrides
#   [HEADER <file>] [INCLUDES <file>...]      headers the entry source includes
#   [EXTERN_ASSEMBLY_HANDLE]                  xx<assembly>_assembly is defined by a library the plug-in
#                                             links (the skeleton then only declares it)
#   SOURCES ... [INCLUDE dirs...] [LINK libs...])
# Builds lib<NAME>.so exporting exactly kPlugin_AssemblyVersion, kPlugin_PlatformVersion and
# kPlugin_ConstructAssembly.
set(RO_TOOL_SKELETON_DIR ${CMAKE_CURRENT_LIST_DIR}/../AddOnTools/Skeleton)
set(RO_TOOL_PLUGIN_MAP ${CMAKE_BINARY_DIR}/ro-tool-plugin.map)
file(CONFIGURE OUTPUT ${RO_TOOL_PLUGIN_MAP} CONTENT
  "{\n  global: kPlugin_AssemblyVersion; kPlugin_PlatformVersion; kPlugin_ConstructAssembly;\n  local: *;\n};\n")
set(RO_TOOL_PLUGIN_OPTIONS EXTERN_ASSEMBLY_HANDLE)
set(RO_TOOL_PLUGIN_KEYWORDS CLASS VERSION ASSEMBLY PREFIX CLASS_SETUP HEADER)
set(RO_TOOL_PLUGIN_LISTS DEPENDENCIES OVERRIDES STEPS INCLUDES SOURCES INCLUDE LINK)

# Writes the row header of a plug-in into <binary dir>/<NAME>-row and returns that folder in <NAME>_ROW_DIR.
function(ro_tool_plugin_row name)
  cmake_parse_arguments(A "${RO_TOOL_PLUGIN_OPTIONS}" "${RO_TOOL_PLUGIN_KEYWORDS}" "${RO_TOOL_PLUGIN_LISTS}" ${ARGN})
  foreach(required CLASS VERSION OVERRIDES)
    if(NOT A_${required})
      message(FATAL_ERROR "tool plug-in ${name}: ${required} is missing")
    endif()
  endforeach()
  if(NOT A_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
    message(FATAL_ERROR "tool plug-in ${name}: VERSION must be four dot-separated numbers")
  endif()
  if(NOT A_ASSEMBLY)
    set(A_ASSEMBLY AxTools_${A_CLASS})
  endif()
  if(NOT DEFINED A_PREFIX)
    set(A_PREFIX Ax)
  endif()
  if(NOT A_HEADER)
    set(A_HEADER ${A_CLASS}.h)
  endif()
  if(NOT A_STEPS)
    foreach(dependency IN LISTS A_DEPENDENCIES)
      list(APPEND A_STEPS DEPEND:${dependency})
    endforeach()
    list(APPEND A_STEPS TYPE:${A_CLASS})
  endif()

  set(steps "")
  foreach(step IN LISTS A_STEPS)
    if(step MATCHES "^(DEPEND|TYPE|TYPES):(.+)$")
      string(APPEND steps " ${CMAKE_MATCH_1}(${CMAKE_MATCH_2})")
    else()
      message(FATAL_ERROR "tool plug-in ${name}: unknown assembly step '${step}'")
    endif()
  endforeach()
  set(overrides "")
  foreach(operation IN LISTS A_OVERRIDES)
    string(APPEND overrides " X(${operation})")
  endforeach()
  set(includes "")
  foreach(header IN LISTS A_INCLUDES A_HEADER)
    string(APPEND includes "#include \"${header}\"\n")
  endforeach()
  set(setup "")
  if(A_CLASS_SETUP)
    set(setup "#define RO_PLUGIN_CLASS_SETUP ${A_CLASS_SETUP}\n")
  endif()
  if(A_EXTERN_ASSEMBLY_HANDLE)
    string(APPEND setup "#define RO_PLUGIN_EXTERN_ASSEMBLY_HANDLE\n")
  endif()

  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name}-row)
  file(CONFIGURE OUTPUT ${dir}/RoPluginRow.h @ONLY CONTENT
"/* Row of the plug-in @name@, written by ro_add_tool_plugin. */
#ifndef RO_PLUGIN_ROW_H
#define RO_PLUGIN_ROW_H

@includes@
#define RO_PLUGIN_CLASS @A_CLASS@
#define RO_PLUGIN_ASSEMBLY @A_ASSEMBLY@
#define RO_PLUGIN_ASSEMBLY_VERSION \"@A_VERSION@\"
#define RO_PLUGIN_PREFIX \"@A_PREFIX@\"
#define RO_PLUGIN_STEPS(DEPEND, TYPE, TYPES)@steps@
#define RO_PLUGIN_OVERRIDES(X)@overrides@
@setup@
#endif
")
  set(${name}_ROW_DIR ${dir} PARENT_SCOPE)
endfunction()

function(ro_add_tool_plugin name)
  cmake_parse_arguments(A "${RO_TOOL_PLUGIN_OPTIONS}" "${RO_TOOL_PLUGIN_KEYWORDS}" "${RO_TOOL_PLUGIN_LISTS}" ${ARGN})
  ro_tool_plugin_row(${name} ${ARGN})

  add_library(${name} MODULE ${A_SOURCES} ${RO_TOOL_SKELETON_DIR}/ToolPluginEntry.cpp)
  target_include_directories(${name} PRIVATE ${${name}_ROW_DIR} ${CMAKE_CURRENT_SOURCE_DIR}
    ${RO_TOOL_SKELETON_DIR}/include ${A_INCLUDE})
  target_link_libraries(${name} PRIVATE Tbx Basis ${A_LINK})
  set_target_properties(${name} PROPERTIES C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON LINK_DEPENDS ${RO_TOOL_PLUGIN_MAP})
  target_link_options(${name} PRIVATE -Wl,--version-script=${RO_TOOL_PLUGIN_MAP})
  set_property(GLOBAL APPEND PROPERTY RO_TOOL_PLUGINS ${name})
endfunction()

# At the end of the configuration: the file that lists every tool plug-in built (one path a line), for
# the test that reads their symbol tables.
function(ro_write_tool_plugin_list)
  get_property(plugins GLOBAL PROPERTY RO_TOOL_PLUGINS)
  set(paths "")
  foreach(plugin IN LISTS plugins)
    string(APPEND paths "$<TARGET_FILE:${plugin}>\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/tool-plugins.txt CONTENT "${paths}")
  if(TARGET TbxPluginExportsTest AND plugins)
    add_dependencies(TbxPluginExportsTest ${plugins})
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL ro_write_tool_plugin_list)
