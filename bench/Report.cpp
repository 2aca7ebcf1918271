#include "Report.h"

#include <cstdio>
#include <ostream>

namespace {

std::vector<Comparison>& Comparisons() {
    static std::vector<Comparison> all;
    return all;
}

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Significant(double value) {
    return Format(value >= 100 ? "%.0f" : value >= 10 ? "%.1f" : "%.2f", value);
}

}  // namespace

void AddComparison(Comparison comparison) {
    Comparisons().push_back(std::move(comparison));
}

std::string FormatNanoseconds(double ns) {
    if (ns >= 1e9) return Significant(ns / 1e9) + " s";
    if (ns >= 1e6) return Significant(ns / 1e6) + " ms";
    if (ns >= 1e3) return Significant(ns / 1e3) + " µs";
    return Significant(ns) + " ns";
}

void TableReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred || run.iterations == 0) continue;
        bool repeated = run.repetitions > 1;
        if (repeated && !(run.run_type == Run::RT_Aggregate && run.aggregate_name == "median"))
            continue;
        const std::string name = run.run_name.str();
        nanoseconds_[name] = run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
    }
}

void TableReporter::PrintTable(std::ostream& out) const {
    for (const Comparison& c : Comparisons()) {
        auto ours = nanoseconds_.find(c.ours);
        auto peer = nanoseconds_.find(c.peer);
        if (ours == nanoseconds_.end() || peer == nanoseconds_.end()) continue;
        double ratio = ours->second / peer->second;
        std::string goal = c.goal > 0 ? "≤ " + Significant(c.goal) + "×" : "";
        std::string verdict = c.goal <= 0 ? "" : ratio <= c.goal ? "met" : "missed";
        auto shown = [&](double ns) {
            return c.rate ? Significant(1e9 / ns / 1e3) + " k/s" : FormatNanoseconds(ns);
        };
        out << "| " << c.figure << " | " << shown(ours->second) << " | " << c.peerLabel << " | "
            << shown(peer->second) << " | " << Significant(ratio) << "× | " << goal << " | "
            << verdict << " |\n";
    }
}
