/*
 * Splits a subcommand's tokens, left to right, into positionals and name/value pairs, refusing
 * what the command's option specs do not allow. The lookups are linear scans of those pairs,
 * comparing the whole name with its leading "--".
 */
#include "cli/Arguments.h"

#include <algorithm>

namespace tavrin {

bool ParsedArguments::Has(std::string_view name) const {
    return std::any_of(options.begin(), options.end(),
                       [&](const auto& option) { return option.first == name; });
}

// The first match wins. A flag that was given yields an empty string, not std::nullopt.
std::optional<std::string> ParsedArguments::Value(std::string_view name) const {
    for (const auto& [key, value] : options)
        if (key == name)
            return value;
    return std::nullopt;
}

std::vector<std::string> ParsedArguments::Values(std::string_view name) const {
    std::vector<std::string> values;
    for (const auto& [key, value] : options)
        if (key == name)
            values.push_back(value);
    return values;
}

std::optional<ParsedArguments> ParseArguments(std::span<const std::string> tokens,
                                              std::span<const OptionSpec> allowed,
                                              std::string& error) {
    ParsedArguments parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& token = tokens[i];
        // A lone "-" is too short to be an option and stays a positional, as does a token with one
        // dash such as "-5".
        if (optionsEnded || token.size() < 2 || token.compare(0, 2, "--") != 0) {
            parsed.positionals.push_back(token);
            continue;
        }
        if (token == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = token;
        std::optional<std::string> value;
        // Only the first '=' splits, so "--where=city=Rome" gives the value "city=Rome", and
        // "--name=" gives an empty value that counts as given.
        if (auto eq = token.find('='); eq != std::string::npos) {
            name = token.substr(0, eq);
            value = token.substr(eq + 1);
        }
        auto option = std::find_if(allowed.begin(), allowed.end(),
                                   [&](const OptionSpec& s) { return s.name == name; });
        if (option == allowed.end()) {
            error = "unknown option " + name;
            return std::nullopt;
        }
        if (option->flag) {
            if (value) {
                error = "option " + name + " takes no value";
                return std::nullopt;
            }
            // Gives the flag an empty value, as the emplace_back below dereferences value for
            // every option.
            value.emplace();
        } else if (!value) {
            if (i + 1 >= tokens.size()) {
                error = "option " + name + " needs a value";
                return std::nullopt;
            }
            // Takes the next token whatever it looks like, even one starting with "--"; advancing
            // i keeps it from being parsed again.
            value = tokens[++i];
        }
        if (!option->repeatable && parsed.Has(name)) {
            error = "option " + name + " given twice";
            return std::nullopt;
        }
        parsed.options.emplace_back(std::move(name), std::move(*value));
    }
    return parsed;
}

}  // namespace tavrin
