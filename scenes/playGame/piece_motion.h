// The uncover flip and the move travel of a board piece, one display frame at a time.
#pragma once

#include "platform/geometry.h"

namespace hb {

// The horizontal flip: the cover narrows to a sliver, then the face widens from it. A step of
// 10 / frame rate gives 3 frames to close and 3 to open at 30 frames per second.
struct FlipMotion {
    float xScaleStep = 0;
    float coverXScale = 1;
    float faceXScale = 0.1f;
    bool coverVisible = true;

    static constexpr float sliver = 0.1f;

    void start(int framesPerSecond) {
        xScaleStep = 10.f / static_cast<float>(framesPerSecond);
        coverXScale = 1;
        faceXScale = sliver;
        coverVisible = true;
    }
    // One frame; true on the frame the face reaches full width.
    bool advance() {
        if (coverVisible) {
            coverXScale -= xScaleStep;
            if (coverXScale <= sliver) {
                coverXScale = sliver;
                coverVisible = false;
                faceXScale = sliver;
            }
            return false;
        }
        faceXScale += xScaleStep;
        if (faceXScale >= 1) {
            faceXScale = 1;
            return true;
        }
        return false;
    }
};

// The straight travel to the destination cell: the whole way times 10 / frame rate per frame, and
// a snap onto the centre once within half a piece width, so any move ends within about a tenth of
// a second.
struct TravelMotion {
    Vec2 position;
    Vec2 target;
    float xMoveStep = 0, yMoveStep = 0;

    static constexpr float snapDistance = 40.5f;

    void start(Vec2 from, Vec2 to, int framesPerSecond) {
        position = from;
        target = to;
        const float f = 10.f / static_cast<float>(framesPerSecond);
        xMoveStep = (to.x - from.x) * f;
        yMoveStep = (to.y - from.y) * f;
    }
    // One frame; true on the frame the piece snaps onto the target.
    bool advance() {
        position.x += xMoveStep;
        position.y += yMoveStep;
        const float dx = target.x - position.x, dy = target.y - position.y;
        if (dx * dx + dy * dy <= snapDistance * snapDistance) {
            position = target;
            return true;
        }
        return false;
    }
};

}  // namespace hb
