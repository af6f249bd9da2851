// The figures every benchmark reports: medians of timings and resident memory from /proc.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <utility>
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

// The resident memory of a process per mapped file, from /proc/<pid>/smaps, the largest
// first: "[anon]" gathers the heap, the stacks and every anonymous mapping, a library's
// entry its code, its data and the relocated pages written at load.
inline std::vector<std::pair<std::string, double>> residentMbByFileOf(long long pid) {
    std::map<std::string, double> kb;
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::string current;
    for (std::string line; std::getline(smaps, line);) {
        if (line.empty()) continue;
        // A mapping's header begins with its address range, its fields with a capital name.
        if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
            const auto path = line.find('/');
            current = path == std::string::npos ? "[anon]" : line.substr(path);
            current = current.substr(current.rfind('/') + 1);
        } else if (line.rfind("Rss:", 0) == 0) {
            kb[current] += std::stod(line.substr(4));
        }
    }
    std::vector<std::pair<std::string, double>> files;
    for (const auto& [file, size] : kb) files.emplace_back(file, size / 1024.0);
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return files;
}

// The largest `count` entries of residentMbByFileOf, "name 1.2" each, and what the rest holds.
inline std::string describeLargestFiles(long long pid, std::size_t count) {
    const auto files = residentMbByFileOf(pid);
    std::string text;
    double rest = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        char entry[160];
        if (i >= count) {
            rest += files[i].second;
            continue;
        }
        std::snprintf(entry, sizeof entry, "%s%s %.1f", text.empty() ? "" : ", ", files[i].first.c_str(),
                      files[i].second);
        text += entry;
    }
    char tail[80];
    std::snprintf(tail, sizeof tail, "; %zu more files %.1f MB", files.size() > count ? files.size() - count : 0, rest);
    return text + tail;
}

inline double residentMb() { return residentMbOf(std::string("self")); }

}  // namespace orvane::bench
