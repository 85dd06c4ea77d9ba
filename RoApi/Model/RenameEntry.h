// Internal to the model: moves and copies make their peers name a new address.
#ifndef RO_API_MODEL_RENAME_ENTRY_H
#define RO_API_MODEL_RENAME_ENTRY_H

#include <utility>

namespace Ro::Model
{
// Gives the entry of `from` in an ordered set or map the key `to`, keeping a map entry's value. The entry's
// node is reused, so nothing is allocated.
template <typename Ordered>
void RenameEntry(Ordered& entries, typename Ordered::key_type from, typename Ordered::key_type to)
{
    auto entry = entries.extract(from);
    if (!entry)
        return;
    if constexpr (requires { entry.key(); })
        entry.key() = to;
    else
        entry.value() = to;
    entries.insert(std::move(entry));
}
} // namespace Ro::Model

#endif
