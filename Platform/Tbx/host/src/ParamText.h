// Parameter values as text, for the command line and for records: parsing with the checks a user's
// entry gets (limits and options), and formatting.
#ifndef TBX_HOST_PARAM_TEXT_H
#define TBX_HOST_PARAM_TEXT_H

#include <TbxKit/Model.h>

#include <string>

namespace TbxHost
{
std::string FormatParamValue(TbxParamKind kind, const TbxKit::ParamValue& value);

// Parses text for a parameter described by info into value. False with a reason for text of the wrong
// form or, when checked, a value outside the limits or an integer that is none of the options (an option
// may then be given by its label).
bool ParseParamValue(const TbxKit::ParamInfoModel& info, const std::string& text, TbxKit::ParamValue& value,
                     std::string& error, bool checked = true);
} // namespace TbxHost

#endif
