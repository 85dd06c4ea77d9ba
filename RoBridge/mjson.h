/*
 * A small JSON reader and printer for the bridge's configuration texts. The reader looks up one
 * top-level member ("$.name") in a text of known length, never reading past it; the printer
 * formats "%Q", "%d", "%f" and "%s" into pieces handed to a print function.
 */
#ifndef RO_BRIDGE_MJSON_H
#define RO_BRIDGE_MJSON_H

#include <stdarg.h>

/* Token kinds that mjson_find reports; MJSON_TOK_INVALID (0) means not found or unreadable. */
enum
{
    MJSON_TOK_INVALID = 0,
    MJSON_TOK_KEY = 1,
    MJSON_TOK_STRING = 11,
    MJSON_TOK_NUMBER = 12,
    MJSON_TOK_TRUE = 13,
    MJSON_TOK_FALSE = 14,
    MJSON_TOK_NULL = 15,
    MJSON_TOK_ARRAY = 91,
    MJSON_TOK_OBJECT = 123
};

/* Objects and arrays deeper than this (the outermost value counting as one) fail the lookup. */
#define MJSON_MAX_DEPTH 20

/* Receives one printed piece; returns the count of characters it took. */
typedef int (*mjson_print_fn_t)(const char* ptr, int len, void* fndata);

/* Appends the piece to a heap text (fndata is a char**, null or from malloc/realloc), keeping it
   terminated; a piece the text cannot grow for is dropped (0). */
int mjson_print_dynamic_buf(const char* ptr, int len, void* fndata);

/* Prints the format: "%Q" a text as a JSON string (null prints ""), "%d" an int, "%f" a double in the
   C format "%f", "%s" a text as it is; other characters are copied. Returns the count printed. */
int mjson_printf(mjson_print_fn_t fn, void* fndata, const char* fmt, ...);
int mjson_vprintf(mjson_print_fn_t fn, void* fndata, const char* fmt, va_list* ap);

/* Finds the value of the path "$.name" (a top-level member; "$" is the whole value) in the first len
   characters of s: its kind, and where it starts and how long it is. The first member of that name
   wins; text after the value that matched is not read. */
int mjson_find(const char* s, int len, const char* path, const char** tokptr, int* toklen);

/* 1 and the value when the path names a JSON number, else 0. */
int mjson_get_number(const char* s, int len, const char* path, double* value);

/* The unescaped string at the path into buf (terminated): its length, or -1 when the path names no
   string, an escape is not one of \b \f \n \r \t \\ \", or it does not fit len - 1 characters. */
int mjson_get_string(const char* s, int len, const char* path, char* buf, int buflen);

#endif
