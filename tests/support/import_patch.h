/* In-process seam for tests: the product code linked into a test program
 * calls system functions through that program's import table, so replacing
 * an entry there makes every call of the product go to the test's own
 * function (which may log the call and pass it on). */
#ifndef MIRABEAM_TEST_IMPORT_PATCH_H
#define MIRABEAM_TEST_IMPORT_PATCH_H

/* Replaces every import-table entry of this program that leads to
 * dll!function by replacement. Returns what the entries held before (to
 * call on, and to put back with another ReplaceImport), or null when the
 * program does not import the function. */
void *ReplaceImport(const char *dll, const char *function, void *replacement);

/* Puts back what ReplaceImport replaced: every entry that holds replacement
 * gets original again. */
void RestoreImport(void *replacement, void *original);

#endif
