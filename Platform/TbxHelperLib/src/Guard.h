// Turning what a helper step throws into a status: no exception leaves the helper.
#ifndef TBX_HELPER_LIB_GUARD_H
#define TBX_HELPER_LIB_GUARD_H

#include <Basis/Basis.h>
#include <RoApi/Exceptions/Exception.h>

#include <new>

namespace Thl
{
template <typename Body>
kStatus Guard(Body&& body) noexcept
{
    try
    {
        return body();
    }
    catch (const Ro::Exception& e)
    {
        return e.Status() == kOK ? kERROR : e.Status();
    }
    catch (const std::bad_alloc&)
    {
        return kERROR_MEMORY;
    }
    catch (...)
    {
        return kERROR;
    }
}
} // namespace Thl

#endif
