// The subcommands of zeltorix-cli; each takes the arguments after its name and returns the
// program's exit code (see io.h).
#pragma once
#include <string>
#include <vector>

namespace cli {

int exportCommand(const std::vector<std::string>& args);
int plotCommand(const std::vector<std::string>& args);
int renderCommand(const std::vector<std::string>& args);
int dumpCommand(const std::vector<std::string>& args);
int loadCommand(const std::vector<std::string>& args);

}  // namespace cli
