#include <iostream>

#include "Report.h"
#include "Scene.h"

// The console gets the benchmarks' own report on stderr; stdout gets the table of figures.
int main(int argc, char** argv) {
    StartApplication(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TableReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintTable(std::cout);
    StopApplication();
    return 0;
}
