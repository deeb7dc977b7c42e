/*
 * Opens a run's script and trace file, the script first: opening the trace empties it, so a script
 * that does not parse leaves an earlier trace untouched.
 */
#include "app/RunFiles.hpp"

#include <iostream>
#include <variant>

#include "platform/services/Printable.hpp"

namespace zb::app {

std::optional<int> openRunFiles(const AppOptions& options, RunFiles& files) {
    if (options.scriptFile) {
        auto parsed = ScriptParser::parseFile(*options.scriptFile);
        if (auto* error = std::get_if<ScriptError>(&parsed)) {
            std::cerr << printable(*options.scriptFile) << ": " << error->message << '\n';
            return 2;
        }
        files.script = std::get<Script>(std::move(parsed));
    }
    if (options.traceFile) {
        files.trace.open(*options.traceFile, std::ios::trunc);
        if (!files.trace) {
            std::cerr << "zembrook: cannot write trace " << printable(*options.traceFile) << '\n';
            return 2;
        }
    }
    // Nothing means success; files.script stays empty when no script was named.
    return std::nullopt;
}

}  // namespace zb::app
