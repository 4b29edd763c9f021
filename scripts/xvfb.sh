# Sourced by the scripts that need an X display: starts a private Xvfb on a
# free display number (Xvfb picks it) unless DISPLAY is already set, and
# exports DISPLAY. XVFB_PID is set when this started one.
start_private_xvfb() {
  XVFB_PID=""
  if [ -n "${DISPLAY:-}" ]; then return 0; fi
  local fd_file
  fd_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 100); do
    if [ -s "$fd_file" ]; then break; fi
    sleep 0.1
  done
  if [ ! -s "$fd_file" ]; then
    echo "Xvfb did not start" >&2
    rm -f "$fd_file"
    return 1
  fi
  export DISPLAY=":$(head -n1 "$fd_file" | tr -d '[:space:]')"
  rm -f "$fd_file"
}
