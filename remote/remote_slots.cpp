/*
 * Defines the shared hook record; its hooks are null before start-up.
 */
#include "remote/remote_slots.h"

RemoteSlots RemoteHooks;
