// The command line of one subcommand: options in GNU style (--name VALUE, --name=VALUE,
// -o VALUE, -oVALUE), "--" ending the options, everything else positional.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace cli {

struct OptionSpec {
    const char* name;  // long name without the dashes, as "width"
    char shortName;    // 0 when there is none
    bool takesValue;
};

struct ParsedArgs {
    std::map<std::string, std::string> values;  // options with a value, by long name (last wins)
    std::vector<std::string> flags;             // options without a value that were given
    std::vector<std::string> positional;

    bool has(const std::string& name) const;
    std::string value(const std::string& name, const std::string& fallback = "") const;
};

// False with a message for an option that is not in specs, or that lacks its value, or that
// was given a value it does not take.
bool parseArgs(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs, ParsedArgs& out,
               std::string& error);

}  // namespace cli
