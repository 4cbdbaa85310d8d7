// Finding the font and library files: the current directory, the user's data directory,
// then the program's own data directory.
#pragma once
#include <string>
#include <vector>

namespace zx {

std::string userDataDir();   // $XDG_DATA_HOME/zeltorix or ~/.local/share/zeltorix
std::string userStateDir();  // $XDG_STATE_HOME/zeltorix or ~/.local/state/zeltorix
// The places searched for name, in order: the current directory, the user's data directory
// and the program's (when given); a name with a directory part is its only place.
std::vector<std::string> dataFilePlaces(const std::string& name, const std::string& programDataDir);
// The running program's own data directory: data/ beside a program run from the build tree,
// else share/zeltorix beside the bin/ directory the program was installed in (so that an
// installed tree may be moved), else the directory fixed at build time.
std::string programDataDir();
// The file to read for name (with extension). A name with a directory part is used as given
// (resolved without regard to case). Empty when found nowhere.
std::string findDataFile(const std::string& name, const std::string& programDataDir);
// A library file the user can write in place of path: its copy in the user's data
// directory, made when there is none. A copy already there is used when it holds the same
// bytes; one that differs (edited since) is left alone and path itself is returned, so that
// the write fails rather than go to another library. Path itself too when there is no such
// file or the copy cannot be made.
std::string writableCopy(const std::string& path);
// The file a library's records are written to. The program's own data directory holds the
// shipped files, which are never changed in place (even where the user may write there, as
// in a build tree): a library from it is written through its copy in the user's data
// directory, which the search finds first from then on. Any other library is written where
// it is, in place, whatever its directory allows; a file the user cannot write fails there.
// Empty when the only file left to write would be the shipped one.
std::string libraryWriteTarget(const std::string& path, const std::string& programDataDir);

}  // namespace zx
