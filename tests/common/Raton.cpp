#include "Raton.h"

#include "Teclado.h"

#include <wx/grid.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <dlfcn.h>

namespace {

// The tool bar is a GTK tool bar whose items are laid out by GTK; the few
// GTK calls that find an item's place are looked up in the process, where
// the toolkit has loaded GTK.
template <class F>
F Gtk(const char* nombre)
{
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, nombre));
}

struct Lista
{
    void* dato;
    Lista* siguiente;
    Lista* anterior;
};

bool Es(void* widget, const char* tipo)
{
    using Tipo = unsigned long (*)();
    using EsDe = int (*)(void*, unsigned long);
    const auto deTipo = Gtk<Tipo>(tipo);
    const auto esDe = Gtk<EsDe>("g_type_check_instance_is_a");
    return widget != nullptr && deTipo && esDe && esDe(widget, deTipo());
}

// The GTK tool bar itself: the window's own widget or one held inside it.
void* BarraGtk(void* widget)
{
    if (Es(widget, "gtk_toolbar_get_type"))
        return widget;
    if (!Es(widget, "gtk_container_get_type"))
        return nullptr;
    using Hijos = Lista* (*)(void*);
    using Libera = void (*)(Lista*);
    const auto hijos = Gtk<Hijos>("gtk_container_get_children");
    const auto libera = Gtk<Libera>("g_list_free");
    if (!hijos || !libera)
        return nullptr;
    Lista* lista = hijos(widget);
    void* encontrada = nullptr;
    for (Lista* l = lista; l != nullptr && encontrada == nullptr; l = l->siguiente)
        encontrada = BarraGtk(l->dato);
    libera(lista);
    return encontrada;
}

// The pointer moved to p on the screen, a click (or double click) there, and
// the events it caused processed for ms milliseconds.
void ClicEn(const wxPoint& p, bool doble, int ms)
{
    wxUIActionSimulator sim;
    sim.MouseMove(p);
    teclado::Espera(50);
    if (doble)
        sim.MouseDblClick();
    else
        sim.MouseClick();
    teclado::Espera(ms);
}

} // namespace

void Clic(wxWindow& control, bool doble)
{
    const wxRect r = control.GetScreenRect();
    ClicEn(wxPoint(r.x + r.width / 2, r.y + r.height / 2), doble, 100);
}

wxToolBar* BarraDe(wxWindow* ventana)
{
    for (wxWindow* hijo : ventana->GetChildren())
        if (auto* barra = dynamic_cast<wxToolBar*>(hijo))
            return barra;
    return nullptr;
}

bool ClicHerramienta(wxToolBar& barra, int id)
{
    using Elementos = int (*)(void*);
    using Elemento = void* (*)(void*, int);
    using Traslada = int (*)(void*, void*, int, int, int*, int*);
    using Medida = int (*)(void*);
    const auto elementos = Gtk<Elementos>("gtk_toolbar_get_n_items");
    const auto elemento = Gtk<Elemento>("gtk_toolbar_get_nth_item");
    const auto traslada = Gtk<Traslada>("gtk_widget_translate_coordinates");
    const auto ancho = Gtk<Medida>("gtk_widget_get_allocated_width");
    const auto alto = Gtk<Medida>("gtk_widget_get_allocated_height");
    if (!elementos || !elemento || !traslada || !ancho || !alto)
        return false;
    void* gtkBarra = BarraGtk(barra.GetHandle());
    if (gtkBarra == nullptr)
        return false;
    const int pos = barra.GetToolPos(id);
    if (pos < 0 || elementos(gtkBarra) != static_cast<int>(barra.GetToolsCount()))
        return false;
    void* item = elemento(gtkBarra, pos);
    int x = 0, y = 0;
    if (item == nullptr || !traslada(item, gtkBarra, 0, 0, &x, &y))
        return false;
    const wxPoint origen = barra.GetScreenPosition();
    ClicEn(wxPoint(origen.x + x + ancho(item) / 2, origen.y + y + alto(item) / 2), false, 150);
    return true;
}

void ClicCelda(wxGrid& rejilla, int fila, int columna, bool doble)
{
    const wxRect r = rejilla.CellToRect(fila, columna);
    int x = 0, y = 0;
    rejilla.CalcScrolledPosition(r.x + r.width / 2, r.y + r.height / 2, &x, &y);
    ClicEn(rejilla.GetGridWindow()->ClientToScreen(wxPoint(x, y)), doble, 200);
}

void DobleClicCelda(wxGrid& rejilla, int fila, int columna)
{
    ClicCelda(rejilla, fila, columna, true);
}
