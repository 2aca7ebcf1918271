#include <cstring>
#include <iostream>

#include "Report.h"
#include "Scene.h"

// The console gets the benchmarks' own report on stderr; stdout gets the table of figures.
// `--quick` before the library's own flags asks for the short smoke run.
int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--quick") == 0) {
        SetQuickRun(true);
        argv[1] = argv[0];
        --argc, ++argv;
    }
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
