/*
 * Turns every failure, from the callback to the rename, into a false return after removing the
 * temporary file.
 */
#include "frame/AtomicFile.h"

#include <fstream>

#include <boost/filesystem/operations.hpp>

bool ReplaceFileAtomically(const boost::filesystem::path& link, const std::function<void(std::ostream&)>& write)
{
    namespace fs = boost::filesystem;
    boost::system::error_code error;
    fs::path temporary;
    bool written = false;
    try {
        // A symbolic link stays one: its target is the file replaced.
        const fs::path target = fs::is_symlink(link, error) ? fs::weakly_canonical(link) : link;
        // Each percent sign becomes a random hex digit, as in "a.ini.3f09c2d1.tmp"; the shared
        // folder keeps the rename within one directory.
        temporary = target.parent_path() / fs::unique_path(target.filename().string() + ".%%%%%%%%.tmp");
        std::ofstream stream(temporary.string(), std::ios::binary | std::ios::trunc);
        if (stream) {
            write(stream);
            // Closing flushes buffered data, so a full disk may show only now; the state is
            // therefore tested afterwards.
            stream.close();
            written = !stream.fail();
        }
        if (written) {
            fs::rename(temporary, target, error);
            written = !error;
        }
    } catch (...) {
        written = false;
    }
    // The name is still empty if resolving the target failed, and then there is nothing to remove.
    if (!written && !temporary.empty())
        fs::remove(temporary, error);
    return written;
}
