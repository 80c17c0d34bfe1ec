/* Keys of the network remote reach the key path here, on the interface
 * thread: each queued button is learned (or found) as a slot, a button
 * learned just now gets its default keys, and the key goes on with lircd's
 * repeat count. */
#ifndef MIRABEAM_NETWORK_KEYS_H
#define MIRABEAM_NETWORK_KEYS_H

/* On MSG_NETWORK_KEY: takes every key queued. */
void TakeNetworkKeys(void);

#endif
