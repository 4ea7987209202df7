#!/usr/bin/env bash
# Draws the program's pictures with ImageMagick and writes them beside this
# script: the built-in pictures as XPM (compiled into the program) and the
# installed pictures as PNG. Run by hand after changing a drawing; the
# results are kept in the repository so the build needs no ImageMagick.
#
#   resources/dibuja-imagenes.sh
set -euo pipefail

DIR=$(cd "$(dirname "$0")" && pwd)
XPM=$DIR/imagenes
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$XPM"

AZUL='#1257b3'
AZUL_OSCURO='#0b3a75'
VERDE='#2fa84f'
FUENTE=DejaVu-Sans-Bold
FUENTE_TEXTO=DejaVu-Sans

# xpm <png> <name>: the PNG as an XPM array named <name>_xpm, declared const
# so C++ takes it as it is.
xpm() {
  convert "$1" -depth 8 "$TMP/$2.xpm"
  sed -e "s/^static [^*]*\*[^[]*\[\]/static const char* const $2_xpm[]/" "$TMP/$2.xpm" >"$XPM/$2.xpm"
}

# boton <name> <drawing...>: a glossy blue square button of 27 x 27 with a
# white picture on it, drawn four times larger and scaled down so the edges
# come out smooth.
boton() {
  local nombre=$1
  shift
  convert -size 108x108 xc:none \
    -fill "$AZUL_OSCURO" -draw 'roundrectangle 1,1 106,106 20,20' \
    \( -size 98x98 gradient:'#8ccaff-#1257b3' \
       \( -size 98x98 xc:black -fill white -draw 'roundrectangle 0,0 97,97 16,16' \) \
       -alpha off -compose CopyOpacity -composite \) -geometry +5+5 -compose over -composite \
    \( -size 86x44 xc:none -fill 'rgba(255,255,255,0.40)' -draw 'roundrectangle 0,0 85,43 14,14' \) \
    -geometry +11+8 -composite \
    "$@" -resize 27x27 "$TMP/$nombre.png"
  xpm "$TMP/$nombre.png" "$nombre"
}

# Main window tools.
# Arrow pointing down and left into a box.
boton descargar_cartera -fill none -stroke white -strokewidth 9 \
  -draw 'polyline 34,40 22,40 22,88 70,88 70,76' -draw 'line 86,20 50,56' \
  -fill white -strokewidth 1 -draw 'polygon 36,72 38,42 66,70'
# Blank page with a plus sign.
boton registro_abonos -fill white -stroke "$AZUL_OSCURO" -strokewidth 2 \
  -draw 'polygon 26,14 64,14 80,30 80,94 26,94' -fill '#cfe3ff' -draw 'polygon 64,14 64,30 80,30' \
  -stroke none -fill "$VERDE" -draw 'rectangle 48,46 58,82' -draw 'rectangle 35,59 71,69'
# Ruled page with a tick.
boton corte_caja -fill white -stroke "$AZUL_OSCURO" -strokewidth 2 \
  -draw 'rectangle 24,14 82,94' -stroke '#7a9cc6' -strokewidth 3 \
  -draw 'line 32,30 74,30' -draw 'line 32,42 74,42' -draw 'line 32,54 74,54' -draw 'line 32,66 74,66' \
  -draw 'line 32,78 74,78' \
  -fill none -stroke "$VERDE" -strokewidth 10 -draw 'polyline 34,60 48,76 78,36'
# Arrow pointing up and right out of a box.
boton subir_abonos -fill none -stroke white -strokewidth 9 \
  -draw 'polyline 40,36 22,36 22,88 74,88 74,70' -draw 'line 44,66 78,32' \
  -fill white -strokewidth 1 -draw 'polygon 88,20 86,50 58,22'
# Open hand under a card with an upward arrow.
boton gestion -fill white -stroke "$AZUL_OSCURO" -strokewidth 2 \
  -draw 'roundrectangle 30,12 80,50 4,4' -stroke none -fill "$AZUL" \
  -draw 'polygon 55,18 67,32 59,32 59,44 51,44 51,32 43,32' \
  -fill white -stroke "$AZUL_OSCURO" -strokewidth 2 \
  -draw 'path "M 12,72 C 24,64 34,62 46,66 L 66,66 C 72,66 72,74 66,74 L 50,74 L 70,74 L 88,60 C 94,56 100,62 96,68 L 76,88 C 70,94 60,96 50,96 L 12,96 Z"'
# Pencil over a framed square.
boton cambiar_password -fill none -stroke white -strokewidth 7 -draw 'rectangle 18,34 74,90' \
  -stroke "$AZUL_OSCURO" -strokewidth 2 -fill '#ffd23f' -draw 'polygon 78,14 94,30 52,72 36,56' \
  -fill '#f4c99a' -draw 'polygon 36,56 52,72 30,78' -fill '#333333' -stroke none -draw 'polygon 30,78 36,76 32,72' \
  -fill '#e86a6a' -stroke "$AZUL_OSCURO" -strokewidth 2 -draw 'polygon 78,14 94,30 100,24 84,8'

# Login and preferences tools, and the save tool of the dialogs.
# Padlock.
boton iniciar_sesion -fill none -stroke white -strokewidth 10 -draw 'arc 34,14 74,62 180,360' \
  -draw 'line 34,38 34,50' -draw 'line 74,38 74,50' \
  -fill '#ffd23f' -stroke "$AZUL_OSCURO" -strokewidth 2 -draw 'roundrectangle 24,48 84,94 6,6' \
  -fill "$AZUL_OSCURO" -stroke none -draw 'circle 54,66 54,60' -draw 'polygon 51,68 57,68 59,84 49,84'
# Folder holding a page.
boton preferencias -fill '#e0a526' -stroke "$AZUL_OSCURO" -strokewidth 2 \
  -draw 'polygon 14,30 40,30 46,38 92,38 92,90 14,90' \
  -fill white -draw 'polygon 28,20 70,20 80,30 80,74 28,74' -stroke '#7a9cc6' -strokewidth 3 \
  -draw 'line 36,36 70,36' -draw 'line 36,46 70,46' -draw 'line 36,56 70,56' \
  -fill '#ffc43d' -stroke "$AZUL_OSCURO" -strokewidth 2 -draw 'polygon 14,52 92,52 92,90 14,90'
# Tray with a downward arrow.
boton guardar -fill none -stroke white -strokewidth 9 -draw 'polyline 18,62 18,88 90,88 90,62' \
  -fill white -strokewidth 1 -draw 'polygon 44,14 64,14 64,44 78,44 54,72 30,44 44,44'

# Cashier screen tools and the search tool.
# Magnifying glass.
boton buscar -fill none -stroke white -strokewidth 10 -draw 'circle 46,46 46,22' \
  -strokewidth 14 -draw 'line 64,64 88,88'
# Coin with a plus sign: money in.
boton deposito -fill '#ffd23f' -stroke "$AZUL_OSCURO" -strokewidth 3 -draw 'circle 54,54 54,20' \
  -stroke none -fill "$VERDE" -draw 'rectangle 49,34 59,74' -draw 'rectangle 34,49 74,59'
# Coin with a minus sign: money out.
boton retiro -fill '#ffd23f' -stroke "$AZUL_OSCURO" -strokewidth 3 -draw 'circle 54,54 54,20' \
  -stroke none -fill '#d83b3b' -draw 'rectangle 34,49 74,59'
# Red cross over a page.
boton cancelar -fill white -stroke "$AZUL_OSCURO" -strokewidth 2 -draw 'rectangle 26,14 82,94' \
  -stroke '#d83b3b' -strokewidth 12 -draw 'line 36,30 72,78' -draw 'line 72,30 36,78'
# Bank note: the loans.
boton ver_prestamos -fill '#9fe0a8' -stroke "$AZUL_OSCURO" -strokewidth 3 -draw 'rectangle 14,32 94,76' \
  -fill none -stroke "$VERDE" -strokewidth 5 -draw 'circle 54,54 54,40' -draw 'rectangle 22,40 86,68'
# Pile of coins: the savings.
boton ver_haberes -fill '#ffd23f' -stroke "$AZUL_OSCURO" -strokewidth 3 \
  -draw 'ellipse 54,80 30,10 0,360' -draw 'ellipse 54,64 30,10 0,360' -draw 'ellipse 54,48 30,10 0,360' \
  -draw 'ellipse 54,32 30,10 0,360'
# Printer with a page.
boton reimprimir -fill white -stroke "$AZUL_OSCURO" -strokewidth 2 -draw 'rectangle 34,14 74,44' \
  -fill '#d9d9d9' -draw 'roundrectangle 16,40 92,76 6,6' -fill white -draw 'rectangle 34,64 74,94' \
  -stroke '#7a9cc6' -strokewidth 3 -draw 'line 40,74 68,74' -draw 'line 40,84 68,84'
# Camera.
boton foto -fill '#333333' -stroke white -strokewidth 3 -draw 'roundrectangle 14,32 94,84 8,8' \
  -draw 'rectangle 38,22 62,32' -fill '#8ccaff' -draw 'circle 54,58 54,42'
# Page with a green tick.
boton registrar -fill white -stroke "$AZUL_OSCURO" -strokewidth 2 -draw 'rectangle 24,14 82,94' \
  -fill none -stroke "$VERDE" -strokewidth 12 -draw 'polyline 32,56 48,74 78,32'
# Circular arrow.
boton actualizar -fill none -stroke white -strokewidth 10 -draw 'arc 24,24 84,84 40,320' \
  -fill white -strokewidth 1 -draw 'polygon 70,16 92,40 62,46'
# Page marked PDF: every tool that makes a PDF file.
boton pdf -fill white -stroke "$AZUL_OSCURO" -strokewidth 2 \
  -draw 'polygon 26,10 66,10 84,28 84,98 26,98' -fill '#cfe3ff' -draw 'polygon 66,10 66,28 84,28' \
  -stroke none -fill '#c62828' -draw 'roundrectangle 14,50 94,82 6,6' \
  -font "$FUENTE" -pointsize 28 -fill white -annotate +22+76 'PDF'
# Ruled page with a pointing arrow: choosing a file or spreading an amount.
boton seleccionar -fill white -stroke "$AZUL_OSCURO" -strokewidth 2 \
  -draw 'polygon 30,12 66,12 80,26 80,94 30,94' -fill '#cfe3ff' -draw 'polygon 66,12 66,26 80,26' \
  -stroke '#7a9cc6' -strokewidth 3 -draw 'line 40,38 70,38' -draw 'line 40,50 70,50' -draw 'line 40,62 70,62' \
  -fill "$VERDE" -stroke "$AZUL_OSCURO" -strokewidth 2 -draw 'polygon 10,58 34,58 34,48 54,68 34,88 34,78 10,78'
# Page with a green ruled table marked CSV.
boton csv -fill white -stroke "$AZUL_OSCURO" -strokewidth 2 \
  -draw 'polygon 26,12 66,12 82,28 82,96 26,96' -fill '#cfe3ff' -draw 'polygon 66,12 66,28 82,28' \
  -stroke '#7a9cc6' -strokewidth 3 -draw 'line 34,34 74,34' -draw 'line 34,44 74,44' \
  -stroke none -fill "$VERDE" -draw 'rectangle 16,50 92,80' \
  -font "$FUENTE" -pointsize 26 -fill white -annotate +20+75 'CSV'

# Drop buttons of the lists, 14 x 15 on a clear ground: normal, pressed, hover.
flecha() {
  convert -size 14x15 xc:none -fill "$2" -draw "polygon 3,$((5 + $3)) 11,$((5 + $3)) 7,$((10 + $3))" \
    "$TMP/$1.png"
  xpm "$TMP/$1.png" "$1"
}
flecha boton_normal '#3c3c3c' 0
flecha boton_presionado '#000000' 1
flecha boton_encima "$AZUL" 0

# The maker's emblem: a blue rounded square holding a white K.
emblema() {
  local lado=$1 salida=$2
  convert -size 400x400 xc:none \
    -fill "$AZUL_OSCURO" -draw 'roundrectangle 0,0 399,399 70,70' \
    \( -size 380x380 gradient:'#5fb0ff-#0f4ea3' \
       \( -size 380x380 xc:black -fill white -draw 'roundrectangle 0,0 379,379 60,60' \) \
       -alpha off -compose CopyOpacity -composite \) -geometry +10+10 -compose over -composite \
    -fill white -draw 'polygon 100,80 160,80 160,180 250,80 322,80 214,196 330,320 254,320 160,216 160,320 100,320' \
    -resize "${lado}x${lado}" "$salida"
}

# The built-in splash: the maker's logo on a white ground, 800 x 394.
emblema 220 "$TMP/emblema.png"
convert -size 800x394 xc:white "$TMP/emblema.png" -geometry +70+87 -composite \
  -font "$FUENTE" -pointsize 96 -fill "$AZUL_OSCURO" -annotate +320+190 'KAVRO' \
  -font "$FUENTE_TEXTO" -pointsize 30 -fill '#4a4a4a' -annotate +324+242 'Software S.A. de C.V.' \
  -stroke "$AZUL" -strokewidth 4 -draw 'line 324,268 730,268' \
  -colors 48 +dither "$TMP/splash_incorporado.png"
xpm "$TMP/splash_incorporado.png" splash

# The installed splash "splash.png": the program's name over the maker's logo.
emblema 180 "$TMP/emblema180.png"
convert -size 800x394 gradient:'#ffffff-#dceaff' "$TMP/emblema180.png" -geometry +60+70 -composite \
  -font "$FUENTE" -pointsize 88 -fill "$AZUL_OSCURO" -annotate +280+150 'KAVRO' \
  -font "$FUENTE_TEXTO" -pointsize 30 -fill '#33465f' -annotate +284+200 'Caja de ahorro y préstamo' \
  -stroke "$AZUL" -strokewidth 4 -draw 'line 284,226 740,226' -stroke none \
  -font "$FUENTE_TEXTO" -pointsize 20 -fill '#4a4a4a' \
  -annotate +284+262 'Registro de movimientos, abonos y corte de caja' \
  -annotate +60+350 'Kavro Software S.A. de C.V.' \
  -define png:exclude-chunks=date,time "$DIR/splash.png"

# The main window's background "fondo.png": a soft blue ground with the
# emblem faint in a corner, scaled to the window's size when shown.
emblema 300 "$TMP/emblema300.png"
convert "$TMP/emblema300.png" -alpha on -channel A -evaluate multiply 0.12 +channel "$TMP/marca.png"
convert -size 1024x768 gradient:'#f7fbff-#c9dcf5' "$TMP/marca.png" -geometry +680+420 -composite \
  -font "$FUENTE" -pointsize 48 -fill 'rgba(11,58,117,0.18)' -annotate +60+720 'KAVRO' \
  -define png:exclude-chunks=date,time "$DIR/fondo.png"

# The report logo "kavro.png": emblem and name on white, 600 x 200.
emblema 170 "$TMP/emblema170.png"
convert -size 600x200 xc:white "$TMP/emblema170.png" -geometry +15+15 -composite \
  -font "$FUENTE" -pointsize 80 -fill "$AZUL_OSCURO" -annotate +205+118 'KAVRO' \
  -font "$FUENTE_TEXTO" -pointsize 22 -fill '#4a4a4a' -annotate +209+160 'Software S.A. de C.V.' \
  -define png:exclude-chunks=date,time "$DIR/kavro.png"

echo "dibuja-imagenes: $(ls "$XPM" | wc -l) XPM pictures and 3 PNG pictures written"
