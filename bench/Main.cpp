#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Report.h"
#include "Scene.h"

namespace {

// The figures of one process, run afresh with the same arguments and `--figures`.
std::string FiguresOfChild(std::vector<char*> arguments) {
    arguments.insert(arguments.begin() + 1, const_cast<char*>("--figures"));
    arguments.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) return "";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execv("/proc/self/exe", arguments.data());
        std::perror("spritesketch_bench");
        ::_exit(127);
    }
    ::close(out[1]);
    std::string figures;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        figures.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return "";
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return figures;
    std::cerr << "spritesketch_bench: a measuring process "
              << (WIFSIGNALED(status) ? "was killed by signal " + std::to_string(WTERMSIG(status))
                                      : "exited with status " + std::to_string(WEXITSTATUS(status)))
              << '\n';
    return "";
}

// A figure of one process depends on where that process got its memory and its processor;
// with `--processes=N` each of N processes in turn runs every benchmark, and the table shows
// the median of their figures and their range.
int RunProcesses(int processes, std::vector<char*> arguments) {
    TableReporter reporter;
    for (int i = 0; i < processes; ++i) {
        std::istringstream figures(FiguresOfChild(arguments));
        if (figures.str().empty()) {
            std::cerr << "spritesketch_bench: a measuring process failed\n";
            return 1;
        }
        reporter.ReadFigures(figures);
    }
    reporter.PrintTable(std::cout);
    return 0;
}

}  // namespace

// The console gets the benchmarks' own report on stderr; stdout gets the table of figures.
// Besides the library's own flags: `--quick` asks for the short smoke run, `--processes=N`
// for N processes each measuring everything, and `--figures` (for those processes) for the
// raw figures in place of the table.
int main(int argc, char** argv) {
    std::vector<char*> passedOn{argv[0]}, library{argv[0]};
    int processes = 0;
    bool figuresOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            SetQuickRun(true);
            passedOn.push_back(argv[i]);
        } else if (std::strncmp(argv[i], "--processes=", 12) == 0) {
            processes = std::atoi(argv[i] + 12);
        } else if (std::strcmp(argv[i], "--figures") == 0) {
            figuresOnly = true;
        } else {
            passedOn.push_back(argv[i]);
            library.push_back(argv[i]);
        }
    }
    if (processes > 0 && !figuresOnly) return RunProcesses(processes, passedOn);

    argc = static_cast<int>(library.size());
    library.push_back(nullptr);
    argv = library.data();
    StartApplication(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TableReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (figuresOnly)
        reporter.WriteFigures(std::cout);
    else
        reporter.PrintTable(std::cout);
    StopApplication();
    return 0;
}
