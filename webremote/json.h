/* The web remote's JSON: a reader for the small objects that clients post
 * and a writer that never passes its buffer. Needs no <windows.h>. */
#ifndef MIRABEAM_JSON_H
#define MIRABEAM_JSON_H

enum {
    JSON_MEMBERS_MAX = 16,
    JSON_KEY_SIZE = 32,
    JSON_TEXT_SIZE = 64,
    JSON_DEPTH_MAX = 16
};

enum JsonKind { JSON_STRING = 1, JSON_INTEGER, JSON_OTHER };

/* One member of the top-level object. A key longer than JSON_KEY_SIZE - 1
 * bytes is kept cut with too_long set; so is a longer string value. */
struct JsonMember {
    char key[JSON_KEY_SIZE];
    int kind;
    char text[JSON_TEXT_SIZE];  /* JSON_STRING: UTF-8, terminated */
    long integer;               /* JSON_INTEGER: a whole number in +-2^31 */
    int too_long;
};

struct JsonObject {
    int count;
    JsonMember members[JSON_MEMBERS_MAX];
};

/* Reads text (length bytes, UTF-8) as one JSON object: any valid JSON
 * value may stand in a member, nested up to JSON_DEPTH_MAX; at most
 * JSON_MEMBERS_MAX members, each key once. 1 when it is one. */
int JsonReadObject(const char *text, int length, JsonObject *object);

/* The member named key, or null. */
const JsonMember *JsonFind(const JsonObject *object, const char *key);

struct JsonWriter {
    char *out;
    int size;
    int length;
    int overflow;   /* something did not fit: the text is not to be used */
};

/* out holds size bytes; it is always terminated. */
void JsonStart(JsonWriter *writer, char *out, int size);
/* Text written as it is (punctuation, names of members). */
void JsonRaw(JsonWriter *writer, const char *text);
/* text as a JSON string in quotes. Bytes from 0x80 are taken as Windows
 * code page 1252 (the ANSI text of the program and of other programs'
 * captions) and written as UTF-8; control characters and < > & are
 * escaped, so that no text can end the string or read as markup. */
void JsonString(JsonWriter *writer, const char *text);
void JsonInteger(JsonWriter *writer, long value);
/* 1 when everything fitted. */
int JsonDone(const JsonWriter *writer);

#endif
