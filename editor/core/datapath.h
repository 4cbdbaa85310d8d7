// Finding the font and library files: the current directory, the user's data directory,
// then the program's own data directory.
#pragma once
#include <functional>
#include <string>

namespace zx {

std::string userDataDir();  // $XDG_DATA_HOME/zeltorix or ~/.local/share/zeltorix
std::string userStateDir(); // $XDG_STATE_HOME/zeltorix or ~/.local/state/zeltorix
// The file to read for name (with extension). A name with a directory part is used as given
// (resolved without regard to case). Empty when found nowhere.
std::string findDataFile(const std::string& name, const std::string& programDataDir);
// A library file the user can write: when path lies in a directory the user cannot write,
// it is copied into the user's data directory first and the copy is returned. A copy already
// there is used when it holds the same bytes; one that differs (edited since) is left alone
// and path itself is returned, so that the write fails rather than go to another library.
std::string writableCopy(const std::string& path);
// The same with the test of whether the user may write the file at path in place (its
// directory and the file itself) given by the caller.
std::string writableCopy(const std::string& path,
                         const std::function<bool(const std::string&)>& userCanWrite);

}  // namespace zx
