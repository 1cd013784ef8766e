// The program entry: everything starts in WinMain, which the tools and tests
// also call, so this only reads the command line, checks the folder and turns
// WinMain's answer into the process's exit status.
#include <cstdio>
#include <cstring>

#include "flow/data_set.h"
#include "flow/main_loop.h"
#include "frame/printable.h"
#include "platform/kit.h"

namespace {

constexpr const char* kUsage = "usage: vantrel [--help]";

void PrintHelp() {
    std::printf(
        "%s\n"
        "Starts the game in a window. It reads its pictures and sounds from the folder it is started in\n"
        "(make them with `vantrel-assets DIR`, or start it with scripts/play) and keeps its settings and\n"
        "progress there in init.dat. For runs without a display, see vantrel-sim.\n"
        "  --help, -h   print this and start nothing\n"
        "Exit status: 0 when the game ended (QUIT, a closed window, SIGTERM, SIGINT or SIGHUP); 1 when it\n"
        "could not start (no data set in the folder, no display); 2 on bad arguments.\n",
        kUsage);
}

}  // namespace

// 1 when the game could not start (it has said why on stderr).
int main(int argc, char** argv) {
    // Answered before a window opens. The help comes only alone: any other
    // argument is refused wherever it stands, a second --help too.
    const auto help = [](const char* argument) {
        return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0;
    };
    if (argc == 2 && help(argv[1])) {
        PrintHelp();
        return 0;
    }
    if (argc > 1) {
        int wrong = 1;
        while (wrong < argc && help(argv[wrong])) ++wrong;
        if (wrong < argc)
            std::fprintf(stderr, "vantrel: unknown argument '%s'. %s\n", Printable(argv[wrong]).c_str(), kUsage);
        else
            std::fprintf(stderr, "vantrel: --help comes alone, not with '%s'. %s\n", Printable(argv[2]).c_str(),
                         kUsage);
        return 2;
    }
    if (!DataSetHere("vantrel")) return 1;
    const int result = WinMain(nullptr, nullptr, nullptr, 0);
    if (const char* signal = EndingSignalName()) std::fprintf(stderr, "vantrel: ended by %s\n", signal);
    return result == 0 ? 0 : 1;
}
