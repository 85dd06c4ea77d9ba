/*
 * Keeps a path's keys in a vector, topmost level first, and writes them as text.
 */
#include <RoApi/Configuration/Path.h>

#include <stdexcept>

namespace Ro::Configuration
{
void Path::PushBack(const Key& key)
{
    keys.push_back(key);
}

Key Path::PopBack()
{
    if (keys.empty())
        throw std::out_of_range("PopBack on an empty path");

    // The key is moved out first because pop_back destroys the element.
    Key last = std::move(keys.back());
    keys.pop_back();
    return last;
}

Key& Path::operator[](size_t index)
{
    return keys.at(index);
}

Key Path::operator[](size_t index) const
{
    // Returns a copy, unlike the non-const form, whose reference lets the caller change the key in
    // place.
    return keys.at(index);
}

size_t Path::Length() const
{
    return keys.size();
}

void Path::Clear()
{
    keys.clear();
}

Path::iterator Path::begin()
{
    return keys.begin();
}

Path::iterator Path::end()
{
    return keys.end();
}

Path::const_iterator Path::begin() const
{
    return keys.begin();
}

Path::const_iterator Path::end() const
{
    return keys.end();
}

std::string Path::Format() const
{
    // Without this case the loop would give an empty text.
    if (keys.empty())
        return "/";

    std::string text;
    for (const Key& key : keys)
    {
        text += "/" + key.name;
        if (key.id != Key::NoId)
            text += "[" + std::to_string(key.id) + "]";
    }
    return text;
}
} // namespace Ro::Configuration
