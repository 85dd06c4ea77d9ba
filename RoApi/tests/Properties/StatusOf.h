// The status of the Ro::Exception a call raises, or kOK when it raises none.
#ifndef RO_API_TESTS_STATUS_OF_H
#define RO_API_TESTS_STATUS_OF_H

#include <RoApi/Exceptions/Exception.h>

#include <string>

namespace RoPropertiesTest
{
struct Raised
{
    int status = kOK;
    std::string message;
};

template <typename Call>
Raised RaisedBy(Call&& call)
{
    try
    {
        call();
    }
    catch (const Ro::Exception& exception)
    {
        return {exception.Status(), exception.what()};
    }
    return {};
}

template <typename Call>
int StatusOf(Call&& call)
{
    return RaisedBy(call).status;
}
} // namespace RoPropertiesTest

#endif
