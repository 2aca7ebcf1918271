// Records 61 ticks of the sprite's timer after Init, one trip of the sprite along its track,
// and prints how far the ticks fell from their due times, as rows of the benchmark table.
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Scene.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTicks = 61;
constexpr double kInterval = 100;  // ms

class Recorder : public TObject {
public:
    void Tick(TObject* sender) {
        ticks.push_back(Clock::now());
        Form1->Timer1Timer(sender);
        if (ticks.size() == kTicks) QCoreApplication::quit();
    }
    std::vector<Clock::time_point> ticks;
};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void Row(const char* figure, double value, const char* goal = "", const char* verdict = "") {
    std::printf("| %s | %.3f ms | | | | %s | %s |\n", figure, value, goal, verdict);
}

const char* Verdict(bool met) {
    return met ? "met" : "missed";
}

}  // namespace

int main(int argc, char** argv) {
    StartApplication(argc, argv);
    int result = 0;
    {
        Scene scene(501, 235, true);
        Recorder recorder;
        Form1->Timer1->Enabled = false;
        Form1->Timer1->OnTimer = TNotifyEvent::Bind<&Recorder::Tick, Recorder>(&recorder);
        // Init's last step, again, so that the interval starts right here.
        Form1->Timer1->Enabled = true;
        const Clock::time_point start = Clock::now();
        QCoreApplication::exec();

        double worst = 0;
        Clock::time_point previous = start;
        for (Clock::time_point tick : recorder.ticks) {
            worst = std::max(worst, std::abs(Ms(tick - previous) - kInterval));
            previous = tick;
        }
        const double total = Ms(recorder.ticks.back() - start);
        Row("Timer1, 61 ticks after Init: total", total, "6100 ± 1 ms",
            Verdict(std::abs(total - kTicks * kInterval) <= 1));
        Row("Timer1: mean period", total / kTicks);
        Row("Timer1: largest error of one period", worst, "≤ 1 ms", Verdict(worst <= 1));
        result = Form1->Image1->Left == 5 ? 0 : 1;  // a full trip ends back at the start
    }
    StopApplication();
    return result;
}
