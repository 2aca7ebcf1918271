#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

// A figure of the table: our benchmark beside the one it is measured against. `goal` is the
// largest ratio ours / peer that counts as met, or 0 where there is none.
struct Comparison {
    std::string figure;
    std::string ours;  // benchmark names
    std::string peer;
    std::string peerLabel;  // what the peer is, in a few words
    double goal = 0;
    bool rate = false;  // shown as events a second rather than time an event
};

// Each benchmark file declares its figures at start-up, beside its benchmarks.
void AddComparison(Comparison comparison);

// Passes every run on to the console and keeps its time per iteration, so that the figures
// can be printed as one table once all have run.
class TableReporter : public benchmark::ConsoleReporter {
public:
    TableReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override;

    // One Markdown row per figure: | figure | ours | peer | peer's | ratio | goal | verdict |
    void PrintTable(std::ostream& out) const;

private:
    std::map<std::string, double> nanoseconds_;  // per iteration, the median where repeated
};

// "840 ns", "3.61 ms": three significant digits in the largest unit that keeps them above 1.
std::string FormatNanoseconds(double ns);
