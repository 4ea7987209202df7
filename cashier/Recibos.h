#ifndef KAVRO_CASHIER_RECIBOS_H
#define KAVRO_CASHIER_RECIBOS_H

// The receipts of a folio, printed as text on a receipt printer or as the
// filled PDF form. The server says what kind of folio it is, which movements
// it covers and the text of every receipt; the program only walks the
// movements, fetches each receipt and hands it to the printer or to pdftk.
// Everything happens in the program's working folder.

#include "data/Recibos.h"

#include <wx/string.h>

#include <string>
#include <vector>

class cFecha;
class wxWindow;

// The receipt readers of one kind of folio.
struct cFuncionesRecibo
{
    LeeRecibo texto;   // plain text for the receipt printer
    LeeRecibo fdf;     // FDF text that fills "recibo.pdf"
};

// 1 loan disbursement, 2 ordinary receipt, 3 group loan payment; nullptr for
// any other type, which prints nothing.
const cFuncionesRecibo* FuncionesRecibo(int tipo);

// What the server says about the folio to print.
struct cFolioRecibo
{
    int tipo = 0;          // 0 when there is no such folio
    long referencia = 0;   // first argument of the movement and receipt functions
    wxString serie;
};

// Traces "Reimprimiendo folio" and asks the server for the folio of that
// date, number (the leading digits of the text; 0 without any) and series;
// for a printable kind it then keeps the folio's movements in
// gResultadoMovimientos.
cFolioRecibo LeeFolioRecibo(const cFecha& fecha, const wxString& folio, const wxString& serie);

// The rows that start a receipt: a row whose receipt key differs from the
// previous row's (the key before the first row is 0).
std::vector<int> FilasDeRecibo(const std::vector<int>& claves);

// Deletes the page files "recibo-*.pdf" of an earlier print from the working
// folder (not its subfolders), tracing the path of each; one that cannot be
// deleted is left and the others still go. Files of other names stay.
void BorraRecibos();

// The page file of the receipt that starts at a row: "recibo-%02i.pdf".
wxString NombrePagina(int fila);

// Writes the server's FDF text as one line with a CR LF end, UTF-8 without
// BOM, through a temporary file that then replaces ruta. False when the file
// could not be written, with the reason in motivo when it is given.
bool EscribeFdf(const wxString& ruta, const wxString& texto, wxString* motivo = nullptr);

// pdftk fills the form from the FDF file ("-": its standard input) into one
// page, and joins the pages, in the order given, into one file. Paths
// should be absolute.
std::vector<std::string> ArgumentosLlenado(const wxString& forma, const wxString& fdf, const wxString& pagina);
std::vector<std::string> ArgumentosUnion(const std::vector<wxString>& paginas, const wxString& salida);

// The start-up options of pdftk's Java runtime, set in its environment
// (JAVA_TOOL_OPTIONS) only, ahead of its class-data archive: the quick
// compiler alone (a run is short), and the runtime's own messages to
// standard error, never into the trace on standard output.
extern const char* const kOpcionesJavaPdftk;

// The text handler of the receipt dialogs: for each receipt of the folio,
// fetches its text, asks for the printer (modal on padre) and prints it raw.
void ImprimeRecibosTexto(wxWindow* padre, const cFecha& fecha, const wxString& folio, const wxString& serie);

// The PDF handler of the receipt dialogs: fills one page per receipt, joins
// them into "recibot.pdf" and opens it with the desktop. Any failure (no
// form, a receipt without text, a pdftk run that fails or leaves no file, a
// folio without receipts) shows "Error al generar formato, Verifique !!!"
// with its cause, in one box, and opens nothing; a page or joined file that
// pdftk leaves cut short is deleted. True when "recibot.pdf" was made and handed to the
// desktop.
bool ImprimeRecibosPdf(wxWindow* padre, const cFecha& fecha, const wxString& folio, const wxString& serie);

#endif
