#pragma once

// Gives Qt the names an installed copy files its folders under, so that Qt's standard locations
// and ConfigFolder() name the same folders, and the name of the installed desktop entry, which a
// Wayland desktop needs to find the program's icon and menu name for the window.
void NameApplication();
