# emulator_embed_fixtures(OUTPUT NAME FILE [NAME FILE ...])
# Writes a source that defines SensorEmulator::EmbeddedFixtures(), returning each FILE's bytes under the
# store NAME. Configuration runs again when a fixture changes.
function(emulator_embed_fixtures output)
  set(arrays "")
  set(entries "")
  set(index 0)
  while(ARGN)
    list(POP_FRONT ARGN name file)
    set(path ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    file(READ ${path} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND arrays "const unsigned char fixture${index}[] = {${bytes}};\n")
    string(APPEND entries "        {\"${name}\", Bytes(fixture${index}, fixture${index} + sizeof fixture${index})},\n")
    math(EXPR index "${index} + 1")
  endwhile()
  file(CONFIGURE OUTPUT ${output} CONTENT [=[
// Generated from the emulator's fixtures folder; do not edit.
#include <SensorEmulator/SensorModel.h>

namespace SensorEmulator
{
namespace
{
@arrays@} // namespace

std::vector<FixtureFile> EmbeddedFixtures()
{
    return {
@entries@    };
}
} // namespace SensorEmulator
]=] @ONLY)
endfunction()
