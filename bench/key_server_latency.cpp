/* Key server latency through the whole program: from the Tekram packet's
 * byte written at the far end of the null-modem cable to its broadcast line
 * read by a TCP client of the program's key server on 127.0.0.1, beside the
 * byte's own time on the wire (about 1.04 ms at 9600 baud).
 *
 * Usage: key_server_latency [keys (default 500)]
 * Run it through bench/key_server_latency.sh (needs the cables of with-wine.sh). */
#include <winsock2.h>
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "keyserver/key_clients.h"
#include "lirc/lircd_server.h"
#include "support/harness.h"
#include "support/null_modem.h"

static double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t at = (size_t)(fraction * (double)(values.size() - 1) + 0.5);
    return values[at];
}

int main(int argc, char **argv)
{
    int keys = argc > 1 ? atoi(argv[1]) : 500;
    NullModem cable(1);
    cable.drainNear();
    if (!cable.open(9600, 8, 0)) {
        fprintf(stderr, "%s\n", cable.error().c_str());
        return 1;
    }
    unsigned port = FreeTcpPort();
    Mirabeam program("[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\n"
                     "PrefPlayer=0\r\nRemoteType=0\r\nPort=1\r\n[LIRC Server]\r\nEnabled=1\r\nPort=" +
                     std::to_string(port) + "\r\n");
    if (!program.start()) {
        fprintf(stderr, "the program did not start\n");
        return 1;
    }
    KeyClient client;
    if (!WaitFor([&] { return client.connectTo(port); })) {
        fprintf(stderr, "no key server on port %u\n", port);
        return 1;
    }
    BOOL on = TRUE;
    setsockopt(client.socket(), IPPROTO_TCP, TCP_NODELAY, (const char *)&on, sizeof on);
    std::vector<double> latency;
    int lost = 0;
    for (int i = 0; i < keys; ++i) {
        unsigned char code = i % 2 ? 6 : 5;  /* alternating: every key passes the limiter */
        if (!cable.play({code}))
            return 1;
        double written = cable.lastByteMs();
        std::string line;
        if (!client.readLine(&line, 2000)) {
            ++lost;
            continue;
        }
        latency.push_back(NowMs() - written);
        Sleep(20);
    }
    printf("key server: %d Tekram keys through the null-modem to a client on 127.0.0.1, %d lost\n",
           keys, lost);
    printf("last byte written -> line read: median %.2f ms, p99 %.2f ms, max %.2f ms "
           "(the byte itself takes %.2f ms on the wire)\n",
           Percentile(latency, 0.5), Percentile(latency, 0.99), Percentile(latency, 1.0),
           cable.byteTimeMs());
    program.exitNormally();
    return lost ? 1 : 0;
}
