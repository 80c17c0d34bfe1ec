/* The value at a fraction (0 to 1) of a sample's sorted order, nearest
 * rank; 0 for an empty sample. Shared by the benchmarks' figures. */
#ifndef MIRABEAM_BENCH_PERCENTILE_H
#define MIRABEAM_BENCH_PERCENTILE_H

#include <algorithm>
#include <stddef.h>
#include <vector>

inline double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[(size_t)(fraction * (double)(values.size() - 1) + 0.5)];
}

#endif
