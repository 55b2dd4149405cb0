// libFuzzer target of the script reader: any text is a program or a malformed line named on err.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/keys.h"
#include "platform/script.h"

namespace {
void require(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const hb::ScriptCommands commands;
    hb::ScriptProgram program;
    std::ostringstream err;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int rc = hb::parseScriptText(commands, text, "fuzz.hbs", program, err);
    require(rc == 0 || rc == 2);
    require((rc == 2) == (err.str().rfind("fuzz.hbs:", 0) == 0));
    if (rc != 0) return 0;
    for (const hb::ScriptLine& line : program.lines) {
        require(commands.find(line.command) != nullptr);
        require(static_cast<bool>(line.run));
        if (line.command == "key") require(hb::keys::isNamed(line.args.at(0)));
    }
    return 0;
}
