// The tests that run the project's tools as separate programs: shell
// quoting, reading what they wrote, and numbers from their state files.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "command_line.h"
#include "flow/data_set.h"
#include "support/stderr_capture.h"


inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The integer after "key": in a JSON text, or -1 when the key is missing.
inline long JsonNumber(const std::string& json, const std::string& key) {
    const size_t at = json.find("\"" + key + "\":");
    if (at == std::string::npos) return -1;
    return std::stol(json.substr(at + key.size() + 3));
}

// Runs a tool with its output in `folder`/out.txt and err.txt; its exit status.
inline int RunTool(const std::string& tool, const std::vector<std::string>& args, const std::filesystem::path& folder) {
    std::string command = ShellWord(tool);
    for (const std::string& arg : args) command += " " + ShellWord(arg);
    command += " >" + ShellWord((folder / "out.txt").string()) + " 2>" + ShellWord((folder / "err.txt").string());
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Runs the shell line `command` with its output in the file `out` and what it
// says in the file `err`, passed on through a pipe: a file-size limit the line
// sets for itself (ulimit -f) holds for the files it writes, never for what it
// says. Its exit status (128 and the signal's number when one ended it).
inline int RunShellLine(const std::string& command, const std::string& out, const std::string& err) {
    const std::string status = err + ".status";
    const std::string line = "( (" + command + ") >" + ShellWord(out) + " 2>&3; echo $? >" + ShellWord(status) +
                             " ) 3>&1 | cat >" + ShellWord(err);
    if (std::system(line.c_str()) != 0) return -1;
    int code = -1;
    std::ifstream(status) >> code;
    return code;
}

// How many of `count` tool runs may go at once: `jobs` (JOBS's text, or null
// when it is not set) when it is a whole number from 1, else all of them.
inline size_t RunsAtOnce(const char* jobs, size_t count) {
    size_t limit = 0;
    if (jobs != nullptr && ParseNumber(std::string(jobs), limit) && limit > 0) return std::min(limit, count);
    return count;
}

// Calls job(0) .. job(count - 1), each on a thread, at most `atOnce` at a time.
inline void RunEach(size_t count, size_t atOnce, const std::function<void(size_t)>& job) {
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    while (workers.size() < std::min(std::max<size_t>(atOnce, 1), count))
        workers.emplace_back([&] {
            for (size_t i; (i = next.fetch_add(1)) < count;) job(i);
        });
    for (std::thread& w : workers) w.join();
}

// The data set for whole runs into `game`, the generator's output in `logs`.
// The tunes take most of the generating and no part in a run: the music only
// plays, nothing asks how long it is. Without them (`tunes` false) the run
// names each tune it misses on stderr.
inline bool GenerateDataSet(const std::filesystem::path& game, const std::filesystem::path& logs,
                            bool tunes = false) {
    std::vector<std::string> args = {game.string()};
    if (!tunes) args.insert(args.end(), {"--only", "img\\", "--only", "music\\se\\", "--only", "music\\voic\\"});
    return RunTool(VANTREL_ASSETS_PATH, args, logs) == 0;
}

// A folder of its own that sees the data set in `game` (a link to each of its
// entries): without an "init.dat" of its own, a first start.
inline void MakeRunFolder(const std::filesystem::path& game, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(game)) {
        std::filesystem::create_directory_symlink(std::filesystem::absolute(e.path()), folder / e.path().filename());
    }
}

// Makes `dir` a data set to the game and vantrel-sim, for runs that need none
// of its pictures or sounds: the one file every data set has, empty (the game
// finds it undecodable, as it would any damaged picture). A run there names
// on stderr each file it misses; WithoutNamedFiles leaves them out.
inline void MarkDataSet(const std::filesystem::path& dir = ".") {
    std::string mark = kDataSetMark;
    std::replace(mark.begin(), mark.end(), '\\', '/');
    std::filesystem::create_directories((dir / mark).parent_path());
    std::ofstream(dir / mark).flush();
}

// A run's stderr without the lines that name the files it could not use.
inline std::string WithoutNamedFiles(const std::string& err) {
    return LinesWhere(err, [](const std::string& line) { return line.find(": cannot use ") == std::string::npos; });
}

// Starts the program `argv[0]` with its output and errors into the files
// `out` and `err`; its pid.
inline pid_t StartTool(const std::vector<std::string>& argv, const std::string& out, const std::string& err) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o < 0 || e < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) ::_exit(126);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    return child;
}

// Whether process `pid` has ended; it is looked at and left for the caller to reap.
inline bool HasEnded(pid_t pid) {
    siginfo_t ended{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 || ended.si_pid == pid;
}

// Waits until process `pid` catches `signal` (it has its handler in place):
// false when it ended first or `seconds` went by.
inline bool WaitUntilCatching(pid_t pid, int signal, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (HasEnded(pid)) return false;
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("SigCgt:", 0) != 0) continue;
            const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
            if ((caught >> (signal - 1)) & 1) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Waits until `file` exists while process `pid` runs: false when it ended
// first or `seconds` went by.
inline bool WaitUntilWritten(pid_t pid, const std::filesystem::path& file, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (std::filesystem::exists(file)) return true;
        if (HasEnded(pid)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The wait status of `pid` once it ends; after `seconds` it is killed and -1 returned.
inline int WaitForEnd(pid_t pid, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status;
}
