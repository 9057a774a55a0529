// Replacing a file as a whole: the content goes to a temporary file in the
// same folder, which is then renamed over the target, so that a failure at
// any point leaves the old file as it was.
#pragma once
#include <functional>
#include <iosfwd>

#include <boost/filesystem/path.hpp>

// False when the content could not be written or the rename failed; the
// temporary file is removed then. Exceptions of `write` count as a failure.
bool ReplaceFileAtomically(const boost::filesystem::path& target, const std::function<void(std::ostream&)>& write);
