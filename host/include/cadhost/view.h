#pragma once
// The host's side of the view: each view change, for tests.
#include <vector>

namespace cadhost {
struct ViewChange {
    double centerX = 0, centerY = 0;  // world coordinates
    double height = 0, width = 0;     // as shown, fitted to the screen
};
const std::vector<ViewChange>& viewLog();
void clearViewLog();
// The view now: centre, height and width as the screen shows them.
ViewChange currentView();
// Shows the world window centred at (X, Y) with at least HEIGHT and WIDTH,
// fitted to the screen; remembered for ZOOM Previous. False for a window
// with no size, which leaves the view as it is.
bool showView(double x, double y, double height, double width);
// Shows everything the drawing holds (ZOOM Extents); false for a drawing
// with nothing to show.
bool showExtents();
// Back to the view before the last change; false when there is none.
bool showPreviousView();
}  // namespace cadhost
