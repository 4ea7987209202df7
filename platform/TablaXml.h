#ifndef KAVRO_PLATFORM_TABLAXML_H
#define KAVRO_PLATFORM_TABLAXML_H

// A markup table while it is laid out.

#include "platform/AtributosXml.h"
#include "platform/ComposicionXml.h"

#include <algorithm>
#include <string_view>
#include <vector>

// A table being laid out: its rows by section, its columns, and the group
// of rows being laid out (the rows that row spans bind together, placed as
// one band) with its cells. The cells are placed on the columns group by
// group, so that a long table never holds more than one group's cells.
struct cComposicionXml::cTabla
{
    struct cSeccion
    {
        bool cabecera;
        size_t primera, ultima;   // its rows
        std::wstring_view impar, par;
    };
    struct cFila
    {
        const cNodoXml* tr;
        uint32_t seccion;
    };
    struct cCelda
    {
        const cNodoXml* td;
        int fila, columna, colspan, rowspan;
        double altoContenido;
        uint32_t desde, hasta;   // its content, laid out from the top of its box
    };

    int indice = 0;
    bool borde = false;        // the table's border around every cell
    double relleno = 0;        // between a cell's edge and its content
    int valign = 1;            // the cells' vertical alignment, unless their own
    std::vector<double> anchos;     // by column; < 0: not given
    std::vector<double> xColumna;   // each column's left edge from the table's; the table's width last
    double x0 = 0;                  // the table's left edge
    int columnas = 0;               // the most a row's cells may take
    std::vector<cSeccion> secciones;
    std::vector<cFila> filas;
    std::vector<int> libreDesde;    // by column: the first row a span from above leaves free

    // The group: its rows inicio to fin and their cells.
    size_t inicio = 0, fin = 0;
    std::vector<cCelda> celdas;
    std::vector<cPrimitiva> contenido;   // its cells' content, each from the top of its box
    std::vector<double> yFila;           // the top of each of its rows from its top; its height last

    // The last background read: its text in the document and its colour.
    std::wstring_view fondoLeido;
    bool fondoValido = false;
    wxPdfColour colorLeido;

    // Ready for a new table; the room of the last one is kept.
    void Empieza()
    {
        anchos.clear();
        xColumna.clear();
        secciones.clear();
        filas.clear();
        libreDesde.clear();
        celdas.clear();
        contenido.clear();
        yFila.clear();
        fondoLeido = {};
        fondoValido = false;
    }

    double Arriba(const cCelda& c) const { return yFila[c.fila - inicio]; }
    double Abajo(const cCelda& c) const { return yFila[c.fila - inicio + c.rowspan]; }
    const cSeccion& Seccion(size_t fila) const { return secciones[filas[fila].seccion]; }

    // Makes the rows from primera on one section.
    void CierraSeccion(size_t primera, bool cabecera, std::wstring_view imparSeccion, std::wstring_view parSeccion)
    {
        if (primera >= filas.size())
            return;
        for (size_t i = primera; i < filas.size(); ++i)
            filas[i].seccion = static_cast<uint32_t>(secciones.size());
        secciones.push_back(cSeccion{cabecera, primera, filas.size() - 1, imparSeccion, parSeccion});
    }

    // Places the cells of row f left to right in the first column not taken
    // by a row span from above (libre says which rows each column's spans
    // take); spans are held inside the table and its sections. Each cell
    // goes to salida when there is one. Gives the number of columns the
    // row's cells reach.
    int CeldasDeFila(const cDocumentoXml& xml, size_t f, std::vector<int>& libre, std::vector<cCelda>* salida) const
    {
        const int fila = static_cast<int>(f);
        const int finSeccion = static_cast<int>(Seccion(f).ultima);
        int c = 0, usadas = 0;
        for (int32_t h = filas[f].tr->PrimerHijo(); h >= 0; h = xml.Nodo(h).siguiente) {
            const cNodoXml& td = xml.Nodo(h);
            if (td.etiqueta != cEtiqueta::Td)
                continue;
            while (c < static_cast<int>(libre.size()) && libre[c] > fila)
                ++c;
            if (c >= columnas)
                break;
            const int colspan = std::min(atributos::Entero(xml.Atributo(td, cAtributoXml::Colspan), 1, 1, 1000), columnas - c);
            const int rowspan =
                std::min(atributos::Entero(xml.Atributo(td, cAtributoXml::Rowspan), 1, 1, 100000), finSeccion - fila + 1);
            if (static_cast<int>(libre.size()) < c + colspan)
                libre.resize(c + colspan, 0);
            for (int i = c; i < c + colspan; ++i)
                libre[i] = fila + rowspan;
            if (salida)
                salida->push_back(cCelda{&td, fila, c, colspan, rowspan, 0, 0, 0});
            c += colspan;
            usadas = std::max(usadas, c);
        }
        return usadas;
    }

    // The number of columns the cells of all rows take.
    int ColumnasUsadas(const cDocumentoXml& xml) const
    {
        std::vector<int> libre;
        int usadas = 0;
        for (size_t f = 0; f < filas.size(); ++f)
            usadas = std::max(usadas, CeldasDeFila(xml, f, libre, nullptr));
        return usadas;
    }

    // The group that starts at row inicio: the rows its row spans reach,
    // and their cells.
    void Agrupa(const cDocumentoXml& xml)
    {
        celdas.clear();
        fin = inicio;
        for (size_t f = inicio; f <= fin; ++f) {
            const size_t antes = celdas.size();
            CeldasDeFila(xml, f, libreDesde, &celdas);
            for (size_t i = antes; i < celdas.size(); ++i)
                fin = std::max(fin, static_cast<size_t>(celdas[i].fila + celdas[i].rowspan - 1));
        }
    }
};

#endif
