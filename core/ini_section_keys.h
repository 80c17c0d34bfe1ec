/* The key names of one INI section, read once, so that a reader of many
 * numbered keys asks the file only for the keys that are there. */
#ifndef MIRABEAM_INI_SECTION_KEYS_H
#define MIRABEAM_INI_SECTION_KEYS_H

enum { INI_SECTION_KEYS_SIZE = 16384 };

struct IniSectionKeys {
    int listed;  /* 0: the list did not fit; every key must be read */
    char names[INI_SECTION_KEYS_SIZE];  /* "name\0name\0\0" */
};

/* Reads the key names of section in the file at path. */
void ReadIniSectionKeys(const char *section, const char *path, IniSectionKeys *keys);
/* 1 when the section may hold key: it is listed, or the list did not fit. */
int IniSectionMayHold(const IniSectionKeys *keys, const char *key);

#endif
