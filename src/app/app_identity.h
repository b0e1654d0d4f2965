#pragma once

// Gives Qt the names an installed copy files its folders under, so that Qt's standard locations
// and ConfigFolder() name the same folders, and the name of the installed desktop entry, which a
// Wayland desktop needs to find the program's icon and menu name for the window.
void NameApplication();

class QIcon;

// The program's picture, the one the desktop entry installs, built into the program so that the
// window shows it wherever the program runs from.
QIcon AppIcon();
