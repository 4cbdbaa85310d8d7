// The user's own directories, as the XDG base directory rules name them.
#pragma once
#include <string>
#include <vector>

namespace plat {

// The user's home: $HOME, else the password database's entry, else ".".
std::string homeDirectory();
// Where the user's data files go: $XDG_DATA_HOME when it is an absolute path, else
// ~/.local/share. Programs add a directory of their own name.
std::string userDataHome();
// Where state that outlives a run goes (a recovery file, say): $XDG_STATE_HOME when it is
// an absolute path, else ~/.local/state.
std::string userStateHome();

// The directory that holds the running program, without a trailing slash; empty when it
// cannot be told.
std::string programDirectory();
// Whether path is a directory the user may read.
bool readableDirectory(const std::string& path);

// The directories from the top down to path itself, the order to make them in: "/a/b/c"
// gives "/a", "/a/b" and "/a/b/c", a relative "a/b" gives "a" and "a/b"; none for "".
std::vector<std::string> directoriesDownTo(const std::string& path);
// Makes a directory and those above it that are missing, new ones readable by the user
// alone (0700, as the XDG rules ask). True when it exists as a directory afterwards.
bool makeUserDirectories(const std::string& path);

}  // namespace plat
