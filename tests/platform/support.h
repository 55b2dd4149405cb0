// Shared set-up of the platform tests: a headless platform over fixture pictures made here.
#pragma once

#include "platform/platform.h"

#include <memory>
#include <string>

namespace hb::test {

// A folder with pic/ and sound/ of small fixture files, made once per test run:
//   pic/red.png 40x20 red, pic/blue.png 30x30 blue, pic/sheet.png three 10x10 frames
//   (red, green, blue), pic/btn.png 100x40 grey and pic/btnOver.png 100x40 yellow,
//   sound/beep.mp3 (any bytes: headless sound only looks for the file).
const std::string& fixtureRoot();
// A scratch folder for this test run (screenshots and scripts).
std::string scratchPath(const std::string& name);

// A headless platform over the fixtures, 960 x 640 unless told otherwise.
std::unique_ptr<Platform> makePlatform(int width = 960, int height = 640, ContentArea config = {});

}  // namespace hb::test
