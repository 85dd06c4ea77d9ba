/*
 * Emits the code of the three Property instances that the header declares extern.
 */
#include <RoApi/Model/Property.h>

namespace Ro::Model
{
template class Property<int>;
template class Property<double>;
template class Property<std::string>;
} // namespace Ro::Model
