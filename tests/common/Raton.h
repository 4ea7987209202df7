#ifndef KAVRO_TESTS_RATON_H
#define KAVRO_TESTS_RATON_H

// Real clicks through the X server on what a window holds: a control, a
// tool of a tool bar and a cell of a grid.

class wxGrid;
class wxToolBar;
class wxWindow;

// Moves the pointer to the centre of the control and clicks (or double-clicks) it.
void Clic(wxWindow& control, bool doble = false);

// The first tool bar the window holds, or nullptr.
wxToolBar* BarraDe(wxWindow* ventana);

// Moves the pointer over the tool's button as the toolkit laid it out and
// clicks; false when the button could not be found on the screen.
bool ClicHerramienta(wxToolBar& barra, int id);

// Clicks (or double-clicks) the cell of the grid with the mouse, where the
// grid, as it is scrolled, shows it.
void ClicCelda(wxGrid& rejilla, int fila, int columna, bool doble = false);
void DobleClicCelda(wxGrid& rejilla, int fila, int columna);

#endif
