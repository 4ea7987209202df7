#ifndef KAVRO_TESTS_CAPTURADIALOGOS_H
#define KAVRO_TESTS_CAPTURADIALOGOS_H

// Answers every modal dialog shown while it lives, without showing it, and
// keeps the title and message of the message boxes it answered.

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <functional>
#include <utility>
#include <vector>

struct CajaVista
{
    wxString titulo;
    wxString mensaje;
    long estilo;
};

class CapturaDialogos : public wxModalDialogHook
{
public:
    // respuesta: the code every dialog returns (wxID_OK, wxID_YES, ...);
    // accion, when given, runs with the dialog before it is answered and may
    // return the code itself.
    explicit CapturaDialogos(int respuesta = wxID_OK,
                             std::function<int(wxDialog*)> accion = nullptr)
        : m_respuesta(respuesta), m_accion(std::move(accion))
    {
        Register();
    }
    ~CapturaDialogos() override { Unregister(); }

    std::vector<CajaVista> cajas;
    std::vector<wxString> titulos;   // of every dialog, message boxes included

protected:
    int Enter(wxDialog* dialogo) override
    {
        titulos.push_back(dialogo->GetTitle());
        if (auto* m = dynamic_cast<wxMessageDialogBase*>(dialogo))
            cajas.push_back({m->GetTitle(), m->GetMessage(), m->GetMessageDialogStyle()});
        if (m_accion) {
            const int r = m_accion(dialogo);
            if (r != wxID_NONE)
                return r;
        }
        return m_respuesta;
    }
    void Exit(wxDialog*) override {}

private:
    int m_respuesta;
    std::function<int(wxDialog*)> m_accion;
};

using Cajas = std::vector<std::pair<wxString, wxString>>;   // title, text

// The title and text of every message box it answered, in order.
inline Cajas Vistas(const CapturaDialogos& c)
{
    Cajas cajas;
    for (const CajaVista& v : c.cajas)
        cajas.emplace_back(v.titulo, v.mensaje);
    return cajas;
}

#endif
