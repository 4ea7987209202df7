/*
 * Shows one client's collection notes and the ways to add, edit and print them. A key typed in the
 * band, or picked in the client search, sets clienteid and the name, and LlenaNotas refills the
 * grid from LeeGestionesCliente. A click or double click stores the row's hidden id in gestionid,
 * which printing and the note editor read. Nuevo and Editar open dlgGestion modally, then
 * Actualiza looks the key up again and marks the note once more. clienteid and gestionid are the
 * shared state, and a new search resets both.
 */
#include "loans/dlgGGestion.h"

#include "data/Clientes.h"
#include "data/Gestiones.h"
#include "data/Latin1.h"
#include "data/Lectura.h"
#include "data/Llamada.h"
#include "data/Sesion.h"
#include "data/Traza.h"
#include "loans/Gestiones.h"
#include "loans/dlgGestion.h"
#include "resources/Imagenes.h"
#include "ui/Ayuda.h"
#include "ui/Colores.h"
#include "ui/Dialogos.h"
#include "ui/EnLinea.h"
#include "ui/Impresion.h"
#include "ui/dlgBusqueda.h"

#include <wx/accel.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <optional>

// Label clicks, right clicks and cell changes go to OnDejaPasar, which only skips them so the grid
// still handles them itself. A left click both selects the note and is skipped.
wxBEGIN_EVENT_TABLE(dlgGGestion, wxDialog)
    EVT_MENU(ID_GGESTION_BUSCAR, dlgGGestion::OnBuscar)
    EVT_MENU(ID_GGESTION_NUEVO, dlgGGestion::OnNuevo)
    EVT_MENU(ID_GGESTION_EDITAR, dlgGGestion::OnEditar)
    EVT_GRID_LABEL_LEFT_CLICK(dlgGGestion::OnDejaPasar)
    EVT_GRID_CELL_LEFT_CLICK(dlgGGestion::OnSeleccionar)
    EVT_GRID_CELL_RIGHT_CLICK(dlgGGestion::OnDejaPasar)
    EVT_GRID_CELL_CHANGED(dlgGGestion::OnDejaPasar)
    EVT_MENU(ID_GGESTION_AYUDA, dlgGGestion::OnAyuda)
    EVT_GRID_CELL_LEFT_DCLICK(dlgGGestion::OnDobleClic)
    EVT_MENU(ID_GGESTION_IMPRIMIR, dlgGGestion::OnImprimir)
wxEND_EVENT_TABLE()

dlgGGestion::dlgGGestion(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Gestion de cobranza", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    const wxFont letra = LetraDialogo();
    auto* principal = new wxBoxSizer(wxVERTICAL);

    // Client band.
    auto* caja = new wxStaticBoxSizer(wxVERTICAL, this, "");
    // Three columns hold the label, the key and the name. Column 0 takes any extra width, so the
    // right-aligned label moves, not the fields.
    auto* banda = new wxFlexGridSizer(3, 0, 0);
    banda->AddGrowableCol(0);
    banda->Add(new wxStaticText(this, wxID_ANY, "Clave:", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT), 0,
               wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_clave = new wxTextCtrl(this, wxID_ANY, gClaveInicial, wxDefaultPosition, wxSize(180, -1));
    m_clave->SetFont(letra);
    // A client key holds 20 characters; a longer entry cannot be typed.
    m_clave->SetMaxLength(kLargoClaveCliente);
    SinSeleccionAlEnfocar(m_clave);
    banda->Add(m_clave, 0, wxALIGN_CENTER | wxALL, 5);
    m_nombre = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(420, -1), wxTE_READONLY);
    m_nombre->SetFont(letra);
    m_nombre->SetBackgroundColour(ColorDe(Color::ReadOnlyField));
    m_nombre->SetForegroundColour(ColorDe(Color::ReadOnlyText));
    // The name box is at least 420 pixels wide, and wider when kMuestraNombre plus its margin
    // needs more.
    AnchoDeTexto(m_nombre, std::max(420, AnchoConHolgura(m_nombre, wxString::FromUTF8(kMuestraNombre))));
    banda->Add(m_nombre, 0, wxALIGN_CENTER | wxALL, 5);
    caja->Add(banda, 1, wxEXPAND);
    principal->Add(caja, 0, wxEXPAND | wxALL, 5);

    // Tool bar.
    m_barra = BarraDialogo(this);
    m_barra->SetToolBitmapSize(wxSize(27, 27));
    AgregaHerramientas(m_barra,
                       {
                           {ID_GGESTION_BUSCAR, "F3-Buscar", "Buscar", Imagen::Buscar},
                           {ID_GGESTION_NUEVO, "Nuevo", "Nuevo", Imagen::RegistroAbonos},
                           {ID_GGESTION_EDITAR, "Editar", "Editar", Imagen::CambiarPassword},
                           {ID_GGESTION_IMPRIMIR, "Imprimir", "Imprimir gestion", Imagen::Reimprimir},
                       },
                       Separacion::TrasCada);
    principal->Add(m_barra, 0, wxEXPAND);

    // Notes grid.
    auto* banda2 = new wxBoxSizer(wxHORIZONTAL);
    m_notas = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(680, 400));
    // The grid starts with no rows, and LlenaNotas adds them. Whole-row selection makes a click
    // mark the note's full line.
    m_notas->CreateGrid(0, kColumnasGestion, wxGrid::wxGridSelectRows);
    m_notas->SetRowLabelSize(0);
    m_notas->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE_VERTICAL);
    // With a minimum of 0, the ID column can be given width 0 below and stay hidden.
    m_notas->SetColMinimalAcceptableWidth(0);
    // The loop reads this array up to kColumnasGestion, so the array needs at least that many
    // entries. It has six.
    const std::pair<const char*, int> columnas[] = {{"ID", 0},       {"Serie", 100},    {"Fecha", 100},
                                                    {"Prestamo", 100}, {"Vigencia", 100}, {"Evento", 250}};
    for (int c = 0; c < kColumnasGestion; ++c) {
        m_notas->SetColLabelValue(c, columnas[c].first);
        m_notas->SetColSize(c, columnas[c].second);
    }
    // The id column stays hidden: it cannot be dragged open.
    m_notas->DisableColResize(kColGestionId);
    m_notas->EnableEditing(false);
    banda2->Add(m_notas, 1, wxEXPAND);
    principal->Add(banda2, 1, wxEXPAND);

    // F3 searches, F4 opens a new note, F5 edits and F1 shows help. Printing has only its tool.
    wxAcceleratorEntry teclas[4];
    teclas[0].Set(wxACCEL_NORMAL, WXK_F3, ID_GGESTION_BUSCAR);
    teclas[1].Set(wxACCEL_NORMAL, WXK_F4, ID_GGESTION_NUEVO);
    teclas[2].Set(wxACCEL_NORMAL, WXK_F5, ID_GGESTION_EDITAR);
    teclas[3].Set(wxACCEL_NORMAL, WXK_F1, ID_GGESTION_AYUDA);
    SetAcceleratorTable(wxAcceleratorTable(4, teclas));

    AjustaDialogo(this, principal);
    m_clave->SetFocus();
    m_clave->SetInsertionPointEnd();
    m_focoTrasModal = std::make_unique<cFocoTrasModal>(this, m_clave);
}

dlgGGestion::~dlgGGestion() = default;

bool dlgGGestion::BuscaCliente(const std::string& clave, bool traza)
{
    cClienteDeClave cliente;
    const bool encontrado = BuscaClientePorClave(clave, cliente, traza);
    // A key nobody has keeps the client shown before.
    if (encontrado) {
        clienteid = cliente.id;
        m_nombre->ChangeValue(cliente.nombre);
    }
    return encontrado;
}

void dlgGGestion::LlenaNotas()
{
    // The grid is emptied first, so rows of an earlier client never mix with these.
    if (m_notas->GetNumberRows() > 0)
        m_notas->DeleteRows(0, m_notas->GetNumberRows());
    const PGresult* notas = LeeGestionesCliente(clienteid);
    // A list that got no answer is not a client without notes.
    if (notas == nullptr && AvisaSiSeCayo(PresioneDeNuevo("F3")))
        return;
    const int filas = Filas(notas);
    for (int i = 0; i < filas; ++i) {
        const auto celdas = CeldasGestion(notas, i);
        EscribeTraza(celdas[kColGestionId]);
        // The grid was emptied above, so each pass appends exactly one row. For example, three
        // notes give rows 0, 1 and 2.
        if (m_notas->GetNumberRows() < i + 1)
            m_notas->AppendRows(1);
        for (int c = 0; c < kColumnasGestion; ++c)
            m_notas->SetCellValue(i, c, celdas[c]);
    }
    LimpiaResultado();
}

void dlgGGestion::OnBuscar(wxCommandEvent&)
{
    // Both ids are reset before anything can fail. A search that stops early, or one where nothing
    // is chosen, leaves no client or note to edit or print.
    clienteid = 0;
    gestionid = 0;
    // Nothing of the previous client stays to be edited or printed.
    m_notas->ClearSelection();
    if (m_notas->GetNumberRows() > 0)
        m_notas->DeleteRows(0, m_notas->GetNumberRows());
    EscribeTraza("Buscar cliente en base a la captura ");
    EscribeTraza("Busca cliente");
    std::string clave = ClaveEnviada(m_clave->GetValue());
    EscribeTraza(DeLatin1(clave.c_str()));
    m_nombre->Clear();
    // With no connection, the grid and the name stay empty.
    if (!ConexionLista())
        return;

    // Cases are tried in order. A typed key that finds a client fills the grid. A typed key whose
    // look-up got no answer stops. An empty or unknown key opens the client search.
    if (!clave.empty() && BuscaCliente(clave, true)) {
        LlenaNotas();
    } else if (!clave.empty() && AvisaSiSeCayo(PresioneDeNuevo("F3"))) {
        // A look-up that got no answer found nobody: the key is not unknown,
        // and the search does not open.
    } else {
        clave = ClaveDeLaBusqueda(this, m_clave);
        // A client chosen in the search fills the grid. An empty key from the search leaves no
        // client.
        if (!clave.empty()) {
            if (BuscaCliente(clave, true))
                LlenaNotas();
        } else {
            clienteid = 0;
            m_nombre->Clear();
        }
    }
    m_notas->EnableEditing(false);
    m_notas->ForceRefresh();
}

void dlgGGestion::Selecciona(int fila)
{
    long id = 0;
    // An out-of-range row, such as -1, or an id cell that is not a number gives 0, which the
    // handlers treat as no note. For example, a row whose id cell is "1534" sets gestionid to
    // 1534.
    if (fila >= 0 && fila < m_notas->GetNumberRows() && !m_notas->GetCellValue(fila, kColGestionId).ToLong(&id))
        id = 0;
    gestionid = id;
    EscribeTraza(wxString::Format("GestionID %ld", gestionid));
}

void dlgGGestion::OnSeleccionar(wxGridEvent& event)
{
    Selecciona(event.GetRow());
    // Skipping lets the grid move its own cursor and selection as well.
    event.Skip();
}

void dlgGGestion::OnDobleClic(wxGridEvent& event)
{
    Selecciona(event.GetRow());
    // A double click behaves like F5 on the clicked row.
    wxCommandEvent editar(wxEVT_MENU, ID_GGESTION_EDITAR);
    OnEditar(editar);
}

void dlgGGestion::OnDejaPasar(wxGridEvent& event)
{
    event.Skip();
}

void dlgGGestion::OnNuevo(wxCommandEvent&)
{
    EscribeTraza("Nuevo");
    // A new note needs a found client. No note needs to be selected.
    if (clienteid < 1) {
        CajaError("Debe seleccionar primeramente al cliente !!!");
        return;
    }
    if (!ConexionLista())
        return;
    EscribeTraza(wxString::Format("ClienteID ---> %ld", clienteid));
    cGestion nota;
    nota.Limpia();
    {
        dlgGestion editor(this, clienteid, gestionid, nota);
        editor.ShowModal();
    }
    Actualiza();
}

void dlgGGestion::OnEditar(wxCommandEvent&)
{
    EscribeTraza("Editar");
    if (gestionid >= 1 && !ConexionLista())
        return;
    cGestion nota;
    nota.Limpia();
    // The note read here goes to the editor. When it is not new, the editor reads it again by
    // gestionid.
    nota.gestionid = static_cast<int>(gestionid);
    nota.Lee();
    // The editor opens only for a selected note, meaning an id of 1 or more.
    if (gestionid < 1) {
        CajaError("Seleccione el registro a Editar", wxOK | wxCANCEL);
        return;
    }
    {
        dlgGestion editor(this, clienteid, gestionid, nota);
        editor.ShowModal();
    }
    Actualiza();
}

void dlgGGestion::OnImprimir(wxCommandEvent&)
{
    EscribeTraza("Imprimir");
    if (gestionid < 1) {
        CajaError("Seleccione el registro a imprimir", wxOK | wxCANCEL);
        return;
    }
    if (!ConexionLista())
        return;
    const std::optional<wxString> texto = LeeTextoGestion(gestionid);
    // With no text, a dropped connection stops here. Otherwise an empty text is handed to the
    // printing.
    if (!texto && AvisaSiSeCayo(PresioneDeNuevo(wxString::FromUTF8("«Imprimir»"))))
        return;
    EligeEImprime(this, texto.value_or(wxString()));
}

void dlgGGestion::OnAyuda(wxCommandEvent&)
{
    MuestraSeccionAyuda(kSeccionAyudaGestion);
}

void dlgGGestion::Actualiza()
{
    EscribeTraza("Buscar cliente en base a la captura ");
    if (!ConexionLista())
        return;
    // The look-up here is not traced. A key that finds nobody shows "NO ENCONTRADO", unless the
    // look-up got no answer.
    if (!BuscaCliente(ClaveEnviada(m_clave->GetValue()), false)) {
        if (!AvisaSiSeCayo(PresioneDeNuevo("F3")))
            m_nombre->ChangeValue("NO ENCONTRADO");
    } else {
        LlenaNotas();
        // The selected note stays marked while it is in the list.
        for (int r = 0; r < m_notas->GetNumberRows(); ++r)
            if (gestionid >= 1 && m_notas->GetCellValue(r, kColGestionId) == wxString::Format("%ld", gestionid))
                m_notas->SelectRow(r);
    }
    // Editing stays off after every refill, so grid cells never open for typing.
    m_notas->EnableEditing(false);
    m_notas->ForceRefresh();
}
