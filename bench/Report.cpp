#include "Report.h"

#include <cstdio>
#include <ostream>

namespace {

std::vector<Comparison>& Comparisons() {
    static std::vector<Comparison> all;
    return all;
}

bool quickRun = false;

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Significant(double value) {
    return Format(value >= 100 ? "%.0f" : value >= 10 ? "%.1f" : "%.2f", value);
}

// Google Benchmark 1.8 replaced the run's `error_occurred` with `skipped`, which also covers a
// benchmark that skipped itself; either way the run has no figure.
template <typename R>
bool WithoutFigure(const R& run) {
    if constexpr (requires { run.skipped; })
        return static_cast<bool>(run.skipped);
    else
        return run.error_occurred;
}

}  // namespace

void AddComparison(Comparison comparison) {
    Comparisons().push_back(std::move(comparison));
}

bool QuickRun() {
    return quickRun;
}

void SetQuickRun(bool quick) {
    quickRun = quick;
}

std::string FormatNanoseconds(double ns) {
    if (ns >= 1e9) return Significant(ns / 1e9) + " s";
    if (ns >= 1e6) return Significant(ns / 1e6) + " ms";
    if (ns >= 1e3) return Significant(ns / 1e3) + " µs";
    return Significant(ns) + " ns";
}

bool TableReporter::ReportContext(const Context& context) {
    name_field_width_ = context.name_field_width;
    printed_header_ = false;
    prev_counters_.clear();
    std::ostream& out = GetErrorStream();
    out << "Running " << context.executable_name << " on " << context.cpu_info.num_cpus
        << " CPUs\n";
    return true;
}

void TableReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (WithoutFigure(run) || run.iterations == 0) continue;
        bool repeated = run.repetitions > 1;
        if (repeated && !(run.run_type == Run::RT_Aggregate && run.aggregate_name == "median"))
            continue;
        // Named by the function and its arguments alone, without the run's settings.
        const std::string name =
            run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
        nanoseconds_[name] = run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
        for (const auto& [counter, value] : run.counters)
            nanoseconds_[name + ":" + counter] = value;
    }
}

void TableReporter::PrintTable(std::ostream& out) const {
    for (const Comparison& c : Comparisons()) {
        double ours = 0, peer = 0, ratio = -1;
        std::string where;
        for (const Pairing& p : c.pairings) {
            auto o = nanoseconds_.find(p.ours);
            auto q = nanoseconds_.find(p.peer);
            if (o == nanoseconds_.end() || q == nanoseconds_.end()) continue;
            if (o->second / q->second > ratio)
                ours = o->second, peer = q->second, ratio = ours / peer, where = p.where;
        }
        if (ratio < 0) continue;
        std::string goal = c.goal > 0 ? "≤ " + Significant(c.goal) + "×" : "";
        std::string verdict = c.goal <= 0 ? "" : ratio <= c.goal ? "met" : "missed";
        auto shown = [&](double ns) {
            return c.rate ? Significant(1e9 / ns / 1e3) + " k/s" : FormatNanoseconds(ns);
        };
        out << "| " << c.figure << (where.empty() ? "" : ", worst " + where) << " | " << shown(ours)
            << " | " << c.peerLabel << " | " << shown(peer) << " | " << Significant(ratio) << "× | "
            << goal << " | " << verdict << " |\n";
    }
}
