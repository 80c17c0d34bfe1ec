/* Key-name tables of the remote types, indexed by key code. An empty text
 * is a code without a name. */
#ifndef MIRABEAM_KEY_NAMES_H
#define MIRABEAM_KEY_NAMES_H

enum {
    TEKRAM_KEY_COUNT = 32,
    MIRO_KEY_COUNT = 17,
    SILITEK_KEY_COUNT = 38,
    INTERACT_KEY_COUNT = 21,
    LOGITECH_KEY_COUNT = 40,
    REALMAGIC_KEY_COUNT = 40,
    X10_NATIVE_KEY_COUNT = 40,
    X10_KEY_COUNT = 40,
    ANIMAX_KEY_COUNT = 27,
    FAST_MEDIA_KEY_COUNT = 28
};

/* Serial receivers read by the program. */
extern const char *const TekramKeyNames[TEKRAM_KEY_COUNT];
extern const char *const MiroKeyNames[MIRO_KEY_COUNT];
extern const char *const SilitekKeyNames[SILITEK_KEY_COUNT];
extern const char *const InterActKeyNames[INTERACT_KEY_COUNT];
extern const char *const LogitechKeyNames[LOGITECH_KEY_COUNT];
extern const char *const RealMagicKeyNames[REALMAGIC_KEY_COUNT];
extern const char *const X10NativeKeyNames[X10_NATIVE_KEY_COUNT];

/* Remotes received by their makers' software. */
extern const char *const X10KeyNames[X10_KEY_COUNT];
extern const char *const AnimaxKeyNames[ANIMAX_KEY_COUNT];
extern const char *const FastMediaKeyNames[FAST_MEDIA_KEY_COUNT];

#endif
