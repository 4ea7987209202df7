/*
 * Shows a deposit file in a grid and turns its rows into pending deposits. Carga reads the file
 * into cFilaCarga rows through CargaArchivoDepositos and hands them to cTablaCarga, which the grid
 * owns and reads as its wxGridTableBase. OnGuardar converts the rows, including any cell edited by
 * hand, with DepositosDeCarga. It then queues each resulting deposit in gDepositos.
 */
#include "cashier/dlgCargaDepositos.h"

#include "cashier/CargaDepositos.h"
#include "cashier/ListasCaptura.h"

#include "data/CopiaAcotada.h"
#include "data/Excepcion.h"
#include "data/Latin1.h"
#include "data/Transaccion.h"
#include "data/Traza.h"
#include "resources/Imagenes.h"
#include "ui/DialogoGuardar.h"
#include "ui/Dialogos.h"

#include <wx/accel.h>
#include <wx/filedlg.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

namespace {

// Command ids of the file-selection tool and the save tool; the constructor also binds F5 and F10
// to them.
enum
{
    ID_SELECCIONAR = 10005,
    ID_GUARDAR_CARGA = 10006
};

// How one column looks: its title, its starting width in pixels and the horizontal alignment of
// its cells.
struct cColumna
{
    const char* titulo;
    int ancho;
    int horizontal;   // alignment of the cells
};

// Width 0 hides ClienteID and ContratoID; their cells still hold the values the rows carry.
const cColumna kColumnas[kCargaColumnas] = {
    {"ClienteID", 0, wxALIGN_LEFT},   {"ContratoID", 0, wxALIGN_LEFT}, {"#", 50, wxALIGN_CENTRE},
    {"Clave", 100, wxALIGN_LEFT},     {"Nombre", 200, wxALIGN_LEFT},   {"Producto", 100, wxALIGN_LEFT},
    {"Importe", 100, wxALIGN_RIGHT},  {"Fecha", 100, wxALIGN_LEFT},    {"Concepto", 300, wxALIGN_LEFT},
};

} // namespace

// The grid's rows, held as the import built them. Every cell that a line of
// the file filled is read-only. Each column has one attribute for its
// editable cells and one for its read-only cells, so a large file costs no
// attribute per cell.
class cTablaCarga : public wxGridTableBase
{
public:
    // Builds both attributes of every column, index 0 editable and index 1 read-only, each
    // vertically centred.
    cTablaCarga()
    {
        for (int c = 0; c < kCargaColumnas; ++c)
            for (int soloLectura = 0; soloLectura < 2; ++soloLectura) {
                auto* a = new wxGridCellAttr;
                a->SetAlignment(kColumnas[c].horizontal, wxALIGN_CENTRE);
                a->SetReadOnly(soloLectura == 1);
                m_atributos[c][soloLectura] = a;
            }
    }
    // Releases the reference each attribute was given at creation.
    ~cTablaCarga() override
    {
        for (auto& columna : m_atributos)
            for (wxGridCellAttr* a : columna)
                a->DecRef();
    }

    int GetNumberRows() override { return static_cast<int>(filas.size()); }
    int GetNumberCols() override { return kCargaColumnas; }
    // at() checks the row index and throws for a row outside the vector.
    wxString GetValue(int fila, int columna) override { return filas.at(fila).celdas[columna]; }
    void SetValue(int fila, int columna, const wxString& texto) override { filas.at(fila).celdas[columna] = texto; }
    bool IsEmptyCell(int fila, int columna) override { return filas.at(fila).celdas[columna].empty(); }
    wxString GetColLabelValue(int columna) override { return kColumnas[columna].titulo; }
    bool CanHaveAttributes() override { return true; }

    wxGridCellAttr* GetAttr(int fila, int columna, wxGridCellAttr::wxAttrKind tipo) override
    {
        // Only the combined attribute kind is served; any other kind, and any cell out of range,
        // gets nullptr so the grid uses its defaults.
        if (tipo != wxGridCellAttr::Any || fila < 0 || fila >= GetNumberRows() || columna < 0 ||
            columna >= kCargaColumnas)
            return nullptr;
        wxGridCellAttr* a = m_atributos[columna][filas[fila].Llena(columna) ? 1 : 0];
        // The grid releases each attribute it receives, so the shared one gets an extra reference
        // before it is handed out.
        a->IncRef();
        return a;
    }

    // Puts new rows in place of the old ones and tells the grid once.
    void Reemplaza(std::vector<cFilaCarga> nuevas)
    {
        // The old row count is needed for the delete message once the vector has been replaced.
        const size_t antes = filas.size();
        filas = std::move(nuevas);
        // With no grid attached there is nothing to notify.
        if (GetView() == nullptr)
            return;
        // Example: 5 old rows and 3 new ones send a delete of 5 rows starting at 0, then an append
        // of 3. A side with no rows sends no message.
        if (antes > 0) {
            wxGridTableMessage borradas(this, wxGRIDTABLE_NOTIFY_ROWS_DELETED, 0, static_cast<int>(antes));
            GetView()->ProcessTableMessage(borradas);
        }
        if (!filas.empty()) {
            wxGridTableMessage agregadas(this, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, static_cast<int>(filas.size()));
            GetView()->ProcessTableMessage(agregadas);
        }
    }

    // Public so that OnGuardar can hand the rows to DepositosDeCarga.
    std::vector<cFilaCarga> filas;

private:
    // Indexed as [column][0 for editable, 1 for read-only].
    wxGridCellAttr* m_atributos[kCargaColumnas][2];
};

wxBEGIN_EVENT_TABLE(dlgCargaDepositos, wxDialog)
    EVT_MENU(ID_GUARDAR_CARGA, dlgCargaDepositos::OnGuardar)
    EVT_MENU(ID_SELECCIONAR, dlgCargaDepositos::OnSeleccionarArchivo)
    EVT_GRID_CELL_CHANGED(dlgCargaDepositos::OnCeldaCambiada)
wxEND_EVENT_TABLE()

dlgCargaDepositos::dlgCargaDepositos(wxWindow* parent, long clienteid, const char* clave_)
    : wxDialog(parent, wxID_ANY, "Carga", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_cliente(clienteid)
{
    CopiaCampo(clave, clave_);
    EscribeTraza(DeLatin1(clave));
    SetAutoLayout(true);

    auto* principal = new wxBoxSizer(wxVERTICAL);
    principal->Add(CreaBarraGuardar(this, wxNO_BORDER, ID_GUARDAR_CARGA), 0, wxEXPAND);

    auto* caja = new wxStaticBoxSizer(wxHORIZONTAL, this, "");
    auto* rejilla = new wxFlexGridSizer(1, 2, 0, 0);
    rejilla->Add(new wxStaticText(this, wxID_ANY, "Archivo: ", wxDefaultPosition, wxSize(100, -1), wxALIGN_RIGHT), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 2);
    m_archivo = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(120, -1), wxTE_RIGHT);
    rejilla->Add(m_archivo, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    caja->Add(rejilla, 0, wxALIGN_CENTER_VERTICAL);
    wxToolBar* seleccion = BarraDialogo(this, wxTB_HORIZONTAL | wxTB_TEXT | wxTB_HORZ_LAYOUT | wxNO_BORDER);
    seleccion->SetToolBitmapSize(wxSize(27, 27));
    AgregaHerramientas(seleccion, {{ID_SELECCIONAR, " F5-Seleccionar", " Seleccionar Archivo", Imagen::Seleccionar}});
    caja->Add(seleccion, 0, wxALIGN_CENTER_VERTICAL);
    principal->Add(caja, 0, wxEXPAND);

    m_grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(980, 530));
    m_tabla = new cTablaCarga;
    // Passing true gives the grid ownership of the table, and the grid deletes it.
    m_grid->SetTable(m_tabla, true);
    // Without a minimum of 0 the grid would not take the zero widths of the hidden columns.
    m_grid->SetColMinimalAcceptableWidth(0);
    for (int c = 0; c < kCargaColumnas; ++c)
        m_grid->SetColSize(c, kColumnas[c].ancho);
    // Zero width hides the row-number labels.
    m_grid->SetRowLabelSize(0);
    m_grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    principal->Add(m_grid, 1, wxEXPAND);

    // F10 saves and F5 selects a file, the same commands the toolbars send.
    wxAcceleratorEntry teclas[2];
    teclas[0].Set(wxACCEL_NORMAL, WXK_F10, ID_GUARDAR_CARGA);
    teclas[1].Set(wxACCEL_NORMAL, WXK_F5, ID_SELECCIONAR);
    SetAcceleratorTable(wxAcceleratorTable(2, teclas));

    SetSizerAndFit(principal);
    Centre(wxBOTH);
}

bool dlgCargaDepositos::Carga(const wxString& ruta)
{
    std::vector<cFilaCarga> filas;
    if (!CargaArchivoDepositos(ruta, filas, m_cliente, m_contrato)) {
        AtrapaError(cExcepcion("No se pudo leer el archivo " + ruta));
        return false;
    }
    // The selection is cleared before the row count changes, so it cannot refer to rows that are
    // gone.
    m_grid->ClearSelection();
    m_tabla->Reemplaza(std::move(filas));
    // Repaints the grid with the new rows.
    m_grid->ForceRefresh();
    return true;
}

void dlgCargaDepositos::OnSeleccionarArchivo(wxCommandEvent&)
{
    wxFileDialog elige(this, "Seleccione el Archivo", ".", "", "CSV Archivos (*.csv)|*.csv", wxFD_OPEN);
    if (elige.ShowModal() != wxID_OK)
        return;
    EscribeTraza(elige.GetPath());
    EscribeTraza(elige.GetFilename());
    // Carga reports its own failure, so its result is not needed here.
    Carga(elige.GetPath());
}

void dlgCargaDepositos::OnGuardar(wxCommandEvent&)
{
    // A cell still being edited counts with what it shows.
    if (m_grid->IsCellEditControlEnabled())
        m_grid->SaveEditControlValue();
    std::vector<cDeposito> depositos;
    try {
        // If DepositosDeCarga throws, queueing never starts: nothing is queued and the dialog
        // stays open.
        depositos = DepositosDeCarga(m_tabla->filas);
    } catch (const cExcepcion& error) {
        AtrapaError(error);
        return;
    }
    for (const cDeposito& d : depositos)
        AgregaPendiente(gDepositos, d);
    // Reached only once every converted deposit is queued.
    Close(true);
}

void dlgCargaDepositos::OnCeldaCambiada(wxGridEvent&)
{
}
