#include "remote/lirc_key_queue.h"

#include <windows.h>
#include <string.h>

static LircQueuedKey ring[LIRC_QUEUE_SIZE];
static unsigned head, tail;          /* taken and filled up to; under the lock */
static volatile LONG lock;
static volatile LONG told;           /* a MSG_NETWORK_KEY is on its way */
static volatile LONG currentReader;

/* Held for a copy of one key at most. A reader that a close gave up on may
 * still push beside the new one, so both ends take it. */
static void Lock(void)
{
    while (InterlockedExchange((LONG *)&lock, 1) != 0)
        Sleep(0);
}

static void Unlock(void)
{
    InterlockedExchange((LONG *)&lock, 0);
}

unsigned LircQueueNewReader(void)
{
    return (unsigned)InterlockedIncrement((LONG *)&currentReader);
}

int LircQueuePush(unsigned reader, const LircEvent *event, unsigned time_ms)
{
    if (reader != (unsigned)currentReader)
        return 0;
    Lock();
    int queued = tail - head < LIRC_QUEUE_SIZE;
    if (queued) {
        LircQueuedKey *slot = &ring[tail % LIRC_QUEUE_SIZE];
        slot->reader = reader;
        slot->repeat = event->repeat;
        slot->time_ms = time_ms;
        memcpy(slot->key, event->key, sizeof slot->key);
        slot->key[sizeof slot->key - 1] = 0;
        ++tail;
    }
    Unlock();
    if (!queued)
        return LIRC_QUEUE_FULL;
    return InterlockedExchange((LONG *)&told, 1) == 0;
}

void LircQueueNotTold(void)
{
    InterlockedExchange((LONG *)&told, 0);
}

int LircQueueTake(LircQueuedKey *out)
{
    for (;;) {
        Lock();
        int any = head != tail;
        if (any) {
            *out = ring[head % LIRC_QUEUE_SIZE];
            ++head;
        } else {
            /* Told again by the next push. */
            InterlockedExchange((LONG *)&told, 0);
        }
        Unlock();
        if (!any)
            return 0;
        if (out->reader == (unsigned)currentReader)
            return 1;
    }
}
