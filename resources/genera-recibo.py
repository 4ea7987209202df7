#!/usr/bin/python3
# Draws the fillable receipt form "recibo.pdf": half a letter sheet, landscape,
# with the institution's heading, the folio box, the client band, a table of
# movement lines, the total with the amount in words and the cashier's line.
# Every value is an AcroForm text field that pdftk fills from the server's
# FDF text; the field names are the ones the server writes.
#
#   /usr/bin/python3 resources/genera-recibo.py        (writes resources/recibo.pdf)
#
# The result is kept in the repository beside this script, so the build and
# the program need no Python; run it again after changing the form. The
# output is the same byte for byte on every run.

import os
import sys

from reportlab.lib.colors import Color, black, white
from reportlab.lib.units import mm
from reportlab.pdfgen import canvas

# Movement lines on one receipt; the server sums whatever does not fit into
# the last one.
LINEAS = 10

ANCHO, ALTO = 612, 396
MARGEN = 10 * mm
AZUL = Color(0.07, 0.34, 0.70)
GRIS = Color(0.93, 0.93, 0.93)
TRANSPARENTE = Color(0, 0, 0, alpha=0)


def campo(c, nombre, x, y, ancho, alto, tam=9, alineacion=0, descripcion="", color=black, lineas=False):
    """One text field without border or ground of its own; alineacion is the
    field's quadding (0 left, 1 centred, 2 right); lineas makes it a
    multi-line field whose text wraps at the blanks."""
    agrega = c._addAnnotation

    def con_alineacion(anotacion, *args, **kwargs):
        # reportlab has no argument for the quadding; the field's dictionary
        # gets it on its way to the page.
        if alineacion:
            anotacion.dict["Q"] = alineacion
        return agrega(anotacion, *args, **kwargs)

    c._addAnnotation = con_alineacion
    c.acroForm.textfield(
        name=nombre,
        tooltip=descripcion or nombre,
        x=x,
        y=y,
        width=ancho,
        height=alto,
        fontName="Helvetica",
        fontSize=tam,
        borderWidth=0,
        borderStyle="solid",
        borderColor=None,
        fillColor=TRANSPARENTE,
        textColor=color,
        forceBorder=False,
        relative=False,
        maxlen=0,
        fieldFlags="multiline" if lineas else "",
        annotationFlags="print",
    )
    c._addAnnotation = agrega


def etiqueta(c, texto, x, y, tam=7, negrita=False, color=black):
    c.setFillColor(color)
    c.setFont("Helvetica-Bold" if negrita else "Helvetica", tam)
    c.drawString(x, y, texto)


def dibuja(salida):
    c = canvas.Canvas(salida, pagesize=(ANCHO, ALTO), invariant=1)
    c.setTitle("Recibo")
    c.setAuthor("Kavro")
    c.setSubject("Recibo de caja")
    izquierda, derecha = MARGEN, ANCHO - MARGEN
    arriba = ALTO - MARGEN

    # Heading band: institution and branch on the left, folio box on the right.
    c.setFillColor(AZUL)
    c.rect(izquierda, arriba - 40, derecha - izquierda, 40, stroke=0, fill=1)
    c.setFillColor(white)
    campo(c, "institucion", izquierda + 6, arriba - 20, 370, 16, tam=11, descripcion="Institución", color=white)
    campo(c, "sucursal", izquierda + 6, arriba - 37, 370, 14, tam=8, descripcion="Sucursal", color=white)
    c.setFillColor(white)
    c.roundRect(derecha - 160, arriba - 36, 154, 32, 4, stroke=0, fill=1)
    etiqueta(c, "FOLIO", derecha - 154, arriba - 13, 6, True, AZUL)
    campo(c, "folio", derecha - 130, arriba - 20, 120, 14, tam=10, descripcion="Folio")
    etiqueta(c, "FECHA", derecha - 154, arriba - 30, 6, True, AZUL)
    campo(c, "fecha", derecha - 130, arriba - 35, 120, 13, tam=8, descripcion="Fecha")

    # Title of the kind of receipt and the client band.
    y = arriba - 58
    campo(c, "titulo", izquierda, y, derecha - izquierda, 14, tam=10, alineacion=1, descripcion="Tipo de recibo")
    y -= 22
    c.setFillColor(GRIS)
    c.rect(izquierda, y - 4, derecha - izquierda, 20, stroke=0, fill=1)
    etiqueta(c, "CLIENTE", izquierda + 4, y + 4, 6, True, AZUL)
    campo(c, "clave", izquierda + 40, y - 2, 70, 16, tam=9, descripcion="Clave del cliente")
    campo(c, "nombre", izquierda + 116, y - 2, derecha - izquierda - 120, 16, tam=9, descripcion="Nombre")

    # Movement table.
    y -= 22
    c.setStrokeColor(AZUL)
    c.setLineWidth(0.8)
    c.line(izquierda, y + 10, derecha, y + 10)
    etiqueta(c, "MOVIMIENTO", izquierda + 4, y + 1, 6, True, AZUL)
    etiqueta(c, "CONTRATO / PRÉSTAMO", izquierda + 200, y + 1, 6, True, AZUL)
    etiqueta(c, "IMPORTE", derecha - 50, y + 1, 6, True, AZUL)
    c.line(izquierda, y - 3, derecha, y - 3)
    alto_linea = 15
    for i in range(1, LINEAS + 1):
        fila = y - 3 - i * alto_linea
        if i % 2 == 0:
            c.setFillColor(GRIS)
            c.rect(izquierda, fila, derecha - izquierda, alto_linea, stroke=0, fill=1)
        campo(c, f"tipo{i}", izquierda + 2, fila + 1, 194, alto_linea - 2, tam=8, descripcion=f"Movimiento {i}")
        campo(c, f"contrato{i}", izquierda + 198, fila + 1, 200, alto_linea - 2, tam=8, descripcion=f"Contrato {i}")
        campo(c, f"importe{i}", derecha - 120, fila + 1, 118, alto_linea - 2, tam=8, alineacion=2,
              descripcion=f"Importe {i}")
    y = y - 3 - LINEAS * alto_linea
    c.setStrokeColor(AZUL)
    c.line(izquierda, y, derecha, y)

    # Total, amount in words, cashier.
    y -= 18
    etiqueta(c, "TOTAL", derecha - 170, y + 4, 8, True, AZUL)
    campo(c, "total", derecha - 120, y, 118, 16, tam=10, alineacion=2, descripcion="Total")
    # The amount in words of the largest amount (below a billion pesos, with
    # every group of three digits at its longest) takes about 760 points at
    # this size: the field wraps it on up to three lines, so it is never cut.
    campo(c, "letra", izquierda, y - 14, derecha - izquierda - 180, 30, tam=8, descripcion="Importe con letra",
          lineas=True)
    y -= 40
    c.setStrokeColor(black)
    c.setLineWidth(0.5)
    c.line(izquierda, y + 14, izquierda + 180, y + 14)
    etiqueta(c, "CAJERO", izquierda, y + 4, 6, True, AZUL)
    campo(c, "cajero", izquierda + 34, y, 260, 13, tam=8, descripcion="Serie y nombre del cajero")
    c.line(derecha - 180, y + 14, derecha, y + 14)
    etiqueta(c, "FIRMA DEL CLIENTE", derecha - 180, y + 4, 6, True, AZUL)

    c.showPage()
    c.save()


if __name__ == "__main__":
    dibuja(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "recibo.pdf"))
