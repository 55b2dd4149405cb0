// The game's own commands for headless scripts: checking and setting the settings record, and
// checking the overlay on screen.
#pragma once

namespace hb {

class Platform;
class Session;

//   setting FIELD VALUE    fails unless the record's field holds VALUE
//   set FIELD VALUE        puts VALUE into the record's field (to prepare a screen)
//   tapobject NAME         taps the centre of the shown object the scenes named NAME
//   image NAME FILE        fails unless a shown picture the scenes named NAME shows FILE
//   overlay NAME           fails unless the overlay on screen is NAME ("none": no overlay)
void addGameScriptCommands(Platform& platform, Session& session);

}  // namespace hb
