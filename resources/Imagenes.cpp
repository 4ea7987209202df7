/*
 * Turns the XPM pictures compiled into the program into bitmaps on request. ImagenIncorporada
 * looks each picture up in a map kept for the run and decodes it with Decodifica only on a miss. A
 * wxModule empties the map when the toolkit shuts down, and the splash picture never enters it.
 */
#include "resources/Imagenes.h"

#include "imagenes/boton_encima.xpm"
#include "imagenes/boton_normal.xpm"
#include "imagenes/boton_presionado.xpm"
#include "imagenes/cambiar_password.xpm"
#include "imagenes/corte_caja.xpm"
#include "imagenes/csv.xpm"
#include "imagenes/descargar_cartera.xpm"
#include "imagenes/gestion.xpm"
#include "imagenes/guardar.xpm"
#include "imagenes/iniciar_sesion.xpm"
#include "imagenes/pdf.xpm"
#include "imagenes/preferencias.xpm"
#include "imagenes/registro_abonos.xpm"
#include "imagenes/reimprimir.xpm"
#include "imagenes/seleccionar.xpm"
#include "imagenes/splash.xpm"
#include "imagenes/subir_abonos.xpm"
#include "imagenes/buscar.xpm"
#include "imagenes/deposito.xpm"
#include "imagenes/retiro.xpm"
#include "imagenes/cancelar.xpm"
#include "imagenes/ver_prestamos.xpm"
#include "imagenes/ver_haberes.xpm"
#include "imagenes/foto.xpm"
#include "imagenes/registrar.xpm"
#include "imagenes/actualizar.xpm"

#include <wx/module.h>

#include <map>

namespace {

// Each enumerator has its own case, one per included picture.
wxBitmap Decodifica(Imagen imagen)
{
    switch (imagen) {
    case Imagen::DescargarCartera: return wxBitmap(descargar_cartera_xpm);
    case Imagen::RegistroAbonos: return wxBitmap(registro_abonos_xpm);
    case Imagen::CorteCaja: return wxBitmap(corte_caja_xpm);
    case Imagen::SubirAbonos: return wxBitmap(subir_abonos_xpm);
    case Imagen::Gestion: return wxBitmap(gestion_xpm);
    case Imagen::CambiarPassword: return wxBitmap(cambiar_password_xpm);
    case Imagen::IniciarSesion: return wxBitmap(iniciar_sesion_xpm);
    case Imagen::Preferencias: return wxBitmap(preferencias_xpm);
    case Imagen::Guardar: return wxBitmap(guardar_xpm);
    case Imagen::Pdf: return wxBitmap(pdf_xpm);
    case Imagen::Seleccionar: return wxBitmap(seleccionar_xpm);
    case Imagen::Csv: return wxBitmap(csv_xpm);
    case Imagen::BotonNormal: return wxBitmap(boton_normal_xpm);
    case Imagen::BotonPresionado: return wxBitmap(boton_presionado_xpm);
    case Imagen::BotonEncima: return wxBitmap(boton_encima_xpm);
    case Imagen::Splash: return wxBitmap(splash_xpm);
    case Imagen::Buscar: return wxBitmap(buscar_xpm);
    case Imagen::Deposito: return wxBitmap(deposito_xpm);
    case Imagen::Retiro: return wxBitmap(retiro_xpm);
    case Imagen::Cancelar: return wxBitmap(cancelar_xpm);
    case Imagen::VerPrestamos: return wxBitmap(ver_prestamos_xpm);
    case Imagen::VerHaberes: return wxBitmap(ver_haberes_xpm);
    case Imagen::Reimprimir: return wxBitmap(reimprimir_xpm);
    case Imagen::Foto: return wxBitmap(foto_xpm);
    case Imagen::Registrar: return wxBitmap(registrar_xpm);
    case Imagen::Actualizar: return wxBitmap(actualizar_xpm);
    }
    // Reached only for a value that names no enumerator; it gives an empty, invalid bitmap.
    return wxBitmap();
}

// The pictures decoded so far, emptied when the toolkit ends (a bitmap must
// not outlive it).
std::map<Imagen, wxBitmap>& Decodificadas()
{
    // A function-local static: the map is made on the first call, empty.
    static std::map<Imagen, wxBitmap> decodificadas;
    return decodificadas;
}

class cModuloImagenes : public wxModule
{
public:
    // Returning true lets start-up go on; returning false would make the toolkit's initialisation
    // fail.
    bool OnInit() override { return true; }
    // Runs during the toolkit's shutdown, while bitmaps can still be released.
    void OnExit() override { Decodificadas().clear(); }

private:
    wxDECLARE_DYNAMIC_CLASS(cModuloImagenes);
};

// Registers the module with the toolkit's class information, so that the toolkit creates it and
// calls OnInit and OnExit without any explicit call.
wxIMPLEMENT_DYNAMIC_CLASS(cModuloImagenes, wxModule);

} // namespace

wxBitmap ImagenIncorporada(Imagen imagen)
{
    // The splash picture is shown once, at start-up; it is not kept.
    if (imagen == Imagen::Splash)
        return Decodifica(imagen);
    // Every other picture is decoded once per run: the bitmaps share the
    // decoded pixels, and a change to one (a mask) copies them first.
    auto& decodificadas = Decodificadas();
    // On a miss the picture is decoded and stored. The cached bitmap is then returned by value,
    // sharing its pixels with the copy in the map.
    auto i = decodificadas.find(imagen);
    if (i == decodificadas.end())
        i = decodificadas.emplace(imagen, Decodifica(imagen)).first;
    return i->second;
}
