/*
 * Keeps nanoseconds per iteration under each benchmark's name and turns the declared comparisons
 * into table rows. Figures come either from finished runs, which replace what a name held, or from
 * text lines, which append one value each. Printing looks up both names of a pairing, takes
 * medians and keeps the pairing with the largest ratio, so it has to come after the figures are
 * in.
 */
#include "Report.h"

#include <algorithm>
#include <cstdio>
#include <istream>
#include <ostream>

namespace {

// Built at the first call, because comparisons are added by initializers in other files, whose
// order relative to this one is not fixed.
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

// Fewer decimals as the value grows: 123.4 gives "123", 12.34 gives "12.3" and 0.05 stays "0.05".
std::string Significant(double value) {
    return Format(value >= 100 ? "%.0f" : value >= 10 ? "%.1f" : "%.2f", value);
}

// Google Benchmark 1.8 replaced the run's `error_occurred` with `skipped`, which also covers a
// benchmark that skipped itself; either way the run has no figure.
template <typename R>
bool WithoutFigure(const R& run) {
    // The test depends on the template parameter, so the branch naming a member that this library
    // lacks is discarded, not compiled.
    if constexpr (requires { run.skipped; })
        return static_cast<bool>(run.skipped);
    else
        return run.error_occurred;
}

// Needs at least one value. Sorts its own copy; an even count gives the mean of the middle two, so
// 1, 2, 3, 4 give 2.5.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// " (0.74 to 0.83× in 5 processes)": how far the ratio strayed from one process to the next.
std::string Spread(const std::vector<double>& ours, const std::vector<double>& peer) {
    // One process has no range, and lists of different lengths cannot be paired by index.
    if (ours.size() < 2 || ours.size() != peer.size()) return "";
    std::vector<double> ratios;
    for (std::size_t i = 0; i < ours.size(); ++i) ratios.push_back(ours[i] / peer[i]);
    auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    return " (" + Significant(*low) + " to " + Significant(*high) + "× in " +
           std::to_string(ratios.size()) + " processes)";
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

// The base version is not called, so the fields that the console output relies on are set here.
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
        // Of a repeated benchmark only the library's median is kept, not the single repetitions.
        if (repeated && !(run.run_type == Run::RT_Aggregate && run.aggregate_name == "median"))
            continue;
        // Named by the function and its arguments alone, without the run's settings.
        const std::string name =
            run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
        // The accumulated time is in seconds: 0.5 s over 1,000,000 iterations is 500 ns.
        nanoseconds_[name] = {run.real_accumulated_time * 1e9 /
                              static_cast<double>(run.iterations)};
        for (const auto& [counter, value] : run.counters)
            nanoseconds_[name + ":" + counter] = {value};
    }
}

// Seventeen significant digits bring a double back unchanged when it is read again.
void TableReporter::WriteFigures(std::ostream& out) const {
    for (const auto& [name, values] : nanoseconds_)
        out << name << ' ' << Format("%.17g", Median(values)) << '\n';
}

// Reading stops at the first pair that does not parse, and a name must hold no whitespace.
void TableReporter::ReadFigures(std::istream& in) {
    std::string name;
    double value = 0;
    while (in >> name >> value) nanoseconds_[name].push_back(value);
}

void TableReporter::PrintTable(std::ostream& out) const {
    for (const Comparison& c : Comparisons()) {
        // A ratio below zero means no pairing had both figures, as when a filter left benchmarks
        // out; the row is then dropped.
        double ours = 0, peer = 0, ratio = -1;
        std::string where, spread;
        for (const Pairing& p : c.pairings) {
            auto o = nanoseconds_.find(p.ours);
            auto q = nanoseconds_.find(p.peer);
            if (o == nanoseconds_.end() || q == nanoseconds_.end()) continue;
            const double ourMedian = Median(o->second), peerMedian = Median(q->second);
            if (ourMedian / peerMedian > ratio) {
                ours = ourMedian, peer = peerMedian, ratio = ours / peer, where = p.where;
                spread = Spread(o->second, q->second);
            }
        }
        if (ratio < 0) continue;
        std::string goal = c.goal > 0 ? "≤ " + Significant(c.goal) + "×" : "";
        // Judged on the unrounded ratio: 0.503 against a goal of 0.5 is missed, though the row
        // shows 0.50.
        std::string verdict = c.goal <= 0 ? "" : ratio <= c.goal ? "met" : "missed";
        auto shown = [&](double ns) {
            // Thousands of events a second: 2,000 ns an event is 500 k/s.
            return c.rate ? Significant(1e9 / ns / 1e3) + " k/s" : FormatNanoseconds(ns);
        };
        out << "| " << c.figure << (where.empty() ? "" : ", worst " + where) << " | " << shown(ours)
            << " | " << c.peerLabel << " | " << shown(peer) << " | " << Significant(ratio) << "×"
            << spread << " | " << goal << " | " << verdict << " |\n";
    }
}
