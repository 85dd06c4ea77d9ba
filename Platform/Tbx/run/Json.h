// A small JSON writer: objects, arrays, strings (escaped), numbers (shortest form that reads back
// exactly; non-finite numbers as null) and booleans.
#ifndef TBX_RUN_JSON_H
#define TBX_RUN_JSON_H

#include <string>
#include <vector>

class JsonWriter
{
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(const std::string& key);
    JsonWriter& String(const std::string& value);
    JsonWriter& Number(double value);
    JsonWriter& Integer(long long value);
    JsonWriter& Bool(bool value);

    const std::string& Text() const { return text; }

private:
    void Separate();

    std::string text;
    std::vector<bool> first; // per open container: no member written yet
    bool afterKey = false;
};

#endif
