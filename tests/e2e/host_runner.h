// Runs the real host program with the built module and returns its transcript.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

struct HostRun {
    int exitCode = -1;
    std::string output;
};

inline std::string BinDir()
{
    const char* bin = std::getenv("VLMR_BIN_DIR");
    return bin ? bin : "./bin";
}

inline std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs cadhost with the arguments, with APPDATA pointed at `appData`; a run
// given `seconds` is killed past them (exit code 124), so a hang fails, not stalls.
inline HostRun RunHost(const std::vector<std::string>& args, const std::filesystem::path& appData, int seconds = 0)
{
    std::string command = "APPDATA=" + Quote(appData.string()) + " " +
                          (seconds > 0 ? "timeout -s KILL " + std::to_string(seconds) + " " : "") +
                          Quote(BinDir() + "/cadhost");
    for (const auto& a : args)
        command += " " + Quote(a);
    command += " 2>&1 </dev/null";
    HostRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline std::filesystem::path FreshFolder(const std::string& name)
{
    auto folder = std::filesystem::temp_directory_path() / ("vlmr_e2e_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}
