// Parsing the options of a subcommand against its own table.
#include "cli/args.h"

#include <algorithm>

namespace cli {

// Sorts a subcommand's arguments into valued options, flags and positional arguments, guided by a
// table the caller passes in. parseArgs walks the arguments once: findLong and findShort look an
// option up, and take stores it, moving the walk's index on when the value is the next argument.
// Both spellings are stored under the long name, so has and value must be asked by that name. The
// result is built aside and handed over only once the whole line has parsed.
bool ParsedArgs::has(const std::string& name) const {
    return values.count(name) != 0 || std::find(flags.begin(), flags.end(), name) != flags.end();
}

// The fallback stands for an option that was not given; one given as --name= yields its empty
// value instead.
std::string ParsedArgs::value(const std::string& name, const std::string& fallback) const {
    const auto it = values.find(name);
    return it == values.end() ? fallback : it->second;
}

namespace {

const OptionSpec* findLong(const std::vector<OptionSpec>& specs, const std::string& name) {
    for (const OptionSpec& s : specs)
        if (name == s.name) return &s;
    return nullptr;
}

const OptionSpec* findShort(const std::vector<OptionSpec>& specs, char c) {
    for (const OptionSpec& s : specs)
        if (s.shortName != 0 && s.shortName == c) return &s;
    return nullptr;
}

// Stores an option; its value, when it takes one, is inline or the next argument.
bool take(const OptionSpec& spec, const std::string& shown, bool hasInline, const std::string& inlineValue,
          const std::vector<std::string>& args, size_t& i, ParsedArgs& out, std::string& error) {
    if (!spec.takesValue) {
        if (hasInline) {
            error = "option " + shown + " takes no value";
            return false;
        }
        out.flags.push_back(spec.name);
        return true;
    }
    if (hasInline) {
        out.values[spec.name] = inlineValue;
        return true;
    }
    if (i + 1 >= args.size()) {
        error = "option " + shown + " needs a value";
        return false;
    }
    // The next argument is taken whatever it looks like, so "-o -h" stores "-h" as the value;
    // moving i keeps the walk from reading it again.
    out.values[spec.name] = args[++i];
    return true;
}

}  // namespace

bool parseArgs(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs, ParsedArgs& out,
               std::string& error) {
    ParsedArgs parsed;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            parsed.positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg.compare(0, 2, "--") == 0) {
            // Only the first '=' splits: in "--width=8in" it is at 7, so the name is the 5
            // characters from 2 and the value starts at 8.
            const size_t eq = arg.find('=');
            const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
            const OptionSpec* spec = findLong(specs, name);
            if (spec == nullptr) {
                error = "unknown option --" + name;
                return false;
            }
            if (!take(*spec, "--" + name, eq != std::string::npos,
                      eq == std::string::npos ? std::string() : arg.substr(eq + 1), args, i, parsed, error))
                return false;
            continue;
        }
        const OptionSpec* spec = findShort(specs, arg[1]);
        if (spec == nullptr) {
            error = "unknown option " + arg.substr(0, 2);
            return false;
        }
        const bool inlineValue = arg.size() > 2;
        // Short options cannot be bundled: for a flag h, "-hx" is refused here, before take, so
        // that the message shows the whole argument.
        if (!spec->takesValue && inlineValue) {
            error = "unknown option " + arg;
            return false;
        }
        if (!take(*spec, arg.substr(0, 2), inlineValue, inlineValue ? arg.substr(2) : std::string(), args, i,
                  parsed, error))
            return false;
    }
    out = std::move(parsed);
    return true;
}

}  // namespace cli
