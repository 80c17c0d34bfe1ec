/* Key maps per player and the one dispatch point for every key. */
#ifndef MIRABEAM_KEY_MAP_H
#define MIRABEAM_KEY_MAP_H

/* KeySource: 0 keyboard, t + 1 remote type t. */
enum { KEY_SOURCE_KEYBOARD = 0, KEY_SOURCE_COUNT = 13 };

void LoadKeyMaps(void);
int FindFunctionForKey(int code, int source);
void StoreKeyAssignment(int function, int source, int code);
int AssignKey(int code, int source);
void DispatchKey(int code, int source);

#endif
