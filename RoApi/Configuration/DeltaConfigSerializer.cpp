#include <RoApi/Configuration/DeltaConfigSerializer.h>
#include <RoApi/Configuration/DynamicContainerBase.h>
#include <RoApi/Configuration/ValueBase.h>
#include <RoApi/Configuration/XmlName.h>
#include <RoApi/Exceptions/Exception.h>

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace Ro::Configuration
{
namespace
{
[[noreturn]] void ThrowCannotApply()
{
    throw Exception(kERROR_MALFORMED, "Can not apply configuration change");
}

// A name as a line carries it: an XML name without "::", else the write fails with kERROR_PARAMETER before
// anything is marked written.
const std::string& Checked(const std::string& name)
{
    if (!IsDeltaName(name))
        throw Exception(kERROR_PARAMETER, "A name a delta cannot carry");
    return name;
}

// The id part of a key: [@idName="id"]; none for a key without id.
std::string IdPart(const Key& key)
{
    if (key.id == Key::NoId)
        return "";
    return "[@" + Checked(key.idName) + "=\"" + std::to_string(key.id) + "\"]";
}

// Where the path of a line ends: at its first "::", or after a run of colons at the last two of them, since
// an operation never starts with ":" and a name may end with one ("/a:" and "::=" give "/a:::=").
size_t Separator(const std::string& line)
{
    size_t separator = line.find("::");
    while (separator != std::string::npos && separator + 2 < line.size() && line[separator + 2] == ':')
        ++separator;
    return separator;
}

bool NeedsEscape(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

std::string Escape(const std::string& text)
{
    std::string escaped;
    for (char c : text)
    {
        switch (c)
        {
        case '\\': escaped += "\\\\"; break;
        case '\n': escaped += "\\n"; break;
        case '\r': escaped += "\\r"; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

std::string Unescape(const std::string& text)
{
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\\')
        {
            plain += text[i];
            continue;
        }
        if (++i == text.size())
            ThrowCannotApply();
        switch (text[i])
        {
        case '\\': plain += '\\'; break;
        case 'n': plain += '\n'; break;
        case 'r': plain += '\r'; break;
        default: ThrowCannotApply();
        }
    }
    return plain;
}

// The text of a set line after its path: "=TEXT", or "#" and the escaped text; an attribute's text quoted.
std::string SetOperation(const std::string& text, bool quoted)
{
    const bool escape = NeedsEscape(text);
    const std::string body = escape ? Escape(text) : text;
    return std::string(escape ? "#" : "=") + (quoted ? "\"" + body + "\"" : body);
}

// The id of an id part ([@idName="id"]): the number at the start of what follows `="`, the part's last two
// characters left out; no digits give 0. A number that does not fit an int cannot be applied.
int IdOf(const std::string& idPart)
{
    const std::string inner = idPart.size() >= 2 ? idPart.substr(0, idPart.size() - 2) : std::string();
    const size_t quote = inner.find("=\"");
    if (quote == std::string::npos)
        return 0;

    const char* first = inner.data() + quote + 2;
    const char* last = inner.data() + inner.size();
    int id = 0;
    if (std::from_chars(first, last, id).ec == std::errc::result_out_of_range)
        ThrowCannotApply();
    return id;
}

// A path segment or a child operand: the name before "[" (or "[@" in a path) and the id of the part after it.
Key KeyOf(const std::string& text, const char* idStart)
{
    const size_t start = text.find(idStart);
    if (start == std::string::npos)
        return Key(text, Key::NoId, "id");
    return Key(text.substr(0, start), IdOf(text.substr(start)), "id");
}

// One line, its line ending already dropped, as a change. Nothing of the tree is touched.
Change ParseLine(const std::string& line, Path (*convertFromXPath)(std::string))
{
    if (line.empty())
        throw std::out_of_range("empty delta line");

    const size_t separator = Separator(line);
    if (separator == std::string::npos)
        ThrowCannotApply();

    const std::string operation = line.substr(separator + 2);
    if (operation.empty())
        throw std::out_of_range("delta line without operation");

    Change change;
    change.path = convertFromXPath(line.substr(0, separator));
    change.id = Key::NoId;
    std::string operand = operation.substr(1);
    switch (operation[0])
    {
    case '=':
    case '#':
    {
        change.operation = Change::Set;
        const bool attribute = change.path.Length() > 0 && change.path[change.path.Length() - 1].name.rfind('@', 0) == 0;
        if (attribute)
        {
            if (operand.size() < 2 || operand.front() != '"' || operand.back() != '"')
                ThrowCannotApply();
            operand = operand.substr(1, operand.size() - 2);
        }
        change.value = operation[0] == '#' ? Unescape(operand) : operand;
        // Refused here, before anything is applied, as the value or attribute would refuse it.
        CheckXmlText(change.value);
        break;
    }
    case '+':
    case '-':
    {
        change.operation = operation[0] == '+' ? Change::AddChild : Change::RemoveChild;
        const Key key = KeyOf(operand, "[");
        // A child is only ever added under an XML name: any other would make an XML document unreadable.
        if (change.operation == Change::AddChild && !IsXmlName(key.name))
            throw Exception(kERROR_PARAMETER, "A child's name must be an XML name");
        change.value = key.name;
        change.id = key.id;
        break;
    }
    default:
        throw Exception(kERROR_UNIMPLEMENTED);
    }
    return change;
}

// An attribute change: the attribute of that name of the node before the path's last key. A node's id may
// be written again, never changed: the container's pool holds it.
void ApplyToAttribute(RootContainer& root, Change& change)
{
    const std::string name = change.path.PopBack().name.substr(1);
    Node& owner = root.Find(change.path);
    const auto& attributes = owner.Attributes();
    auto attribute = std::find_if(attributes.begin(), attributes.end(),
                                  [&name](const Attribute* candidate) { return candidate->Name() == name; });
    if (attribute == attributes.end())
        ThrowCannotApply();
    if (*attribute == attributes.front() && (*attribute)->Format() != change.value)
        ThrowCannotApply();
    (*attribute)->Parse(change.value);
}
} // namespace

DeltaConfigSerializer::DeltaConfigSerializer(kAlloc allocator) : allocator(allocator)
{
}

std::vector<unsigned char> DeltaConfigSerializer::Serialize(RootContainer& root)
{
    std::string text;
    std::vector<Node*> written; // marked written once every line is built: a failed write marks nothing

    for (Node* node : root.DepthFirstTraversal())
    {
        if (!node->RequiresSerialization())
            continue;

        for (const Attribute* attribute : node->Attributes())
        {
            if (attribute->RequiresSerialization())
            {
                text += ConvertPathToXPath(attribute->GetPath()) + "::" + SetOperation(attribute->Format(), true) +
                        LINE_ENDING;
            }
        }
        auto* value = dynamic_cast<ValueBase*>(node);
        if (value != nullptr && value->ValueUpdated())
            text += ConvertToXPath(node->GetPath()) + "::" + SetOperation(value->Format(), false) + LINE_ENDING;

        auto* dynamic = dynamic_cast<DynamicContainerBase*>(node);
        if (dynamic != nullptr && dynamic->ChildrenUpdated())
        {
            const std::string path = ConvertToXPath(node->GetPath());
            for (const Key& key : dynamic->RemovedSinceSerialized())
                text += path + "::-" + Checked(key.name) + IdPart(key) + LINE_ENDING;
            for (const Key& key : dynamic->AddedSinceSerialized())
                text += path + "::+" + Checked(key.name) + IdPart(key) + LINE_ENDING;
        }
        written.push_back(node);
    }
    for (Node* node : written)
        node->SetSerialized();
    return std::vector<unsigned char>(text.begin(), text.end());
}

bool DeltaConfigSerializer::DeSerialize(RootContainer& root, const std::vector<unsigned char>& bytes)
{
    const std::string text(bytes.begin(), bytes.end());
    Changeset changeset;

    for (size_t start = 0; start < text.size();)
    {
        const size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size() : end + 1;

        const size_t carriageReturn = line.find('\r');
        if (carriageReturn != std::string::npos)
            line.resize(carriageReturn);
        changeset.Add(ParseLine(line, &DeltaConfigSerializer::ConvertFromXPath));
    }
    ApplyChangeset(root, std::move(changeset));
    return true;
}

void DeltaConfigSerializer::ApplyChangeset(RootContainer& root, Changeset changeset)
{
    for (size_t index = 0; index < changeset.Count(); ++index)
    {
        Change& change = changeset[index];
        const bool attribute = change.operation == Change::Set && change.path.Length() > 0 &&
                               change.path[change.path.Length() - 1].name.rfind('@', 0) == 0;
        if (attribute)
        {
            ApplyToAttribute(root, change);
            continue;
        }

        Node& node = root.Find(change.path);
        auto* value = dynamic_cast<ValueBase*>(&node);
        auto* dynamic = dynamic_cast<DynamicContainerBase*>(&node);
        if (value != nullptr && change.operation == Change::Set)
            value->Parse(change.value);
        else if (dynamic != nullptr && change.operation == Change::AddChild)
            dynamic->Create(change.value, change.id, {});
        else if (dynamic != nullptr && change.operation == Change::RemoveChild)
            dynamic->Remove(Key(change.value, change.id, "id"));
        else
            ThrowCannotApply();
    }
    changeset.Clear();
}

std::string DeltaConfigSerializer::ConvertToXPath(Path path)
{
    std::string text;
    for (const Key& key : path)
        text += "/" + Checked(key.name) + IdPart(key);
    return text;
}

std::string DeltaConfigSerializer::ConvertPathToXPath(Path path)
{
    const Key attribute = path.PopBack();
    return ConvertToXPath(path) + "/@" + Checked(attribute.name);
}

// The text before the first "/" is dropped; each "/" then starts a segment that runs to the next "/" or the
// end. The text is walked with an index, so a path reads in time linear in its length. An empty text is one
// segment, the empty name, as any other text without "/": the line "::=x" looks up a child without a name
// (kERROR_NOT_FOUND).
Path DeltaConfigSerializer::ConvertFromXPath(std::string text)
{
    Path path;
    const size_t first = text.find('/');
    size_t start = first == std::string::npos ? 0 : first + 1;

    for (;;)
    {
        const size_t next = text.find('/', start);
        path.PushBack(KeyOf(text.substr(start, next == std::string::npos ? std::string::npos : next - start), "[@"));
        if (next == std::string::npos)
            break;
        start = next + 1;
    }
    return path;
}
} // namespace Ro::Configuration
