// Runs the real host program with the built module and returns its transcript.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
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
// given `seconds` (as the release build takes them; a sanitized build's host
// is given VLMR_TIME_FACTOR times as long) is killed past them (exit code
// 137), so a hang fails, not stalls.
inline HostRun RunHost(const std::vector<std::string>& args, const std::filesystem::path& appData, int seconds = 0)
{
    std::string command = "APPDATA=" + Quote(appData.string()) + " " +
                          (seconds > 0 ? "timeout -s KILL " + std::to_string(seconds * VLMR_TIME_FACTOR) + " " : "") +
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

// Sets the host's settings under `appData` as a user does, by exporting the
// defaults and importing them with each given text replaced. Empty, or what
// went wrong.
inline std::string ImportSettings(const std::filesystem::path& appData,
                                  const std::vector<std::pair<std::string, std::string>>& changes)
{
    const std::string ini = (appData / "settings.ini").string();
    const HostRun exported = RunHost({"--run", "VLMR_CONFIG", "--run", "ex", "--run", "@file " + ini}, appData);
    if (exported.exitCode != 0)
        return exported.output;
    std::ifstream in(ini, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& change : changes) {
        const size_t at = text.find(change.first);
        if (at == std::string::npos)
            return "no " + change.first + " in the exported settings";
        text.replace(at, change.first.size(), change.second);
    }
    std::ofstream(ini, std::ios::binary) << text;
    const HostRun imported = RunHost({"--run", "VLMR_CONFIG", "--run", "im", "--run", ini}, appData);
    return imported.exitCode == 0 ? std::string() : imported.output;
}
