// The bridge's small JSON unit: a single-pass scanner that finds one top-level member, and a
// printer of the four conversions the configuration texts use.
#include <RoBridge/mjson.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// The seven escapes, as the character after the backslash and the character it stands for.
constexpr char kEscapeLetters[] = "bfnrt\\\"";
// Must keep the order of kEscapeLetters, because an index found in one table is used in the other:
// 'n' is at index 2 there and the newline is at index 2 here.
constexpr char kEscapedChars[] = "\b\f\n\r\t\\\"";

// Leaves out letters such as 'x', so the strtod call in Number sees just the "0" of "0x10" and
// cannot read it as hexadecimal.
bool IsNumberChar(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Reads one value after another within [0, len); every step checks the position against len.
class Scanner
{
public:
    // Keeps the pointer without copying, so the text must outlive the scanner; it needs no
    // terminator.
    Scanner(const char* text, int length) : s(text), len(length) {}

    void SkipSpace()
    {
        while (pos < len && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\n' || s[pos] == '\r'))
            pos++;
    }

    // Skips blanks, then consumes c if it is next. On a mismatch the other character stays unread,
    // so a caller can try ',' first and the closing bracket after it.
    bool Take(char c)
    {
        SkipSpace();
        if (pos < len && s[pos] == c)
        {
            pos++;
            return true;
        }
        return false;
    }

    // Scans the value at the position, nested at the given depth (the outermost value is 1): its kind,
    // or MJSON_TOK_INVALID; start and end bound it.
    int Value(int depth, int* start)
    {
        // Blanks are skipped before start is stored, so the reported extent begins at the value
        // itself.
        SkipSpace();
        *start = pos;
        if (pos >= len)
            return MJSON_TOK_INVALID;

        char c = s[pos];
        if (c == '"')
            return String() ? MJSON_TOK_STRING : MJSON_TOK_INVALID;
        if (c == '-' || (c >= '0' && c <= '9'))
            return Number() ? MJSON_TOK_NUMBER : MJSON_TOK_INVALID;
        // Just containers are tested against the limit, which bounds the recursion through
        // Container, Members and Value: with a limit of 20, an array at depth 21 is refused but a
        // number there is accepted.
        if (c == '{' || c == '[')
            return depth > MJSON_MAX_DEPTH ? MJSON_TOK_INVALID : Container(depth);
        if (Literal("true"))
            return MJSON_TOK_TRUE;
        if (Literal("false"))
            return MJSON_TOK_FALSE;
        if (Literal("null"))
            return MJSON_TOK_NULL;
        return MJSON_TOK_INVALID;
    }

    // A string token, quotes included; a backslash takes the character after it.
    bool String()
    {
        pos++;
        while (pos < len)
        {
            // Stepping over the pair keeps an escaped quote from ending the string. A backslash as
            // the last character moves pos to len + 1, which ends the loop and gives false.
            if (s[pos] == '\\')
                pos += 2;
            else if (s[pos++] == '"')
                return true;
        }
        return false;
    }

    // The member list of an object, up to the member named key (its value scanned, kind returned)
    // or, with a null key, to the end of the object (MJSON_TOK_OBJECT).
    int Members(int depth, const char* key, size_t keyLength, int* start)
    {
        // An empty object is settled here, since the loop below demands a member on each pass.
        if (Take('}'))
            return key ? MJSON_TOK_INVALID : MJSON_TOK_OBJECT;
        do
        {
            SkipSpace();
            int keyStart = pos;
            // Demanding a quote after each comma also rejects a trailing one, as in {"a":1,}.
            if (pos >= len || s[pos] != '"' || !String())
                return MJSON_TOK_INVALID;
            // The key's text between its quotes, compared as it stands.
            bool match = key && (size_t)(pos - keyStart - 2) == keyLength &&
                         memcmp(s + keyStart + 1, key, keyLength) == 0;
            if (!Take(':'))
                return MJSON_TOK_INVALID;

            // Members before the match are scanned in full too, so a malformed one ends the
            // lookup. Each pass overwrites start, which at a match therefore belongs to the
            // matched value.
            int kind = Value(depth + 1, start);
            if (kind == MJSON_TOK_INVALID || match)
                return kind;
        } while (Take(','));
        // Reaching the closing brace with a key still set means that no member matched.
        return Take('}') && !key ? MJSON_TOK_OBJECT : MJSON_TOK_INVALID;
    }

    // Public because mjson_find computes the token length from it.
    int pos = 0;

private:
    // A number's extent is what strtod reads of the characters a JSON number may hold.
    bool Number()
    {
        int end = pos;
        while (end < len && IsNumberChar(s[end]))
            end++;
        // strtod needs a terminated text, which s may not be, so the candidate characters are
        // copied first.
        std::string text(s + pos, (size_t)(end - pos));
        char* stop = nullptr;
        strtod(text.c_str(), &stop);
        if (stop == text.c_str())
            return false;
        // Advances by what strtod accepted, not by the whole run: for "1e" it reads "1" and pos
        // rests on the 'e', where the caller's next Take fails.
        pos += (int)(stop - text.c_str());
        return true;
    }

    bool Literal(const char* word)
    {
        int size = (int)strlen(word);
        // The length is compared first so that memcmp stays within the text.
        if (len - pos < size || memcmp(s + pos, word, (size_t)size) != 0)
            return false;
        pos += size;
        return true;
    }

    // Value calls this with pos on the opening bracket. The starts of nested values are not
    // needed, so they all go to one ignored variable.
    int Container(int depth)
    {
        int ignored = 0;
        if (s[pos++] == '{')
            return Members(depth, nullptr, 0, &ignored);
        if (Take(']'))
            return MJSON_TOK_ARRAY;
        do
        {
            if (Value(depth + 1, &ignored) == MJSON_TOK_INVALID)
                return MJSON_TOK_INVALID;
        } while (Take(','));
        return Take(']') ? MJSON_TOK_ARRAY : MJSON_TOK_INVALID;
    }

    const char* s;
    int len;
};

// Sends the text in pieces, plain runs alternating with two-character escapes: a"b goes out as the
// opening quote, a, \", b and the closing quote. The result is the sum of what fn returned.
int PrintEscaped(mjson_print_fn_t fn, void* fndata, const char* text)
{
    int printed = fn("\"", 1, fndata);
    for (const char* run = text ? text : ""; *run;)
    {
        size_t plain = strcspn(run, kEscapedChars);
        printed += fn(run, (int)plain, fndata);
        run += plain;
        if (*run)
        {
            // strcspn stopped on one of the listed characters, so strchr finds it and its index
            // picks the letter.
            char escape[2] = {'\\', kEscapeLetters[strchr(kEscapedChars, *run) - kEscapedChars]};
            printed += fn(escape, 2, fndata);
            run++;
        }
    }
    return printed + fn("\"", 1, fndata);
}

int PrintFormatted(mjson_print_fn_t fn, void* fndata, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The first pass only measures: for -42 it gives 3, the string gets 4 characters to hold the
    // terminator, and fn receives 3.
    int size = vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (size < 0)
        return 0;

    std::string text((size_t)size + 1, '\0');
    // The measuring pass used up the argument list, so it has to be started again.
    va_start(args, format);
    vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    return fn(text.data(), size, fndata);
}
} // namespace

int mjson_print_dynamic_buf(const char* ptr, int len, void* fndata)
{
    char** buffer = (char**)fndata;
    // The length is not stored anywhere but found from the terminator, which is why each append
    // must write a new one.
    size_t used = *buffer ? strlen(*buffer) : 0;
    char* grown = (char*)realloc(*buffer, used + (size_t)len + 1);
    // A failed realloc leaves the old block valid, and *buffer still points to it, so the text so
    // far is kept.
    if (!grown)
        return 0;
    memcpy(grown + used, ptr, (size_t)len);
    grown[used + (size_t)len] = '\0';
    *buffer = grown;
    return len;
}

// The list comes by pointer, so each conversion moves the caller's list on; the arguments must
// match the conversions in order and type.
int mjson_vprintf(mjson_print_fn_t fn, void* fndata, const char* fmt, va_list* ap)
{
    int printed = 0;
    const char* run = fmt;
    while (*run)
    {
        size_t plain = strcspn(run, "%");
        if (plain > 0)
            printed += fn(run, (int)plain, fndata);
        run += plain;
        if (!*run)
            break;

        switch (run[1])
        {
        case 'Q':
            printed += PrintEscaped(fn, fndata, va_arg(*ap, const char*));
            break;
        case 'd':
            printed += PrintFormatted(fn, fndata, "%d", va_arg(*ap, int));
            break;
        case 'f':
            printed += PrintFormatted(fn, fndata, "%f", va_arg(*ap, double));
            break;
        case 's':
        {
            const char* text = va_arg(*ap, const char*);
            printed += fn(text ? text : "", text ? (int)strlen(text) : 0, fndata);
            break;
        }
        default:
            // An unknown conversion is copied with its percent sign and takes no argument. A
            // percent sign that ends the format counts as one character, so run does not step past
            // the terminator.
            printed += fn(run, run[1] ? 2 : 1, fndata);
            break;
        }
        run += run[1] ? 2 : 1;
    }
    return printed;
}

int mjson_printf(mjson_print_fn_t fn, void* fndata, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    int printed = mjson_vprintf(fn, fndata, fmt, &args);
    va_end(args);
    return printed;
}

int mjson_find(const char* s, int len, const char* path, const char** tokptr, int* toklen)
{
    if (!s || len <= 0 || !path || path[0] != '$')
        return MJSON_TOK_INVALID;

    Scanner scanner(s, len);
    int start = 0;
    int kind = MJSON_TOK_INVALID;
    // "$" scans the whole value, while "$.name" looks among the members of the outermost object.
    // Further dots are not split: "$.a.b" seeks a member whose key is literally a.b.
    if (path[1] == '\0')
        kind = scanner.Value(1, &start);
    else if (path[1] == '.' && scanner.Take('{'))
        kind = scanner.Members(1, path + 2, strlen(path + 2), &start);

    // The outputs are written only on success and may be null; after a failure they keep their old
    // values.
    if (kind != MJSON_TOK_INVALID)
    {
        if (tokptr)
            *tokptr = s + start;
        // The scan stopped right behind the value: in {"a": 12} start is 6 and pos is 8, so the
        // length is 2.
        if (toklen)
            *toklen = scanner.pos - start;
    }
    return kind;
}

int mjson_get_number(const char* s, int len, const char* path, double* value)
{
    const char* token = nullptr;
    int size = 0;
    if (mjson_find(s, len, path, &token, &size) != MJSON_TOK_NUMBER)
        return 0;
    // The token is followed by the rest of the JSON text, so it is copied to give strtod a
    // terminated number.
    if (value)
        *value = strtod(std::string(token, (size_t)size).c_str(), nullptr);
    return 1;
}

int mjson_get_string(const char* s, int len, const char* path, char* buf, int buflen)
{
    const char* token = nullptr;
    int size = 0;
    if (mjson_find(s, len, path, &token, &size) != MJSON_TOK_STRING || !buf || buflen <= 0)
        return -1;

    int written = 0;
    // Runs from 1 to size - 2 to leave out the quotes.
    for (int i = 1; i < size - 1; ++i)
    {
        char c = token[i];
        if (c == '\\')
        {
            const char* letter = strchr(kEscapeLetters, token[++i]);
            // strchr also finds the terminator of kEscapeLetters, so a null character after the
            // backslash needs its own test.
            if (!letter || token[i] == '\0')
                return -1;
            c = kEscapedChars[letter - kEscapeLetters];
        }
        // Keeps one place for the terminator: a buflen of 4 takes three characters. A text that
        // fails here leaves buf partly filled and unterminated.
        if (written >= buflen - 1)
            return -1;
        buf[written++] = c;
    }
    buf[written] = '\0';
    return written;
}
