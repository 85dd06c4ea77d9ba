/*
 * Emits the destructor of the `kObject` holder, which the header declares extern.
 */
#include <RoApi/Object.h>

namespace Ro
{
template Object<kObject>::~Object();
}
