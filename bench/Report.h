#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

// One pair of benchmark names, ours and the one it is measured against, and where on the
// figure's range it lies ("at 640 px"), for figures that span several.
struct Pairing {
    std::string ours;
    std::string peer;
    std::string where;
};

// A figure of the table. Of several pairings the row shows the one with the largest ratio
// ours / peer. `goal` is the largest ratio that counts as met, or 0 where there is none.
// A name "run:counter" stands for a counter of that run, taken as nanoseconds.
struct Comparison {
    std::string figure;
    std::vector<Pairing> pairings;
    std::string peerLabel;  // what the peer is, in a few words
    double goal = 0;
    bool rate = false;  // shown as events a second rather than time an event
};

// Each benchmark file declares its figures at start-up, beside its benchmarks.
void AddComparison(Comparison comparison);

// The short smoke run, whose figures mean nothing: some benchmarks do less then.
bool QuickRun();
void SetQuickRun(bool quick);

// Passes every run on to the console and keeps its time per iteration, so that the figures
// can be printed as one table once all have run.
class TableReporter : public benchmark::ConsoleReporter {
public:
    TableReporter() : ConsoleReporter(OO_Tabular) {}
    // The console gets the machine's description without the library's own warnings about
    // how it was built, which concern its developers and not these figures.
    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;

    // One Markdown row per figure: | figure | ours | peer | peer's | ratio | goal | verdict |
    // Where the figures came from several processes, each is the median of theirs, and the
    // ratio shows its range over the processes beside it.
    void PrintTable(std::ostream& out) const;

    // The figures of this process as lines "name value", for a parent process to gather, and
    // the gathering: each process's figures in turn.
    void WriteFigures(std::ostream& out) const;
    void ReadFigures(std::istream& in);

private:
    // Per iteration, the median where repeated; one value per process that measured it.
    std::map<std::string, std::vector<double>> nanoseconds_;
};

// "840 ns", "3.61 ms": three significant digits in the largest unit that keeps them above 1.
std::string FormatNanoseconds(double ns);
