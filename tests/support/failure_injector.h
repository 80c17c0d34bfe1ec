/* Failure injection for a sequence of operations behind a seam: operation
 * number fail_at (from 1) fails; with end set, it and every later one does
 * nothing, as after the program ended there. Window-free. */
#ifndef MIRABEAM_TEST_FAILURE_INJECTOR_H
#define MIRABEAM_TEST_FAILURE_INJECTOR_H

struct FailureInjector {
    int step = 0;    /* operations counted so far */
    int fail_at = 0; /* 0: none fails */
    bool end = false, ended = false;
    bool struck = false; /* operation fail_at was reached */

    void arm(int n, bool at_end)
    {
        *this = FailureInjector();
        fail_at = n;
        end = at_end;
    }
    /* Nothing fails from here on; the count goes on. */
    void disarm()
    {
        fail_at = 0;
        ended = false;
    }
    /* Counts an operation; false when it is to fail. */
    bool go()
    {
        ++step;
        if (ended)
            return false;
        if (step != fail_at)
            return true;
        struck = true;
        ended = end;
        return false;
    }
    /* The operation just counted is the one that failed (not one after the end). */
    bool failing() const { return fail_at != 0 && step == fail_at; }
};

#endif
