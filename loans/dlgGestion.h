#ifndef KAVRO_LOANS_DLGGESTION_H
#define KAVRO_LOANS_DLGGESTION_H

// The editor of one collection note of a client: the gestor, the date of
// the action, the loan, the event, what was done, its result and the date
// until which the note holds. F10 writes the note on the server at once.

#include "data/Autorizacion.h"
#include "loans/ListaPrestamos.h"

#include <wx/dialog.h>

#include <vector>

class wxDateEvent;
class wxDatePickerCtrl;
class wxOwnerDrawnComboBox;
class wxTextCtrl;

enum
{
    ID_GESTION_GUARDAR = 10005,
    ID_GESTION_TEXTO = 10006,
    ID_GESTION_GESTOR = 10007,
    ID_GESTION_PRESTAMO = 10008,
    ID_GESTION_FECHA = 10009,
    ID_GESTION_VIGENCIA = 10010,
    ID_GESTION_AYUDA = 10011,
    ID_GESTION_EVENTO = 10012
};

class dlgGestion : public wxDialog
{
public:
    // A note whose not-found flag is set is a new note of the client;
    // otherwise the note gestionid is read again and edited.
    dlgGestion(wxWindow* parent, long clienteid, long gestionid, cGestion nota);

    wxOwnerDrawnComboBox* Gestor() const { return m_gestor; }
    wxDatePickerCtrl* FechaGestion() const { return m_fechaGestion; }
    wxOwnerDrawnComboBox* Prestamo() const { return m_prestamo; }
    wxOwnerDrawnComboBox* Evento() const { return m_evento; }
    wxTextCtrl* Texto() const { return m_texto; }
    wxTextCtrl* Resultado() const { return m_resultado; }
    wxDatePickerCtrl* FechaVigencia() const { return m_fechaVigencia; }
    const cGestion& Nota() const { return gestion; }
    long PrestamoId() const { return prestamoid; }

private:
    void OnGuardar(wxCommandEvent& event);
    void OnAyuda(wxCommandEvent& event);
    void OnGestor(wxCommandEvent& event);
    void OnPrestamo(wxCommandEvent& event);
    void OnEvento(wxCommandEvent& event);
    void OnFecha(wxDateEvent& event);
    // The logged-in user as the gestor of a new note, when the catalogue
    // holds the user's series.
    void SeleccionaGestor();
    // Shows the note's loan: its entry when it is among the current loans,
    // else its reference.
    void MuestraPrestamo();

    long clienteid;
    long gestionid;
    long prestamoid = 0;
    cGestion gestion;

    wxOwnerDrawnComboBox* m_gestor;
    wxDatePickerCtrl* m_fechaGestion;
    wxOwnerDrawnComboBox* m_prestamo;
    wxOwnerDrawnComboBox* m_evento;
    wxTextCtrl* m_texto;
    wxTextCtrl* m_resultado;
    wxDatePickerCtrl* m_fechaVigencia;
    std::vector<cPrestamoVigente> m_prestamos;
    wxString m_referenciaNota;   // the note's loan when it is not a current one

    wxDECLARE_EVENT_TABLE();
};

#endif
