#pragma once

class QWidget;

// A top-level window's place: the frame's top left corner on the desktop and the size of the
// window's own area, in the pairing move() and resize() take them.
struct TBounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// The bounds the window has in the normal state, also while it is maximized or minimized, so
// that what is stored at close is the rectangle the user last gave it.
TBounds NormalBounds(const QWidget& window);
// Moves and sizes the window as given, on or off the screen, leaving its state alone.
void SetBounds(QWidget& window, const TBounds& bounds);
// The bounds moved and, when they must, shrunk so that the whole window, its frame included,
// lies in the available area of the screen it would stand on (or the nearest one): bounds
// stored on a larger screen, or at another scale, must not put the title bar's buttons out of
// reach.
TBounds FitToScreen(const QWidget& window, const TBounds& bounds);
