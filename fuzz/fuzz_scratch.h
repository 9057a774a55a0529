// A private scratch folder of one fuzzer process and the files it writes the
// inputs to: the readers under test take paths, not memory.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Made once per process and removed at its exit; APPDATA points into it, so
// that no settings of the user are read or written.
inline const std::filesystem::path& ScratchFolder()
{
    // Never destroyed: the exit handler that removes it runs after static destructors.
    static const std::filesystem::path* folder = [] {
        auto* dir = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                              ("vlmr_fuzz_" + std::to_string(::getpid())));
        std::filesystem::remove_all(*dir);
        std::filesystem::create_directories(*dir / "appdata");
        ::setenv("APPDATA", (*dir / "appdata").c_str(), 1);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchFolder(), ec);
        });
        return dir;
    }();
    return *folder;
}

inline std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size)
{
    const std::string path = (ScratchFolder() / name).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

// A broken property of the code under test: one line, then the fuzzer's crash report.
[[noreturn]] inline void PropertyFailed(const std::string& what)
{
    std::fprintf(stderr, "\nproperty failed: %s\n", what.c_str());
    std::abort();
}
