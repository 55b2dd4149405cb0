// libFuzzer target of the saved-match reader: any text is either refused with a reason or read
// into a match that writes back to the same text, and that the rules and the computer can play
// on from without a fault. The first byte chooses: odd, the rest is the file as it is; even, a
// file whose checksum is made good first (as a hand that edits the file and knows the sum
// would), so that the checks behind the checksum are reached.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/debug_log.h"
#include "app/match_file.h"
#include "opponent/computer_side.h"
#include "rules/match_record.h"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

void playOn(const hb::SavedMatch& saved) {
    hb::Match match(saved.match->settings);
    match.setAnimated(false);
    std::unique_ptr<hb::ComputerOpponent> sides[3];
    for (const hb::ComputerRecord& c : saved.computers) {
        sides[c.side] = std::make_unique<hb::ComputerOpponent>(c.side);
        match.setComputerSide(c.side, sides[c.side].get());
    }
    match.restore(*saved.match);
    for (const hb::ComputerRecord& c : saved.computers) {
        hb::restoreComputer(*sides[c.side], c, match.board());
    }
    hb::programRandom().setState(saved.random);
    // A few frames: the end test, the computer's set-up and first candidates, an action.
    for (int frame = 0; frame < 40 && !match.matchOver(); ++frame) {
        match.step();
        std::string error;
        require(match.board().action != hb::actionIdle ||
                hb::checkMatchRecord(match.record(), error));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const hb::DebugLogCapture quiet([](std::string_view) {});
    if (size == 0) return 0;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        nlohmann::json file = nlohmann::json::parse(text, nullptr, false);
        if (file.is_object() && file.contains("body")) {
            file["checksum"] = hb::matchBodyChecksum(file["body"].dump());
            text = file.dump();
        }
    }
    std::string error;
    const std::optional<hb::SavedMatch> saved = hb::decodeMatchText(text, error);
    if (!saved) {
        require(!error.empty());
        return 0;
    }
    // What was read writes back to a text that reads the same.
    const std::string again = hb::encodeMatchText(*saved);
    std::string error2;
    const std::optional<hb::SavedMatch> reread = hb::decodeMatchText(again, error2);
    require(reread.has_value());
    require(hb::encodeMatchText(*reread) == again);
    if (saved->match) playOn(*saved);
    return 0;
}
