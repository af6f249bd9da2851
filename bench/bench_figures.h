// The figures every benchmark reports: medians of timings and resident memory from /proc.
#pragma once

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace orvane::bench {

inline double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Resident memory of a process in MB; 0 when it cannot be read.
inline double residentMbOf(const std::string& process) {
    std::ifstream status("/proc/" + process + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}
inline double residentMbOf(long long pid) { return residentMbOf(std::to_string(pid)); }
inline double residentMb() { return residentMbOf(std::string("self")); }

}  // namespace orvane::bench
