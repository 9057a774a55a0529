// The host program: loads the plug-in, runs a command script and prints the
// command-line transcript.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "base/hostio.h"
#include "db/database.h"
#include "db/dbhost.h"
#include "dxf/dxfkept.h"
#include "dxf/dxfio.h"
#include "ed/hostcmd.h"
#include "ed/selectionhost.h"
#include "win/hostwin.h"
#include "win/kernel.h"

namespace {

// Scripts and run lines are kept apart because all scripts come first, whatever the order of the
// options. An empty `module` selects the default plug-in.
struct Options {
    std::string module;
    std::vector<std::string> scripts;
    std::vector<std::string> runLines;
    std::string drawing, save, png;
    LCID locale = 1033;
    bool debugLog = false;
    std::vector<std::pair<std::string, std::string>> sysvars;
};

void Usage()
{
    std::cerr << "usage: cadhost [options] [DRAWING.dxf]\n"
                 "  --load MODULE        the plug-in to load (default: Velmora.arx beside the host)\n"
                 "  --script FILE        lines typed at the command line; an empty line is Enter\n"
                 "  --run \"LINE\"         one such line (repeatable), after the script\n"
                 "  --save OUT.dxf       save the drawing at the end\n"
                 "  --png OUT.png        draw the drawing at the end\n"
                 "  --locale 1033|1049   the product locale\n"
                 "  --set NAME=VALUE     a system variable (for example ACADVER)\n"
                 "  --debug-log          print the debug output on standard error\n";
}

// Stops at the first bad argument with one line on standard error; the caller then prints the
// usage text.
bool ParseOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the option and advances `i`, so the loop does not read it again
        // as an option. A leading dash is not checked: "--run --save" makes "--save" the line to
        // run.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::cerr << "cadhost: " << a << " needs a value\n";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--load") {
            if (!value(o.module)) return false;
        } else if (a == "--script") {
            if (!value(v)) return false;
            o.scripts.push_back(v);
        } else if (a == "--run") {
            if (!value(v)) return false;
            o.runLines.push_back(v);
        } else if (a == "--save") {
            if (!value(o.save)) return false;
        } else if (a == "--png") {
            if (!value(o.png)) return false;
        } else if (a == "--locale") {
            if (!value(v)) return false;
            char* end = nullptr;
            long l = std::strtol(v.c_str(), &end, 10);
            // `*end` refuses trailing text such as "1049x"; an empty value converts to 0 and is
            // refused by the last test.
            if (!end || *end || l <= 0) {
                std::cerr << "cadhost: bad locale " << v << "\n";
                return false;
            }
            o.locale = static_cast<LCID>(l);
        } else if (a == "--set") {
            if (!value(v)) return false;
            // Only the first equals sign separates: "A=B=C" sets A to "B=C", and "A=" sets it to
            // an empty text. "=B" has no name and is refused.
            size_t eq = v.find('=');
            if (eq == std::string::npos || eq == 0) {
                std::cerr << "cadhost: --set takes NAME=VALUE\n";
                return false;
            }
            o.sysvars.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--debug-log") {
            o.debugLog = true;
        } else if (a == "--help" || a == "-h") {
            Usage();
            std::exit(0);
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "cadhost: unknown option " << a << "\n";
            return false;
        } else if (o.drawing.empty()) {
            o.drawing = a;
        } else {
            std::cerr << "cadhost: more than one drawing given\n";
            return false;
        }
    }
    return true;
}

// Appends to `lines`, so several scripts form one sequence. False means the file could not be
// opened; an empty file is a valid script without lines.
bool ReadScript(const std::string& path, std::vector<std::wstring>& lines)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        // The stream is binary, so a CRLF file leaves the carriage return on each line. Without
        // this cut an empty line would no longer count as Enter.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(cadhost::FromUtf8(line));
    }
    return true;
}

std::string DefaultModule(const char* argv0)
{
    std::error_code ec;
    // The link names the running program even when argv[0] is a bare name found through PATH;
    // argv[0] serves only if the link cannot be read.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        exe = std::filesystem::absolute(argv0, ec);
    return (exe.parent_path() / "Velmora.arx").string();
}

// Windows always has the roaming profile folder; here it may have to be made.
void EnsureApplicationDataFolder()
{
    wchar_t buffer[4096];
    DWORD n = ExpandEnvironmentStringsW(L"%APPDATA%", buffer, 4096);
    // The call returns the length it needs, so a value above 4096 means the buffer was too small.
    // An undefined variable is left in the text unexpanded, which would otherwise create a folder
    // literally named %APPDATA%.
    if (n == 0 || n > 4096 || std::wstring(buffer) == L"%APPDATA%")
        return;
    std::error_code ec;
    std::filesystem::create_directories(cadhost::ToUtf8(buffer), ec);
}

}  // namespace

// The character after the word must be a space or nothing: "@pick" and "@pick 3" match, "@picks"
// does not.
bool IsPickLine(const std::wstring& line)
{
    return line.compare(0, 5, L"@pick") == 0 && (line.size() == 5 || line[5] == L' ');
}

// Returns 0 on success, 1 when the drawing, the plug-in, the save or the picture fails, and 2 for
// bad options or an unreadable script.
static int RunSession(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        Usage();
        return 2;
    }
    // Flushed after each piece, so the transcript shows up while a command is still running, even
    // through a pipe.
    cadhost::SetTranscriptEcho([](const std::wstring& text) {
        std::string utf8 = cadhost::ToUtf8(text);
        std::fwrite(utf8.data(), 1, utf8.size(), stdout);
        std::fflush(stdout);
    });
    if (options.debugLog)
        cadhost::SetDebugEcho([](const std::wstring& text) {
            std::string utf8 = cadhost::ToUtf8(text);
            std::fwrite(utf8.data(), 1, utf8.size(), stderr);
        });
    // Only for a terminal: the carriage return and the erase sequence would be clutter in a
    // redirected error log.
    if (::isatty(2))
        cadhost::SetLiveLabels([](const std::wstring& line) {
            // One line on the terminal, rewritten in place, cleared when the box ends.
            std::string utf8 = "\r\x1b[K" + cadhost::ToUtf8(line);
            std::fwrite(utf8.data(), 1, utf8.size(), stderr);
            std::fflush(stderr);
        });
    // Locale and system variables are set before the drawing is read and the plug-in loaded, so
    // both already run under the requested values.
    cadhost::SetProductLocale(options.locale);
    for (auto& [name, value] : options.sysvars)
        cadhost::SetSysVar(cadhost::FromUtf8(name), cadhost::FromUtf8(value));
    EnsureApplicationDataFolder();

    // The drawing is open before the module loads, as in the host; without one, an empty drawing.
    std::wstring error;
    AcDbDatabase* drawing = cadhost::db::NewWorkingDrawing();
    cadhost::ReadReport report;
    // Filled by the read and handed to the save at the end, so it has to live as long as the
    // session.
    cadhost::dxf::KeptDrawing kept;
    if (!options.drawing.empty() && !cadhost::ReadDxf(options.drawing, drawing, error, report, &kept)) {
        std::cerr << "cadhost: " << cadhost::ToUtf8(error) << "\n";
        return 1;
    }

    std::vector<std::wstring> lines;
    for (const auto& script : options.scripts) {
        if (!ReadScript(script, lines)) {
            std::cerr << "cadhost: cannot read script " << script << "\n";
            return 2;
        }
    }
    for (const auto& line : options.runLines)
        lines.push_back(cadhost::FromUtf8(line));

    std::string module = options.module.empty() ? DefaultModule(argv[0]) : options.module;
    if (!cadhost::LoadPlugin(cadhost::FromUtf8(module), error)) {
        std::cerr << "cadhost: " << cadhost::ToUtf8(error) << "\n";
        return 1;
    }

    // The whole input is queued before the first command. Commands and their boxes take their
    // answers from this same queue, so the loop below sees only the lines they left.
    cadhost::PushInputLines(lines);
    std::wstring line;
    while (cadhost::PopInput(line)) {
        if (line.empty() || cadhost::IsEscapeLine(line))
            continue;  // Enter or Escape at the command prompt does nothing
        cadhost::TranscriptWrite(L"\nCommand: " + line + L"\n");
        // Has to come before the general '@' test, which would report a pick line as input for a
        // window that is not open.
        if (IsPickLine(line)) {
            // Objects picked at the command prompt become the pickfirst set
            // of the next command; "@pick" alone deselects them.
            int count = cadhost::SelectPickfirst(line.size() > 6 ? line.substr(6) : L"");
            cadhost::TranscriptWrite(std::to_wstring(count) + L" selected\n");
            continue;
        }
        // Other '@' lines are meant for a window. One that gets as far as the prompt was taken by
        // none, so it is reported and dropped.
        if (line[0] == L'@') {
            cadhost::TranscriptWrite(L"No window is open for \"" + line + L"\".\n");
            continue;
        }
        if (!cadhost::RunCommandLine(line))
            cadhost::TranscriptWrite(L"Unknown command \"" + line + L"\".  Press F1 for help.\n");
    }
    cadhost::TranscriptWrite(L"\nCommand:\n");
    int status = 0;
    // Asked for again because the working database may have changed while the commands ran.
    drawing = acdbHostApplicationServices()->workingDatabase();
    // A failed save does not skip the picture: both outputs are tried, and either failure makes
    // the status 1.
    if (!options.save.empty() && !cadhost::WriteDxf(options.save, drawing, error, &kept)) {
        std::cerr << "cadhost: " << cadhost::ToUtf8(error) << "\n";
        status = 1;
    }
    if (!options.png.empty() && !cadhost::DrawPng(options.png, drawing, error)) {
        std::cerr << "cadhost: " << cadhost::ToUtf8(error) << "\n";
        status = 1;
    }
    cadhost::UnloadAllPlugins();
    return status;
}

// A session that cannot get memory ends with one line; the files it names are
// written beside their targets and renamed, so none is left half written.
int main(int argc, char** argv)
{
    try {
        return RunSession(argc, argv);
    } catch (const std::bad_alloc&) {
        // Standard output goes first, so the transcript so far comes before the error line when
        // both streams share a terminal.
        std::fflush(stdout);
        std::cerr << "\ncadhost: out of memory; the drawing on disk is unchanged\n";
        return 1;
    }
}
