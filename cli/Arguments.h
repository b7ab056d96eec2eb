// The arguments of one subcommand, split into positionals and options.
//
// An option takes a value, given as "--name VALUE" or "--name=VALUE", unless
// it is a flag, which takes none; "--" ends the options. Parsing accepts only the options a
// command declares and refuses one given twice unless it may repeat.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavrin {

struct OptionSpec {
    std::string_view name;  // with its leading "--"
    bool repeatable = false;
    bool flag = false;  // given alone, as "--name"
};

class ParsedArguments {
public:
    std::vector<std::string> positionals;
    std::vector<std::pair<std::string, std::string>> options;  // in the order given

    bool Has(std::string_view name) const;
    // The value of a non-repeatable option, if given.
    std::optional<std::string> Value(std::string_view name) const;
    std::vector<std::string> Values(std::string_view name) const;
};

// std::nullopt and `error` set when an option is unknown, lacks its value or
// is given twice.
std::optional<ParsedArguments> ParseArguments(std::span<const std::string> tokens,
                                              std::span<const OptionSpec> allowed,
                                              std::string& error);

}  // namespace tavrin
