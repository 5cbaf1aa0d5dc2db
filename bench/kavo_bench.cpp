// The optimizer benchmark: runs the search on job files and prints, per job
// and generation count, the wall time, plans per second, utilisation, sheets,
// layouts and peak memory. Every case runs in a child process of its own, so
// that its peak memory is its own. With --naive it runs the plain reference
// implementation of the same search instead, for side-by-side timing.

#include "NaiveD2Rect.h"
#include "optimizer/D2Bound.h"
#include "optimizer/UnitD2Rect.h"
#include "project/UnitFileOpt.h"
#include "results/UnitD2RectDisp.h"

#include <QFileInfo>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Published results of the public jobs: area lower bound and best known sheet count.
std::map<std::string, std::pair<int, int>> Known = {
    {"bw-class01-100-2.FBL", {31, 31}}, {"bw-class03-100-2.FBL", {21, 22}}, {"bw-class05-100-2.FBL", {27, 28}},
    {"bw-class07-100-2.FBL", {24, 24}}, {"bw-class08-100-2.FBL", {23, 24}}, {"bw-class10-100-2.FBL", {15, 15}},
    {"roadef-A3.FBL", {3, 0}},          {"roadef-A4.FBL", {3, 0}},          {"roadef-A5.FBL", {3, 0}},
    {"roadef-A6.FBL", {3, 0}},
};

// A known.csv beside the jobs adds its rows: file, ..., area_bound, best_known_3stage.
void LoadKnown(const std::string& job)
{
    // The table is looked for in the job file's own directory, so jobs from several directories
    // each bring their own. A row for a name that is already present, built in or read earlier,
    // replaces it.
    const std::string dir = QFileInfo(QString::fromStdString(job)).absolutePath().toStdString();
    FILE* f = std::fopen((dir + "/known.csv").c_str(), "r");
    if (!f)
        return;
    char line[512];
    while (std::fgets(line, sizeof line, f)) {
        std::vector<std::string> cells;
        // strtok treats a run of separators as one, so an empty cell yields no entry and the cells
        // are counted from those that have text.
        for (char* p = std::strtok(line, ",\r\n"); p; p = std::strtok(nullptr, ",\r\n"))
            cells.push_back(p);
        // Skips the header row, whose first cell is "file", and any row of fewer than three cells.
        // Only the first cell and the last two are used: "jobA.FBL,x,y,21,22" gives bound 21 and
        // best 22. atoi turns a non-number into 0, and a best of 0 later prints the bound without
        // a gap.
        if (cells.size() >= 3 && cells[0] != "file")
            Known[cells[0]] = {std::atoi(cells[cells.size() - 2].c_str()), std::atoi(cells.back().c_str())};
    }
    std::fclose(f);
}

// Holds the command-line settings that every case reads. search 0 is the standard search and 1 the
// deep one, and threads 0 leaves the optimizer's thread count as it is.
struct Options {
    bool naive = false;
    uint8_t search = 0;
    int threads = 0;
    uint64_t seed = 1;
    std::vector<int> generations = {10};
    std::vector<std::string> jobs;
};

// Runs one job at one generation count inside the forked child and writes one result line, without
// a newline, to the descriptor out. The last column follows two spaces, and main splices the peak
// memory in before it.
void RunCase(const Options& o, const std::string& path, int generations, int out)
{
    TD2RRawArr sheets;
    TD2REleArr parts;
    TD2RSchame plan;
    TD2RPrm prm;
    TRecordOnlyLists lists;
    try {
        // On a load failure the message goes to the pipe and the child exits with 2; main sees the
        // non-zero status and copies the text to stderr.
        TD2File::LoadProject(lists, QString::fromStdString(path), plan, prm, parts, sheets);
    } catch (const TFileError& e) {
        dprintf(out, "%s: %s\n", path.c_str(), e.what());
        _exit(2);
    }
    // Applied before either search, so the plain and the optimized implementation start from the
    // same parts.
    NormalizeGrain(parts);
    prm.OptTm = generations;
    prm.Search = o.search;
    // Only the search is timed; loading, the summary and the bound all fall outside the measured
    // span.
    const auto start = std::chrono::steady_clock::now();
    if (o.naive) {
        TNaiveSearch search(sheets, prm, parts, o.seed);
        search.Search();
        plan = search.GetBest();
    } else {
        TD2Search search(sheets, prm, parts);
        search.SetSeed(o.seed);
        if (o.threads > 0)
            search.SetThreadCount(o.threads);
        search.Search();
        plan = search.GetBest();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const TD2Rslt r = TD2Result::BuildRslt(plan, prm, parts);
    const TD2Bound bound = PlanBound(sheets, prm, parts);
    const std::string name = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
    char boundText[32];
    std::snprintf(boundText, sizeof boundText, "yield bound %.2f%%", bound.Uti * 100);
    std::string gap = boundText;
    // Known jobs add their bound and, where a best count is known, the gap in sheets. bw-class03
    // with {21, 22} and 23 sheets used gives ", bound 21, best 22, gap 1"; a roadef row with best
    // 0 gives only ", bound 3".
    if (auto k = Known.find(name); k != Known.end()) {
        const int best = k->second.second;
        gap += ", bound " + std::to_string(k->second.first) +
               (best ? ", best " + std::to_string(best) + ", gap " + std::to_string(r.RawCount - best) : "");
    }
    long pieces = 0;
    for (const TD2REle& e : parts)
        pieces += e.Count;
    // Plans per second counts 30 plans per generation, the population the naive search builds: 100
    // generations in 4 s give 750. The sheets column is the result's sheet count, and layouts is
    // the number of layouts in the plan.
    dprintf(out, "%-22s %4zu/%-5ld %5d %9.3f %10.0f %7.2f%% %6d %7zu  %s", name.c_str(), parts.size(), pieces,
            generations, wall, 30.0 * generations / wall, r.Uti * 100, r.RawCount, plan.size(), gap.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--naive") {
            o.naive = true;
        } else if (a == "--search" && i + 1 < argc) {
            const std::string v = argv[++i];
            if (v != "standard" && v != "deep") {
                std::fprintf(stderr, "--search takes standard or deep\n");
                return 2;
            }
            o.search = v == "deep" ? 1 : 0;
        } else if (a == "--threads" && i + 1 < argc) {
            // atoi gives 0 for a non-number, which leaves the thread count untouched in RunCase.
            o.threads = std::atoi(argv[++i]);
        } else if (a == "--seed" && i + 1 < argc) {
            o.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--generations" && i + 1 < argc) {
            // The list replaces the default single count of 10: "--generations 10,100" runs every
            // job twice, once with each count.
            o.generations.clear();
            for (char* p = std::strtok(argv[++i], ","); p; p = std::strtok(nullptr, ","))
                o.generations.push_back(std::atoi(p));
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "usage: kavo_bench [--naive] [--search standard|deep] [--threads N] [--seed S] "
                                 "[--generations 10,100] JOB.FBL...\n");
            return 2;
        } else {
            o.jobs.push_back(a);
        }
    }
    std::printf("%-22s %10s %5s %9s %10s %8s %6s %7s %9s  %s\n", "job", "types/pcs", "gens", "wall s", "plans/s", "uti",
                "sheets", "layouts", "peak MB", "known");
    std::fflush(stdout);
    int status = 0;
    // Every table is read before the first fork, so each child inherits the complete Known map.
    for (const std::string& job : o.jobs)
        LoadKnown(job);
    for (const std::string& job : o.jobs) {
        for (int generations : o.generations) {
            int pipeFd[2];
            if (pipe(pipeFd) != 0)
                return 1;
            const pid_t pid = fork();
            // The child closes its read end and leaves with _exit, which skips exit handlers and
            // stdio flushing. Its output has already gone straight to the descriptor through
            // dprintf.
            if (pid == 0) {
                close(pipeFd[0]);
                RunCase(o, job, generations, pipeFd[1]);
                _exit(0);
            }
            // The parent closes its copy of the write end; otherwise the read loop below would
            // never see end of file.
            close(pipeFd[1]);
            std::string line;
            char buf[512];
            ssize_t n;
            // The pipe is drained before waiting, so the child never blocks on a full pipe while
            // the parent waits for it to exit.
            while ((n = read(pipeFd[0], buf, sizeof buf)) > 0)
                line.append(buf, size_t(n));
            close(pipeFd[0]);
            int wstatus = 0;
            rusage usage{};
            // wait4 also returns the child's resource usage. ru_maxrss is that child's own peak
            // resident size, in kilobytes on Linux, hence the division by 1024 for megabytes.
            wait4(pid, &wstatus, 0, &usage);
            // A failed or crashed child has its text, such as a load error, copied to stderr. The
            // exit status becomes 1 and the remaining cases still run.
            if (!WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0) {
                std::fprintf(stderr, "%s", line.c_str());
                status = 1;
                continue;
            }
            // The line's last column comes after the memory column.
            const size_t cut = line.rfind("  ");
            // rfind takes the last double space. The padded columns hold double spaces too, but
            // the known text after the separator only ever has single spaces, so the memory column
            // lands just before it.
            std::printf("%s %9.1f  %s\n", line.substr(0, cut).c_str(), double(usage.ru_maxrss) / 1024.0,
                        line.substr(cut + 2).c_str());
            std::fflush(stdout);
        }
    }
    return status;
}
