/* Key latency of the serial reader: from the last byte of a packet written
 * at the far end of the null-modem cable to MSG_REMOTE_KEY arriving at the
 * main window, beside the packet's own time on the wire.
 *
 * Usage: key_latency [keys per receiver (default 500)] [type ...]
 * Run it through bench/key_latency.sh (needs the cables of with-wine.sh). */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <vector>

#include "core/app.h"
#include "reader_fixture.h"
#include "remote/remote.h"
#include "remote/remote_table.h"
#include "support/null_modem.h"

struct KeyPair {
    // Index into RemoteTable, also the number given on the command line to pick this receiver.
    int type;
    Bytes first, second;  /* two keys, played in turn so that each is posted */
};

static const KeyPair receivers[] = {
    {0, {0x05}, {0x06}},
    {1, {0x40, 0, 0, 0x05}, {0x40, 0, 0, 0x06}},
    {2, {0x3F, 0x4D, 0x72}, {0x3F, 0x4E, 0x71}},
    {7, {0x40, 0, 0, 0, 0x20, 0}, {0x40, 0, 0, 0, 0x10, 0}},
    {9, {0x0F}, {0x10}},
    {10, {0x83, 0x8D, 0x8D}, {0x83, 0x8E, 0x8E}},
    {11, {0x44, 0x0F, 0x3F}, {0x44, 0x2B, 0x3F}},
};

// Takes a copy, so the sort leaves the caller's values in order. Picks the nearest rank without
// interpolating: for 500 values and 0.99, 0.99 * 499 + 0.5 = 494.51 gives index 494. No values
// give 0.
static double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t at = (size_t)(fraction * (double)(values.size() - 1) + 0.5);
    return values[at];
}

static bool Measure(const KeyPair &r, int count)
{
    const RemoteEntry &row = RemoteTable[r.type];
    NullModem cable(1);
    cable.drainNear();
    if (!cable.open(row.baud_rate, (int)row.byte_size, (int)row.parity)) {
        fprintf(stderr, "%s\n", cable.error().c_str());
        return false;
    }
    KeyWindow keys;
    // Set before the remote opens, as the reader posts its keys to mainWindow.
    mainWindow = keys.window();
    if (!OpenRemote(r.type, 1)) {
        fprintf(stderr, "cannot open %s on COM1\n", row.name);
        return false;
    }
    keys.pump(50);
    std::vector<double> after_last, after_first;
    int lost = 0;
    for (int i = 0; i < count; ++i) {
        // Drops keys received earlier, so got[0] belongs to the packet played next.
        keys.clear();
        const Bytes &packet = i % 2 ? r.second : r.first;
        double first = NowMs();
        cable.play(packet);
        const std::vector<PostedKey> &got = keys.waitKeys(1, 1000);
        if (got.empty()) {
            // A lost key is left out of the percentiles but makes the whole measurement fail.
            ++lost;
            continue;
        }
        after_last.push_back(got[0].at_ms - cable.lastByteMs());
        after_first.push_back(got[0].at_ms - first);
        keys.pump(2);
    }
    // The remote is closed before mainWindow is cleared and the key window goes away, so the
    // reader has a target as long as it is open.
    CloseRemote(r.type);
    mainWindow = 0;
    double wire = cable.byteTimeMs() * (double)r.first.size();
    // The string maps parity 0, 1 and 2 to N, O and E, the order of the Windows constants; other
    // values have no letter.
    printf("%-26s %5u %u%c1 %2d  %7.2f  %7.2f %7.2f  %7.2f %7.2f  %4zu %3d\n", row.name,
           row.baud_rate, row.byte_size, "NOE"[row.parity], (int)r.first.size(), wire,
           Percentile(after_last, 0.5), Percentile(after_last, 0.99),
           Percentile(after_first, 0.5), Percentile(after_first, 0.99), after_last.size(), lost);
    return lost == 0;
}

int main(int argc, char **argv)
{
    int count = argc > 1 ? atoi(argv[1]) : 500;
    // Also catches text that is not a number, which atoi turns into 0.
    if (count < 1)
        count = 500;
    printf("Key latency over the null-modem cable, %d keys per receiver (ms)\n", count);
    printf("%-26s %5s %4s %2s  %7s  %7s %7s  %7s %7s  %4s %3s\n", "receiver", "baud", "line",
           "B", "wire", "last50", "last99", "first50", "first99", "keys", "lost");
    bool ok = true;
    for (const KeyPair &r : receivers) {
        // With no types given, all receivers run; "key_latency 100 7 9" measures only 7 and 9,
        // with 100 keys each.
        bool wanted = argc <= 2;
        for (int a = 2; a < argc; ++a)
            wanted = wanted || atoi(argv[a]) == r.type;
        // Measure stands before ok, so a failure does not keep the remaining receivers from being
        // measured.
        if (wanted)
            ok = Measure(r, count) && ok;
        // Shows each row as soon as it is done, even when the output goes to a pipe or file and
        // would be held back.
        fflush(stdout);
    }
    printf("B: bytes per packet; wire: the packet's time on the wire at its line speed;\n"
           "last/first: from the moment the packet's last/first byte is written at the far\n"
           "end (bytes leave one character time apart) to the message (median, 99th)\n");
    return ok ? 0 : 1;
}
