// `halfboard-engine match FILE`: a saved match's position and the computer's next action.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/documents.h"
#include "app/match_file.h"
#include "command.h"
#include "opponent/computer_side.h"
#include "rules/notation.h"
#include "rules/random.h"

namespace {

// Plays the restored match on until the side to act starts an action or the match ends, and
// says which: the computer's action, "player" when a person is to act, or how it ended.
std::string nextAction(const hb::SavedMatch& saved) {
    // Precondition: saved.match holds a record. The command returns early for a file saved between
    // two rounds, before it gets here.
    const hb::MatchRecord& record = *saved.match;
    hb::Match match(record.settings);
    match.setAnimated(false);
    // Indexed directly by side number, 1 or 2, so slot 0 stays empty. This array owns the
    // opponents, while the match gets plain pointers to them.
    std::unique_ptr<hb::ComputerOpponent> sides[3];
    for (const hb::ComputerRecord& c : saved.computers) {
        sides[c.side] = std::make_unique<hb::ComputerOpponent>(c.side);
        match.setComputerSide(c.side, sides[c.side].get());
    }
    match.restore(record);
    // The opponents' own state comes back in a second pass because restoreComputer needs the
    // board, which is the saved one only after match.restore.
    for (const hb::ComputerRecord& c : saved.computers) {
        hb::restoreComputer(*sides[c.side], c, match.board());
    }
    // Set last before play, so the first step starts from the saved generator state whatever the
    // setup above may have drawn.
    hb::programRandom().setState(saved.random);
    if (match.matchOver()) return "over";
    // The bound makes a match that neither acts nor ends fall through to "none" instead of looping
    // forever.
    for (long frame = 0; frame < 10000000; ++frame) {
        if (match.stopReason() != 0) {
            return std::string("over (") + hb::matchEndName(match.endReason()) + ")";
        }
        // Tested before step(), so a person's turn is reported without moving the match on.
        if (match.canPlayerAct()) return "player";
        // A copy, not a reference: by the time the started action is seen, step() may have changed
        // the board, and the capture test needs what stood on the target cell beforehand.
        const hb::BoardTable before = match.board();
        match.step();
        const hb::RunningAction& running = match.runningAction();
        // A set target marks a started action. Until then the loop keeps stepping, as the
        // computer's thinking can take many frames.
        if (running.to.isSet()) {
            hb::BoardAction action{running.from, running.to, false};
            // A move onto an occupied cell is a capture, so c2 to an occupied c4 gives c2xc4 and
            // c2 to an empty c3 gives c2-c3. An uncover has no source cell; testing that first
            // keeps the piece being turned over from counting as captured.
            action.isCapture =
                running.from.isSet() &&
                before.at(running.to.row, running.to.col).pieceColor != hb::pieceColorNone;
            return hb::formatAction(action);
        }
    }
    return "none (the turn did not end)";
}

hb::engine::RegisterCommand matchCommand(
    "match", "Print a saved match's position and the computer's next action", [](CLI::App& sub) {
        auto file = std::make_shared<std::string>();
        sub.add_option("file", *file, "A saved match (savedmatch.json of the documents folder)")
            ->required();
        sub.footer(
            "Prints the position in the text notation, the actions completed, and next: the "
            "computer's next action (c2-c3, c2xc4, ?c2), player when the player is to act, or "
            "how the match ended; a file saved between two rounds prints the round to come. A "
            "damaged file is exit status 2 with the reason.");
        return [=]() {
            const std::filesystem::path path(*file);
            // readDocument takes folder and name apart. "saves/a.json" splits into "saves" and
            // "a.json"; a bare "a.json" has no parent path, so the current folder "." is passed.
            const hb::DocumentRead read = hb::readDocument(
                path.has_parent_path() ? path.parent_path() : std::filesystem::path("."),
                path.filename().string());
            if (read.status != hb::DocumentStatus::read) {
                // Absent and too large have fixed wording; for the remaining failures the reader's
                // own reason is shown.
                std::cerr << "match: cannot read " << *file
                          << (read.status == hb::DocumentStatus::absent     ? ": no such file"
                              : read.status == hb::DocumentStatus::tooLarge ? ": too large"
                                                                            : ": " + read.reason)
                          << "\n";
                return 2;
            }
            std::string error;
            const std::optional<hb::SavedMatch> saved = hb::decodeMatchText(read.text, error);
            if (!saved) {
                std::cerr << "match: not a saved match to go on with: " << error << "\n";
                return 2;
            }
            std::cout << "city " << saved->cityNo << "\n";
            if (saved->bestOfThree) std::cout << "round " << saved->currentRound << "\n";
            // No match record means the save lies between two rounds. Returning here is what lets
            // the lines below, and nextAction, dereference saved->match.
            if (!saved->match) {
                std::cout << "between rounds: the next round is dealt when it begins\n";
                return 0;
            }
            std::cout << "position " << hb::formatPosition(saved->match->board) << "\n";
            std::cout << "actions " << saved->match->actionsCompleted << "\n";
            // nextAction plays on in a Match of its own, so the position and count printed above
            // remain those of the file.
            std::cout << "next " << nextAction(*saved) << "\n";
            return 0;
        };
    });

}  // namespace
