#ifndef KAVRO_PLATFORM_WXPDFDOCUMENT_H
#define KAVRO_PLATFORM_WXPDFDOCUMENT_H

// The PDF document the report pages derive from: pages in a unit of their
// own (mm for the reports), text cells with the core fonts in WinAnsi
// encoding, pictures, the page-count alias and the XML layout writer, drawn
// with libharu.
//
// Positions are measured from the top-left corner of the page, as the report
// pages think of them; libharu's own origin (bottom-left, points) stays in
// here.

#include <hpdf.h>
#include <wx/defs.h>
#include <wx/string.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class cComposicionXml;
class cRenglones;

// Cell borders, added together.
enum
{
    wxPDF_BORDER_NONE = 0,
    wxPDF_BORDER_LEFT = 1,
    wxPDF_BORDER_TOP = 2,
    wxPDF_BORDER_RIGHT = 4,
    wxPDF_BORDER_BOTTOM = 8,
    wxPDF_BORDER_FRAME = 15
};

// Alignment of the text in a cell.
enum
{
    wxPDF_ALIGN_LEFT = 0,
    wxPDF_ALIGN_CENTER = 1,
    wxPDF_ALIGN_RIGHT = 2
};

struct wxPdfColour
{
    unsigned char r = 0, g = 0, b = 0;
    bool operator==(const wxPdfColour& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const wxPdfColour& o) const { return !(*this == o); }
};

class wxPdfDocument
{
public:
    // orientation: wxPORTRAIT or wxLANDSCAPE; unit: "mm", "cm", "in" or "pt";
    // format: wxPAPER_LETTER or wxPAPER_A4 (any other size is taken as A4).
    explicit wxPdfDocument(int orientation = wxPORTRAIT, const wxString& unit = "mm",
                           wxPaperSize format = wxPAPER_A4);
    virtual ~wxPdfDocument();

    wxPdfDocument(const wxPdfDocument&) = delete;
    wxPdfDocument& operator=(const wxPdfDocument&) = delete;

    // Called by AddPage at the start of every page and for the end of the
    // previous one; both write nothing here.
    virtual void Header() {}
    virtual void Footer() {}

    void SetAuthor(const wxString& author) { m_autor = author; }

    // family "Arial"/"Helvetica", "Times" or "Courier" (any case); style made
    // of "B" (bold) and "I" (italic), "" or "N" for regular; size in points.
    // An unknown family leaves the font as it was and gives false.
    bool SetFont(const wxString& family, const wxString& style = wxEmptyString, double size = 0);
    void SetFontSize(double size);
    double GetFontSize() const { return m_tam; }
    void SetFillColour(unsigned char r, unsigned char g, unsigned char b);

    // right < 0 means the same as left.
    void SetMargins(double left, double top, double right = -1);
    void SetLeftMargin(double margin);
    void SetRightMargin(double margin);
    void SetTopMargin(double margin);
    double GetLeftMargin() const { return m_margenIzq; }
    double GetRightMargin() const { return m_margenDer; }
    double GetTopMargin() const { return m_margenSup; }

    // With autoBreak a cell that would pass below the bottom margin starts a
    // new page first. The margin also bounds the XML writer, which breaks
    // its tables across pages either way.
    void SetAutoPageBreak(bool autoBreak, double margin = 0);
    double GetBreakMargin() const { return m_margenInf; }

    // Ends the current page (Footer) and starts a new one in the document's
    // orientation (Header); the font and colours current before the header
    // are restored after it. Nothing happens once the document is closed.
    void AddPage();
    int PageNo() const { return static_cast<int>(m_paginas.size()); }

    double GetPageWidth() const { return m_anchoPagina; }
    double GetPageHeight() const { return m_altoPagina; }

    double GetX() const { return m_x; }
    double GetY() const { return m_y; }
    void SetX(double x);
    // Cursor to the left margin at height y; a negative y counts from the
    // bottom edge.
    void SetY(double y);
    void SetXY(double x, double y);

    // One text cell at the cursor. width 0 reaches the right margin; border is
    // made of wxPDF_BORDER_*; ln 0 leaves the cursor at the right of the cell,
    // 1 moves it to the left margin below it, 2 below it; align is one of
    // wxPDF_ALIGN_*. The text is neither wrapped nor cut.
    void Cell(double w, double h, const wxString& txt = wxEmptyString, int border = wxPDF_BORDER_NONE, int ln = 0,
              int align = wxPDF_ALIGN_LEFT, int fill = 0);
    // Cursor to the left margin and h lower; h < 0 uses the line height (the
    // height of the last cell, or what SetLineHeight gave).
    void Ln(double h = -1);
    void SetLineHeight(double height) { m_ultimoAlto = height; }
    double GetLineHeight() const { return m_ultimoAlto; }

    // A PNG or JPEG picture with its top-left corner at (x, y); a width or
    // height of 0 keeps the picture's proportions (both 0: 72 dots per inch).
    // A file that is missing or cannot be read places nothing and gives false.
    bool Image(const wxString& file, double x, double y, double w = 0, double h = 0);

    // Every occurrence of alias in the texts of cells is replaced by the
    // number of pages when the document is saved.
    void AliasNbPages(const wxString& alias = "{nb}") { m_alias = alias; }

    // Lays out the XML layout markup from the cursor on (see
    // ComposicionXml.h). Ill-formed markup writes nothing and gives false.
    bool WriteXml(const wxString& markup);

    // Closes the document (one with no page gets one, with its header) and
    // writes it whole under a temporary name beside name, checked, then
    // renamed over name: a failed save leaves no empty or cut file. False
    // when the file cannot be written; SaveError() then says why.
    bool SaveAsFile(const wxString& name);
    const wxString& SaveError() const { return m_errorGuardado; }

    // The WinAnsi bytes of a text: ISO-8859-1 letters as themselves, the
    // typographic signs of the Windows code page at their places, control
    // characters as blanks and anything else as '?'.
    static std::string CodificaWinAnsi(const wxString& texto);
    static char CaracterWinAnsi(wchar_t c);

protected:
    bool InHeaderOrFooter() const { return m_enCabeceraOPie; }

private:
    friend class cComposicionXml;
    friend class cRenglones;

    struct cFuenteCargada
    {
        HPDF_Font fuente = nullptr;
        std::array<unsigned short, 256> anchos{};   // thousandths of the size
    };

    // A cell whose text carries the page-count alias, drawn at save time.
    struct cCeldaDiferida
    {
        size_t pagina;
        double x, y, w, h;
        int alineacion;
        int fuente;
        double tam;
        wxString texto;
    };

    static void HPDF_STDCALL ErrorDeLibreria(HPDF_STATUS error, HPDF_STATUS detalle, void* datos);

    // Index of a core face: family * 4 + bold + 2 * italic.
    static int IndiceFuente(int familia, bool negrita, bool cursiva) { return familia * 4 + negrita + 2 * cursiva; }
    cFuenteCargada& Fuente(int indice);
    // Width in user units of WinAnsi bytes in a face and size.
    double AnchoTexto(const char* bytes, size_t largo, int fuente, double tam);
    double AnchoTexto(const std::string& bytes, int fuente, double tam)
    {
        return AnchoTexto(bytes.data(), bytes.size(), fuente, tam);
    }

    // Drawing on the current page, in user units from the top-left corner.
    void DibujaTexto(double x, double base, int fuente, double tam, wxPdfColour color, const char* bytes);
    void DibujaLinea(double x1, double y1, double x2, double y2, double grosor, wxPdfColour color);
    void DibujaRelleno(double x, double y, double w, double h, wxPdfColour color);
    // The line width and colour of what is stroked next, set only when they change.
    void FijaTrazo(double grosor, wxPdfColour color);
    // The outline of a rectangle whose top-left corner is (x, y).
    void DibujaMarco(double x, double y, double w, double h, double grosor, wxPdfColour color);
    void TextoEnCelda(double x, double y, double w, double h, const std::string& bytes, int alineacion, int fuente,
                      double tam);
    // Forgets what has been set on the page, so the next drawing sets it again.
    void OlvidaEstadoPagina();

    void Cierra();

    HPDF_Doc m_pdf = nullptr;
    std::vector<HPDF_Page> m_paginas;
    HPDF_Page m_pagina = nullptr;
    double m_k;   // points per user unit
    double m_anchoPagina, m_altoPagina;
    double m_margenIzq, m_margenSup, m_margenDer, m_margenInf;
    double m_margenCelda;
    bool m_saltoAutomatico = false;
    double m_x, m_y;
    double m_ultimoAlto = 0;
    double m_inicioContenido = 0;   // the cursor's height after the last header
    bool m_enCabeceraOPie = false;
    bool m_cerrado = false;

    int m_familia = 0;
    bool m_negrita = false, m_cursiva = false;
    double m_tam = 12;
    wxPdfColour m_colorRelleno{255, 255, 255};
    std::array<std::unique_ptr<cFuenteCargada>, 12> m_fuentes;

    // What the current page has been given, to set each only when it
    // changes. Text and areas share the fill colour.
    int m_fuentePagina = -1;
    double m_tamPagina = -1;
    wxPdfColour m_rellenoPagina, m_lineaPagina;
    bool m_rellenoFijado = false, m_lineaFijada = false;
    double m_grosorPagina = -1;

    std::map<wxString, HPDF_Image> m_imagenes;   // nullptr: could not be read
    wxString m_errorGuardado;
    wxString m_autor;
    wxString m_alias;
    std::vector<cCeldaDiferida> m_diferidas;
};

#endif
