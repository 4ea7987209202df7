#ifndef KAVRO_CASHIER_DLGCAJA_H
#define KAVRO_CASHIER_DLGCAJA_H

// The cashier screen: one client, the movements captured for them, the cash
// counted by denomination received and handed out, and one F10 that
// registers everything at once.

#include "cashier/CuentasCaja.h"
#include "data/Folios.h"
#include "data/Transaccion.h"

#include <wx/dialog.h>

#include <memory>
#include <string>

class wxDatePickerCtrl;
class wxGrid;
class wxGridEvent;
class wxTextCtrl;

// The fields of the totals band.
enum class TotalCaja
{
    DepositosMes,   // the client's cash deposits of the month
    IdeCobrado,     // the IDE charged on them
    Depositos,
    Retiros,
    Neto,
    Recibido,
    Entregado,
    Diferencia,
    Cambio
};

enum
{
    ID_CAJA_BUSCAR = 10005,
    ID_CAJA_DEPOSITO = 10006,
    ID_CAJA_RETIRO = 10007,
    ID_CAJA_EDITAR = 10008,
    ID_CAJA_CANCELAR = 10009,
    ID_CAJA_FOTO = 10010,
    ID_CAJA_FIRMA = 10011,
    ID_CAJA_PRESTAMOS = 10012,
    ID_CAJA_HABERES = 10013,
    ID_CAJA_REGISTRAR = 10014,
    ID_CAJA_REIMPRIMIR = 10015,
    ID_CAJA_AYUDA = 10017
};

constexpr int kSeccionAyudaCaja = 32;

// Modules of the cashier screen a series may or may not use.
enum ModuloCaja
{
    kModuloPrestamos = 309,
    kModuloHaberes = 310,
    kModuloCancelacion = 311,
    kModuloRegistro = 312,
    kModuloFecha = 315,
    kModuloAlertaPld = 1111
};

class cFocoTrasModal;

class dlgCaja : public wxDialog
{
public:
    explicit dlgCaja(wxWindow* parent);
    ~dlgCaja() override;

    // Rebuilds the count grids, empties the movement grid, the totals and
    // the client's name, and puts the focus in the key field.
    void Limpia();
    // Lists every pending item and sets the movement totals and the change.
    void LlenaMovimientos();

    wxTextCtrl* Clave() const { return m_clave; }
    wxTextCtrl* Nombre() const { return m_nombre; }
    wxTextCtrl* Total(TotalCaja total) const;
    wxDatePickerCtrl* Fecha() const { return m_fecha; }
    wxGrid* Movimientos() const { return m_movimientos; }
    wxGrid* Recibido() const { return m_recibido; }
    wxGrid* Entregado() const { return m_entregado; }
    long ClienteId() const { return clienteid; }
    // The key of the client found by the last search, empty without one.
    const std::string& ClaveCliente() const { return m_claveCliente; }

private:
    void OnBuscar(wxCommandEvent& event);
    void OnDeposito(wxCommandEvent& event);
    void OnRetiro(wxCommandEvent& event);
    void OnEditar(wxCommandEvent& event);
    void OnCancelar(wxCommandEvent& event);
    void OnVerPrestamos(wxCommandEvent& event);
    void OnVerHaberes(wxCommandEvent& event);
    void OnVerFoto(wxCommandEvent& event);
    void OnVerFirma(wxCommandEvent& event);
    void OnRegistrar(wxCommandEvent& event);
    void OnReimprimir(wxCommandEvent& event);
    void OnAyuda(wxCommandEvent& event);
    void OnCambioCelda(wxGridEvent& event);
    void OnCambiandoCelda(wxGridEvent& event);
    void OnDejaPasar(wxGridEvent& event);
    void OnTabulador(wxGridEvent& event);

    // The dialogs the commands open.
    void AbreDepositos(const char* clave, const cFecha& fecha);
    void AbreRetiro(const char* clave);
    void AbreCancelacion();
    void AbreConsultaPrestamos();
    void AbreConsultaHaberes();
    void AbreFoto(int cliente);
    void AbreRecibo(int folio, const cFecha& fecha);
    void AbreReimpresion();

    // The month's cash figures of clienteid and, with avisos, its notices.
    void MuestraCliente(bool avisos);
    // The amounts and totals of the count grids against the net total.
    void RecalculaConteo();
    cConteo LeeConteo(const wxGrid* grid) const;
    void LlenaConteo(wxGrid* grid);
    // Ends any edit of a count cell, keeping what was typed; false when the
    // typed text was refused.
    bool TerminaEdicion();
    cFecha FechaElegida() const;
    // Whether the series may use the module: exactly 1, or anything but 0.
    static bool Permite(int modulo, bool distintoDeCero = false);
    // The module check of a command; a refusal or a lost connection is told
    // in its box and gives false.
    bool Autoriza(int modulo, bool distintoDeCero = false);
    // Before a command that calls the server: reconnects a lost connection
    // and settles a registration left in doubt. False, after its box, when
    // the command must not go on.
    bool EnLinea();
    // Settles the registration whose COMMIT went unanswered (this screen's,
    // or one left by a screen or a run before): the cashier is told that it
    // was registered, with its folio and receipt, or that it was not, once
    // the server can no longer commit it; that it waits, while it waits. False
    // after its box: the cashier reads the outcome before she goes on.
    bool ResuelveDudosa();
    // After the server kept the transaction: the folio read, the receipt,
    // the PLD alert and a clean screen. encabezado goes before the folio.
    void Registrada(int id, const wxString& encabezado, const cFecha& fecha, const cFolioRegistrado& folio);
    // Reads right 315 (the date picker) on the session there is now; one
    // that got no answer leaves the picker off until the connection is back.
    void LeeDerechoFecha();
    // Reads the rights again when the session changed since they were read.
    void DerechosDeLaSesion();
    // What the screen says when it opens: the outcome of a registration left
    // in doubt, or a connection it could not open.
    void AlAbrir();
    // The error box of a lost connection, saying the items are still pending.
    void AvisaSinConexion(const wxString& texto);
    bool HayPendientes() const;
    // The key typed in capitals, bounded to the length of a client key.
    std::string ClaveTecleada() const;

    wxDateTime hoy;
    wxDatePickerCtrl* m_fecha;
    wxTextCtrl* m_clave;
    wxTextCtrl* m_nombre;
    wxTextCtrl* m_depositos;
    wxTextCtrl* m_retiros;
    wxTextCtrl* m_neto;
    wxTextCtrl* m_totalRecibido;
    wxTextCtrl* m_totalEntregado;
    wxTextCtrl* m_diferencia;
    wxTextCtrl* m_cambio;
    wxTextCtrl* m_depositosMes;
    wxTextCtrl* m_ide;
    wxGrid* m_movimientos;
    wxGrid* m_recibido;
    wxGrid* m_entregado;
    long clienteid = 0;
    cTransaccion transaccion;

    std::string m_claveCliente;
    cConteo m_filas;             // what each count row is
    int m_sesionDerechos = 0;    // backend the rights were read on; 0: not read
    wxString m_sinConexion;      // why the screen opened without a connection
    bool m_celdaRechazada = false;
    // The keyboard comes back to the screen whenever a dialog it opened closes.
    std::unique_ptr<cFocoTrasModal> m_focoTrasModal;

    wxDECLARE_EVENT_TABLE();
};

#endif
