# Sourced by scripts/test: a window manager on the tests' display, so that
# focus, activation and close boxes behave as on a cashier's desktop and real
# key presses reach the window that has the focus.
OPENBOX_LOG="$BUILD/openbox.log"
openbox --sm-disable >"$OPENBOX_LOG" 2>&1 &
OPENBOX_PID=$!
CLEANUP+=("kill $OPENBOX_PID")
for _ in $(seq 1 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || { echo "openbox did not start" >&2; exit 1; }
