// Times a whole vexainst regeneration with seven maximal boards in the
// emulated root, and splits the CPU time between the program itself and the
// outside commands it runs (cp, mv, idinstall, idtune ...).
//
// The split is read from /proc/PID/stat of the running vexainst while it
// waits at the rebuild question: utime+stime are its own, cutime+cstime
// those of every command it has waited for. The question is answered "n",
// so the kernel build is not part of the figures.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "screen_harness.h"

using namespace screentest;
namespace fs = std::filesystem;

namespace {

// Seven boards, two lines each, eight 16-port concentrators per line:
// 256 ports a board, the most its 1024 minor numbers hold.
std::string maximal_config()
{
    std::string s = "config_begin\n";
    const char *letters = "abcdefghijklmnoqrstuvwxyz";  // no p
    int unit = 0;
    for (int b = 0; b < 7; b++) {
        char head[160];
        snprintf(head, sizeof head, "board\tNurv_K/Z_(ISA)\n\tio 0x%x\n\tmem 0x%x\n\tmethod Custom\n\tstatus Yes\n",
            0x200 + 8 * b, 0xd0000 + 0x8000 * b);
        s += head;
        for (int l = 0; l < 2; l++) {
            s += "\tline " + std::to_string(l) + "\n\t\tcable 8W/Direct\n\t\tspeed 14\n";
            for (int c = 0; c < 8; c++, unit++) {
                s += "\t\tconc kz\n\t\t\tconnect 8W/Direct\n\t\t\tspeed 14\n\t\t\tnports 16\n\t\t\tid ";
                s += letters[unit / 6];  // six units of 16 ports per letter
                s += "\n";
            }
        }
    }
    s += "ttyname tty\ncuname cu\nprname pr\naltpin 0\nconfig_end\n";
    return s;
}

struct ProcTimes {
    long pid = -1;
    double self = 0, children = 0;
};

std::vector<long> pids_below(long root)
{
    std::vector<long> all, out{root};
    std::vector<std::pair<long, long>> parent;
    for (auto &e : fs::directory_iterator("/proc")) {
        std::string name = e.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream st(e.path() / "stat");
        std::string line;
        if (!std::getline(st, line))
            continue;
        size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 2));
        char state;
        long ppid;
        rest >> state >> ppid;
        parent.emplace_back(std::stol(name), ppid);
    }
    for (size_t i = 0; i < out.size(); i++)
        for (auto &p : parent)
            if (p.second == out[i])
                out.push_back(p.first);
    return out;
}

ProcTimes vexainst_times(long session_pid)
{
    ProcTimes t;
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    for (long pid : pids_below(session_pid)) {
        std::ifstream st("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(st, line))
            continue;
        size_t open = line.find('('), close = line.rfind(')');
        if (line.substr(open + 1, close - open - 1) != "vexainst")
            continue;
        std::istringstream rest(line.substr(close + 2));
        std::vector<std::string> f;
        std::string w;
        while (rest >> w)
            f.push_back(w);
        // Fields from 3 on: utime is field 14, so index 11 here.
        if (f.size() < 15)
            continue;
        t.pid = pid;
        t.self = (std::stod(f[11]) + std::stod(f[12])) / tick;
        t.children = (std::stod(f[13]) + std::stod(f[14])) / tick;
    }
    return t;
}

}  // namespace

int main(int argc, char **argv)
{
    if (!is_root()) {
        fprintf(stderr, "%s: runs vexainst in an emulated root; run it as root\n", argv[0]);
        return 1;
    }
    int runs = argc > 1 ? atoi(argv[1]) : 3;
    if (runs < 1)
        runs = 1;
    printf("vexainst regeneration, 7 K/Z boards x 256 ports (1792 channels), %d run(s)\n", runs);
    printf("%-4s %10s %10s %12s %12s\n", "run", "to prompt", "total", "vexainst cpu", "commands cpu");
    double sum_wall = 0, sum_self = 0, sum_child = 0;
    for (int i = 1; i <= runs; i++) {
        Options o;
        o.state_dir = fresh_state("bench-regen");
        write_upper(o.state_dir, "/etc/nurv/vexa/VEXA", "TRUE\n");
        write_upper(o.state_dir, "/etc/nurv/vexa/vexaconf", maximal_config());
        auto start = std::chrono::steady_clock::now();
        Session s(o, {VEXAINST});
        if (!s.wait_text("Do you want to rebuild the kernel now (y/n)? ", 300000)) {
            fprintf(stderr, "no rebuild question:\n%s\n", s.text().c_str());
            return 1;
        }
        auto prompt = std::chrono::steady_clock::now();
        ProcTimes t = vexainst_times(s.pid());
        s.type("n");
        s.wait_exit(60000);
        auto end = std::chrono::steady_clock::now();
        double to_prompt = std::chrono::duration<double>(prompt - start).count();
        double total = std::chrono::duration<double>(end - start).count();
        if (t.pid < 0) {
            fprintf(stderr, "vexainst process not found\n");
            return 1;
        }
        printf("%-4d %9.2fs %9.2fs %11.2fs %11.2fs\n", i, to_prompt, total, t.self, t.children);
        sum_wall += to_prompt;
        sum_self += t.self;
        sum_child += t.children;
    }
    printf("mean %9.2fs %10s %11.2fs %11.2fs\n", sum_wall / runs, "", sum_self / runs, sum_child / runs);
    if (sum_self + sum_child > 0)
        printf("vexainst's own share of the CPU time: %.1f%%\n", 100.0 * sum_self / (sum_self + sum_child));
    return 0;
}
