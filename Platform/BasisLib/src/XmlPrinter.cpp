// The saved text of a kXml document: the form of pugixml's indented save (two spaces a level, format_indent
// without its declaration), with two changes. A text's line feeds and carriage returns, and every character of
// a text made of blanks only, are written as character references, which a reader gives back as they are (a
// reader turns a raw carriage return into a line feed and drops a blank-only text). Indentation stops at
// `indentedLevels`: an element at that depth is written on its line with everything it holds, without line
// breaks or indentation, so the saved size stays linear in the document's however deep it is nested.
//
// Runs of characters that need no reference are appended whole, and each node is asked for what it holds
// once: the document is walked as often as it is saved.
#include "Xml.h"
#include "XmlObserver.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <vector>

namespace
{
const char* const declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// Levels of nesting that are indented; an element this deep is written on one line with all it holds.
constexpr unsigned indentedLevels = 64;
// The indentation of the deepest indented level, two spaces a level.
const std::string indentation(2 * indentedLevels, ' ');

// What a character of a text (pcdata) or an attribute value is written as.
enum Escape : unsigned char
{
    keep = 0,
    amp,
    lt,
    gt,
    quot,
    decimal,   // "&#N;" (line breaks in a text)
    twoDigits  // "&#NN;" (other control characters, and line breaks and tabs in attributes)
};

struct EscapeTable
{
    Escape text[256];
    Escape attr[256];

    constexpr EscapeTable() : text(), attr()
    {
        for (unsigned c = 0; c < 32; ++c)
        {
            text[c] = twoDigits;
            attr[c] = twoDigits;
        }
        text[0] = attr[0] = keep; // the terminator ends a run
        text['\t'] = keep;
        text['\n'] = decimal;
        text['\r'] = decimal;
        text['&'] = attr['&'] = amp;
        text['<'] = attr['<'] = lt;
        text['>'] = gt;
        attr['"'] = quot;
    }
};

constexpr EscapeTable escapes;

bool IsBlank(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The text being written, appended in place into a buffer of the caller's allocator that grows by doubling. Its
// first size is a little more than the last text written had, so that a document saved again and again is written
// without growing the buffer. A buffer that cannot grow throws std::bad_alloc, which the writer turns into a status.
class Output
{
public:
    explicit Output(kAlloc allocator) : allocator(allocator)
    {
        Grow(std::max<size_t>(1 << 12, lastLength.load(std::memory_order_relaxed) / 8 * 9));
    }
    ~Output()
    {
        kAlloc_Free(allocator, data);
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Hands the text over, terminated: the caller frees it with the allocator.
    void Take(kByte** bytes, kSize* length)
    {
        *this += '\0';
        *length = (kSize)(at - data) - 1;
        lastLength.store(*length, std::memory_order_relaxed);
        *bytes = (kByte*)data;
        data = at = end = nullptr;
    }

    void operator+=(char c)
    {
        if (at == end)
            Grow(1);
        *at++ = c;
    }
    void Append(const char* chars, size_t length)
    {
        if ((size_t)(end - at) < length)
            Grow(length);
        // Most pieces are short: copied here rather than through a call. The copy works on a local pointer,
        // since a character stored may alias the members.
        char* to = at;
        if (length <= 16)
        {
            for (size_t i = 0; i < length; ++i)
                to[i] = chars[i];
        }
        else
            std::memcpy(to, chars, length);
        at = to + length;
    }
    // A terminated text, copied as it is scanned.
    void Append(const char* chars)
    {
        char* to = at;
        char* last = end;
        for (; *chars; ++chars)
        {
            if (to == last)
            {
                at = to;
                Grow(1);
                to = at;
                last = end;
            }
            *to++ = *chars;
        }
        at = to;
    }
private:
    // Room for length more characters at least.
    [[gnu::noinline]] void Grow(size_t length)
    {
        const size_t used = (size_t)(at - data);
        const size_t capacity = std::max(2 * (size_t)(end - data), used + length);
        kChar* grown = nullptr;
        if (!kSuccess(kAlloc_Get(allocator, capacity, &grown)))
            throw std::bad_alloc();
        if (data)
            std::memcpy(grown, data, used);
        kAlloc_Free(allocator, data);
        data = grown;
        at = grown + used;
        end = grown + capacity;
    }

    // The length of the last text written (by any thread: a guess only).
    static inline std::atomic<size_t> lastLength{0};

    kAlloc allocator;
    kChar* data = nullptr;
    kChar* at = nullptr;
    kChar* end = nullptr;
};

// Written as pugixml walks the tree (its own walk, without recursion, so depth costs no stack): each node as it
// comes, in document order with its depth. Whether an element has content shows when the next node comes deeper
// than it; the elements that end close when a node comes at their depth or above, or when the walk ends.
class Printer : public pugi::xml_tree_walker
{
public:
    explicit Printer(kAlloc allocator) : out(allocator)
    {
    }

    void Document(pugi::xml_node document, kByte** bytes, kSize* length)
    {
        Append(declaration);
        document.traverse(*this);
        Settle(0);
        if (flags & newlineFlag)
            out += '\n';
        out.Take(bytes, length);
    }

    bool for_each(pugi::xml_node& node) override
    {
        const unsigned at = (unsigned)depth();
        Settle(at);
        const pugi::xml_node_type type = node.type();
        if (type == pugi::node_pcdata || type == pugi::node_cdata)
        {
            Simple(node, type);
            flags = 0;
            return true;
        }
        LineStart(flags, at, at);
        flags = newlineFlag | indentFlag;
        if (type == pugi::node_element)
            StartTag(node, at);
        else
            Simple(node, type);
        return true;
    }

private:
    enum : unsigned
    {
        newlineFlag = 1,
        indentFlag = 2
    };

    static bool Indented(unsigned depth)
    {
        return depth <= indentedLevels;
    }

    static const kChar* Name(const kChar* name)
    {
        return *name ? name : ":anonymous";
    }

    void Append(const kChar* text, size_t length)
    {
        out.Append(text, length);
    }

    void Append(const std::string& text, size_t length)
    {
        out.Append(text.data(), length);
    }

    void Append(const kChar* text)
    {
        out.Append(text);
    }

    // The line break and indentation before a node, when the level `at` is indented.
    void LineStart(unsigned flags, unsigned at, unsigned depth)
    {
        if (!Indented(at))
            return;
        if (flags & newlineFlag)
            out += '\n';
        if (flags & indentFlag)
            Append(indentation, 2 * (size_t)depth);
    }

    // Writes the start tag but its end, which waits for the next node; an element that keeps its first text in
    // itself (as read) has content, and that text is written as the text node it stands for.
    void StartTag(pugi::xml_node element, unsigned at)
    {
        const kChar* name = Name(element.name());
        out += '<';
        Append(name);
        Attributes(element);
        const kChar* text = element.value();
        if (!*text)
        {
            pending = name;
            pendingDepth = at;
            return;
        }
        out += '>';
        open.push_back(name);
        Text(text);
        flags = 0;
    }

    // Before a node at depth `at`, or at the end (0): the waiting start tag ends as the tag of an element with
    // content or of an empty one, and the elements that end there close, the deepest first.
    void Settle(unsigned at)
    {
        if (pending)
        {
            if (at > pendingDepth)
            {
                out += '>';
                open.push_back(pending);
            }
            else if (Indented(pendingDepth))
                Append(" />", 3);
            else
                Append("/>", 2);
            pending = nullptr;
        }
        while (open.size() > at)
        {
            const unsigned closing = (unsigned)open.size() - 1;
            // The closing tag goes on a line of its own only when the content was indented.
            LineStart(flags, closing + 1, closing);
            Append("</", 2);
            Append(open.back());
            out += '>';
            flags = newlineFlag | indentFlag;
            open.pop_back();
        }
    }

    void Attributes(pugi::xml_node node)
    {
        for (pugi::xml_attribute attr = node.first_attribute(); BasisLib::Exists(attr); attr = attr.next_attribute())
        {
            out += ' ';
            Append(Name(attr.name()));
            Append("=\"", 2);
            Escaped(attr.value(), escapes.attr);
            out += '"';
        }
    }

    void Reference(unsigned char c, bool twoDigits)
    {
        char text[6] = {'&', '#'};
        size_t length = 2;
        if (twoDigits || c >= 10)
            text[length++] = (char)('0' + c / 10);
        text[length++] = (char)('0' + c % 10);
        text[length++] = ';';
        Append(text, length);
    }

    // The text with every character the table marks written as its reference; runs of the others whole.
    void Escaped(const kChar* text, const Escape (&table)[256])
    {
        const unsigned char* at = (const unsigned char*)text;
        for (;;)
        {
            const unsigned char* run = at;
            while (table[*at] == keep && *at)
                ++at;
            Append((const kChar*)run, (size_t)(at - run));
            if (!*at)
                return;
            switch (table[*at])
            {
            case amp: Append("&amp;", 5); break;
            case lt: Append("&lt;", 4); break;
            case gt: Append("&gt;", 4); break;
            case quot: Append("&quot;", 6); break;
            case decimal: Reference(*at, false); break;
            default: Reference(*at, true); break;
            }
            ++at;
        }
    }

    void Text(const kChar* text)
    {
        const kChar* at = text;
        while (*at && IsBlank((unsigned char)*at))
            ++at;
        if (*text && !*at)
        {
            for (at = text; *at; ++at)
                Reference((unsigned char)*at, false);
            return;
        }
        Escaped(text, escapes.text);
    }

    // "]]>" cannot stand in a CDATA section: the section is closed after "]]" and another opened.
    void Cdata(const kChar* text)
    {
        const kChar* at = text;
        do
        {
            Append("<![CDATA[", 9);
            const kChar* start = at;
            const kChar* end = strstr(at, "]]>");
            at = end ? end + 2 : at + strlen(at);
            Append(start, (size_t)(at - start));
            Append("]]>", 3);
        } while (*at);
    }

    // "--" cannot stand in a comment, nor "-" at its end: a space follows such a "-".
    void Comment(const kChar* text)
    {
        Append("<!--", 4);
        for (const kChar* at = text; *at; ++at)
        {
            out += *at;
            if (at[0] == '-' && (at[1] == '-' || at[1] == 0))
                out += ' ';
        }
        Append("-->", 3);
    }

    void Simple(pugi::xml_node node, pugi::xml_node_type type)
    {
        switch (type)
        {
        case pugi::node_pcdata: Text(node.value()); break;
        case pugi::node_cdata: Cdata(node.value()); break;
        case pugi::node_comment: Comment(node.value()); break;
        case pugi::node_pi:
            Append("<?", 2);
            Append(Name(node.name()));
            if (*node.value())
            {
                out += ' ';
                for (const kChar* at = node.value(); *at; ++at)
                {
                    if (at[0] == '?' && at[1] == '>')
                    {
                        Append("? >", 3);
                        ++at;
                    }
                    else
                        out += *at;
                }
            }
            Append("?>", 2);
            break;
        case pugi::node_declaration:
            Append("<?", 2);
            Append(Name(node.name()));
            Attributes(node);
            Append("?>", 2);
            break;
        case pugi::node_doctype:
            Append("<!DOCTYPE", 9);
            if (*node.value())
            {
                out += ' ';
                Append(node.value());
            }
            out += '>';
            break;
        default: break;
        }
    }

    Output out;
    unsigned flags = indentFlag;
    // The elements whose content is being written, by depth: their names.
    std::vector<const kChar*> open;
    // The element whose start tag waits for its end, and its depth.
    const kChar* pending = nullptr;
    unsigned pendingDepth = 0;
};
} // namespace

namespace BasisLib
{
kStatus PrintDocument(pugi::xml_node document, kAlloc allocator, kByte** bytes, kSize* length)
{
    try
    {
        Printer(allocator).Document(document, bytes, length);
        ObserveXml(true, *bytes, *length);
        return kOK;
    }
    catch (const std::bad_alloc&)
    {
        return kERROR_MEMORY;
    }
}
} // namespace BasisLib
