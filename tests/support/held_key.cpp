/*
 * Paces packets by the performance counter and derives from their real send times an upper bound
 * on runs.
 */
#include "support/held_key.h"

enum { FIRST_REPEAT_MS = 400, REPEAT_EVERY_MS = 100, PACE_SLACK_MS = 10 };

KeyPace::KeyPace()
{
    QueryPerformanceFrequency(&frequency_);
    start_.QuadPart = 0;
}

double KeyPace::now() const
{
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return (t.QuadPart - start_.QuadPart) * 1000.0 / frequency_.QuadPart;
}

void KeyPace::wait(double at_ms)
{
    // The first call ignores at_ms: it sets the origin that now() measures from.
    if (sent_.empty()) {
        QueryPerformanceCounter(&start_);
        sent_.push_back(0);
        return;
    }
    while (now() < at_ms)
        Sleep(1);
    sent_.push_back(now());
}

int MostHeldRuns(const std::vector<double> &sent_ms)
{
    if (sent_ms.empty())
        return 0;
    int runs = 1;
    double last_run = 0;
    for (size_t i = 1; i < sent_ms.size(); ++i) {
        double at = sent_ms[i];
        // Sent at 0, 390, 480 and 569 ms, all but the last count (89 + 10 < 100), so 4 is
        // returned.
        if (at + PACE_SLACK_MS >= FIRST_REPEAT_MS && at - last_run + PACE_SLACK_MS >= REPEAT_EVERY_MS) {
            ++runs;
            last_run = at;
        }
    }
    return runs + 1;
}
