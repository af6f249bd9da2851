// The figures every benchmark reports: medians of timings and resident memory from /proc.
#pragma once

#include <algorithm>
#include <cstdio>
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

// What the resident memory of a process is made of, in MB, from /proc/<pid>/smaps_rollup:
// the pages of its own (heap, stacks, written data) and the pages of files it maps that
// other processes may share (the code of Qt and the other libraries); `proportional`
// divides each shared page by the processes that map it.
struct MemoryParts {
    double resident = 0, own = 0, sharedFiles = 0, proportional = 0;
};

inline MemoryParts memoryPartsOf(long long pid) {
    MemoryParts parts;
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string line; std::getline(rollup, line);) {
        const auto field = [&](const char* name) { return line.rfind(name, 0) == 0; };
        const auto mb = [&] { return std::stod(line.substr(line.find(':') + 1)) / 1024.0; };
        if (field("Rss:")) parts.resident = mb();
        if (field("Pss:")) parts.proportional = mb();
        if (field("Anonymous:")) parts.own = mb();
        if (field("Shared_Clean:")) parts.sharedFiles = mb();
    }
    return parts;
}

inline std::string describe(const MemoryParts& m) {
    char text[200];
    std::snprintf(text, sizeof text, "%.1f MB: %.1f MB its own, %.1f MB shared library pages; proportional %.1f MB",
                  m.resident, m.own, m.sharedFiles, m.proportional);
    return text;
}
inline double residentMb() { return residentMbOf(std::string("self")); }

}  // namespace orvane::bench
