// Helpers of the DXF tests: scratch files, running Debian's Python with ezdxf.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::filesystem::path ScratchDir(const std::string& name)
{
    // The process id keeps test programs running at the same time apart; within one process, a
    // repeated name empties the earlier folder.
    auto dir = std::filesystem::temp_directory_path() / ("vlmr_dxf_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string SourceDir()
{
    // Test parameters are built before CTest's environment exists (at discovery).
    const char* s = std::getenv("VLMR_SOURCE_DIR");
    return s ? s : VLMR_SOURCE_DIR_DEFAULT;
}

// Debian's ezdxf imports only under the system interpreter.
inline bool HaveEzdxf()
{
    // -1 means not asked yet; the answer is kept so that Python starts only once per process for
    // this question.
    static int have = -1;
    if (have < 0)
        have = std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0;
    return have == 1;
}

struct PyRun {
    int status = -1;
    std::string output;
};

// The arguments reach a shell as they stand, so the caller must quote anything with spaces. Error
// output is merged in, which puts a Python traceback into `output`.
inline PyRun RunPython(const std::string& arguments)
{
    PyRun run;
    FILE* pipe = ::popen(("/usr/bin/python3 " + arguments + " 2>&1").c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n;
    // Read to the end before pclose, which waits for the child: a child facing a full pipe would
    // otherwise not finish.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    int st = ::pclose(pipe);
    run.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return run;
}

inline std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteAll(const std::filesystem::path& p, const std::string& text)
{
    std::ofstream out(p, std::ios::binary);
    out << text;
}
