# Sourced by scripts/test: a CUPS scheduler of the tests' own. Its
# configuration, spool, logs and socket live under the build folder; it
# listens on that socket only, and no system service or configuration is
# read or touched. The tests reach it through CUPS_SERVER and CUPS_SERVERROOT.
#
# Two raw queues stand for the counter's printers: "Recibos" (the default)
# and "Mostrador". The tests that print make queues of their own whose
# device is a listener they start.

CUPS_DIR="$BUILD/cups"
rm -rf "$CUPS_DIR"
mkdir -p "$CUPS_DIR"/{etc/ppd,etc/ssl,spool/tmp,cache,state,log}
chmod 755 "$CUPS_DIR"

CUPS_USER_LINES=""
if [ "$(id -u)" -eq 0 ]; then
  # As root the scheduler runs the backends as lp, like the packaged one.
  CUPS_USER_LINES=$'User lp\nGroup lp'
fi

cat >"$CUPS_DIR/etc/cups-files.conf" <<CONF
ServerRoot $CUPS_DIR/etc
StateDir $CUPS_DIR/state
CacheDir $CUPS_DIR/cache
RequestRoot $CUPS_DIR/spool
TempDir $CUPS_DIR/spool/tmp
ErrorLog $CUPS_DIR/log/error_log
AccessLog $CUPS_DIR/log/access_log
PageLog $CUPS_DIR/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
SystemGroup root
FileDevice No
Printcap $CUPS_DIR/printcap
$CUPS_USER_LINES
CONF

cat >"$CUPS_DIR/etc/cupsd.conf" <<CONF
Listen $CUPS_DIR/cups.sock
Browsing No
BrowseLocalProtocols none
WebInterface No
LogLevel info
MaxLogSize 0
PreserveJobHistory Yes
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

# The clients read their settings from here, never from /etc/cups.
echo "ServerName $CUPS_DIR/cups.sock" >"$CUPS_DIR/etc/client.conf"
export CUPS_SERVER="$CUPS_DIR/cups.sock"
export CUPS_SERVERROOT="$CUPS_DIR/etc"
unset LPDEST PRINTER

cupsd -f -c "$CUPS_DIR/etc/cupsd.conf" -s "$CUPS_DIR/etc/cups-files.conf" \
  >"$CUPS_DIR/log/cupsd.out" 2>&1 &
CUPSD_PID=$!
CLEANUP+=("kill $CUPSD_PID")
for _ in $(seq 1 100); do
  lpstat -r >/dev/null 2>&1 && break
  kill -0 "$CUPSD_PID" 2>/dev/null || break
  sleep 0.1
done
if ! lpstat -r >/dev/null 2>&1; then
  echo "the CUPS scheduler did not start:" >&2
  cat "$CUPS_DIR/log/cupsd.out" "$CUPS_DIR/log/error_log" >&2 2>/dev/null || true
  exit 1
fi

# Raw queues (no driver): the scheduler hands their jobs to the device untouched.
lpadmin -p Recibos -E -v "socket://127.0.0.1:$(free_port)" -D "Impresora de recibos" -L "Caja 1" 2>/dev/null
lpadmin -p Mostrador -E -v "socket://127.0.0.1:$(free_port)" -D "Impresora del mostrador" -L "Caja 2" 2>/dev/null
lpadmin -d Recibos
