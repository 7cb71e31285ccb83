# Window tests: the real app process on a private X server (Xvfb), played from
# outside with real pointer and key events (xdotool), read back from the shown
# widget tree it keeps writing (`palquin --observe DIR`: DIR/tree.txt, one line per
# shown widget with `rect=x,y,w,h` in window pixels) and from screenshots.
#
# Source this file, then:
#   win_start PALQUIN LOCAL-SERVER      # fresh X display, fresh world, fresh device
#   win_wait 'Canvas "HomeCanvas"'      # until the tree matches (grep -E), or fail
#   win_click Login/RegisterAsGuestPlace/RegisterAsGuest   # a widget by path, at its centre
#   win_type "salam"; win_key Return    # into the focused field; a key by X name
#   win_shot home                       # $WIN_OUT/home.png, the frame as drawn
#   win_gone 'Object "Dialog"'          # until nothing matches
#   win_finish                          # prints the legibility table; fails on a fault
# A failed step prints the tree and the app's log and exits non-zero; win_start
# sets the trap that stops everything it started.
#
# Paths are widget names joined by '/', as UiDriver takes them: the last names of
# the widget's path from its root, so "RegisterAsGuest" alone will do when no
# other shown widget has that name; the first shown match in drawing order wins.
# Every wait polls the tree (written every few frames) up to WIN_LIMIT seconds
# (default 90: the sanitizer build on a busy machine is slow), never a fixed
# sleep: add a scenario by writing its clicks and the tree lines each one leads to.
#
# WIN_OUT (default: a scratch folder) keeps the screenshots and the last tree.
#
# Legibility: every screen a scenario takes a screenshot of is audited from its
# tree. Sizes are read in sp of the 1080x1920 design (3 design pixels each):
# every label at least 12 sp, its contrast against what it is drawn on at
# least 4.5:1 (3:1 from 24 sp), and no text spilling out of its box (the
# theme's own test keeps body and answer text at 16 sp). win_finish prints one
# row per screen (labels, smallest size, lowest contrast, faults) and fails
# when any screen has a fault, listing each.

WIN_LIMIT="${WIN_LIMIT:-90}"
WIN_PIDS=()
WIN_WORK=""
WIN_DIR=""
WIN_ID=""
WIN_DISPLAY=""
WIN_AUDIT=()      # one table row per audited screen
WIN_FAULTS=()     # "screen: label: what"

win_fail() {
  echo "window test: $*" >&2
  if [[ -n "$WIN_DIR" && -f "$WIN_DIR/tree.txt" ]]; then
    echo "--- the shown tree" >&2
    cat "$WIN_DIR/tree.txt" >&2
  fi
  if [[ -n "$WIN_WORK" && -f "$WIN_WORK/app.log" ]]; then
    echo "--- the app's log (last lines)" >&2
    tail -n 40 "$WIN_WORK/app.log" >&2
  fi
  if [[ -n "$WIN_WORK" && -s "$WIN_WORK/xvfb.log" ]]; then
    echo "--- the X server's log (last lines)" >&2
    tail -n 20 "$WIN_WORK/xvfb.log" >&2
  fi
  exit 1
}

win_cleanup() {
  local i
  for ((i = ${#WIN_PIDS[@]} - 1; i >= 0; i--)); do
    kill "${WIN_PIDS[$i]}" 2>/dev/null || true
    wait "${WIN_PIDS[$i]}" 2>/dev/null || true
  done
  WIN_PIDS=()
  if [[ -n "$WIN_WORK" ]]; then
    [[ -f "$WIN_DIR/tree.txt" && -n "${WIN_OUT:-}" ]] && cp "$WIN_DIR/tree.txt" "$WIN_OUT/last-tree.txt"
    rm -rf "$WIN_WORK"
  fi
}

# Polls `test` (a command) every tenth of a second until it succeeds or WIN_LIMIT passes
# (or the app, once started, stops).
win_poll() {
  local what="$1"
  shift
  local deadline=$((SECONDS + WIN_LIMIT))
  until "$@"; do
    ((SECONDS < deadline)) || win_fail "gave up after ${WIN_LIMIT} s waiting for $what"
    [[ -z "${WIN_APP:-}" ]] || kill -0 "$WIN_APP" 2>/dev/null || win_fail "the app stopped while waiting for $what"
    sleep 0.1
  done
}

win_start() {
  local app="$1" server_bin="$2"
  command -v Xvfb >/dev/null || { echo "window test: no Xvfb"; exit 77; }
  command -v xdotool >/dev/null || { echo "window test: no xdotool"; exit 77; }
  local root
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
  WIN_WORK="$(mktemp -d)"
  WIN_DIR="$WIN_WORK/observe"
  WIN_OUT="${WIN_OUT:-$WIN_WORK/out}"
  mkdir -p "$WIN_DIR" "$WIN_OUT"
  trap win_cleanup EXIT

  # A display of our own: Xvfb picks a free number and writes it once it listens.
  Xvfb -displayfd 3 -screen 0 600x1000x24 -nolisten tcp 3>"$WIN_WORK/display" >"$WIN_WORK/xvfb.log" 2>&1 &
  WIN_PIDS+=($!)
  local deadline=$((SECONDS + 30))
  until [[ -s "$WIN_WORK/display" ]]; do
    ((SECONDS < deadline)) || win_fail "Xvfb gave no display number"
    sleep 0.1
  done
  WIN_DISPLAY=":$(head -n 1 "$WIN_WORK/display")"
  export DISPLAY="$WIN_DISPLAY"
  # The server answers a client before the app is let in: an app that cannot reach
  # it would not fail, it would run on without a window.
  win_poll "the X server on $WIN_DISPLAY to answer" win_x_answers

  "$root/scripts/local-cipher" "$(dirname "$app")"
  "$server_bin" --port 0 --state "$WIN_WORK/world.json" >"$WIN_WORK/server.log" 2>&1 &
  WIN_PIDS+=($!)
  deadline=$((SECONDS + 30))
  until [[ -s "$WIN_WORK/server.log" ]]; do
    ((SECONDS < deadline)) || win_fail "the local server did not start"
    sleep 0.1
  done
  local address
  address="$(head -n 1 "$WIN_WORK/server.log")"
  [[ "$address" == http://127.0.0.1:* ]] || win_fail "no local server address: $address"
  win_launch "$app"
}

# win_launch PALQUIN: starts the app on the device and world of this scenario (again
# after a kill, as a person reopens it) and waits for its window and first tree.
# SDL is held to X11, so an app that cannot open its window says so instead of
# drawing where nobody sees.
win_launch() {
  rm -f "$WIN_DIR/tree.txt"
  XDG_DATA_HOME="$WIN_WORK/device" PALQUIN_SERVER="$(head -n 1 "$WIN_WORK/server.log")" PALQUIN_API_VERSION=2 \
    SDL_VIDEODRIVER=x11 "$1" --observe "$WIN_DIR" >>"$WIN_WORK/app.log" 2>&1 &
  WIN_APP=$!
  WIN_PIDS+=($WIN_APP)
  win_poll "the app's window" win_window_or_headless
  grep -q "running headless" "$WIN_WORK/app.log" && win_fail "the app opened no window"
  win_wait '^frame '
}

win_x_answers() { xdotool getdisplaygeometry >/dev/null 2>&1; }

win_window_or_headless() { win_find_window || grep -q "running headless" "$WIN_WORK/app.log"; }

win_find_window() {
  WIN_ID="$(xdotool search --onlyvisible --name '^Palquin$' 2>/dev/null | head -n 1)"
  [[ -n "$WIN_ID" ]]
}

win_matches() { grep -Eq -- "$1" "$WIN_DIR/tree.txt" 2>/dev/null; }
win_absent() { [[ -f "$WIN_DIR/tree.txt" ]] && ! grep -Eq -- "$1" "$WIN_DIR/tree.txt"; }

# win_wait PATTERN: until a line of the tree matches the extended regular expression.
win_wait() { win_poll "a shown line matching /$1/" win_matches "$1"; }
# win_gone PATTERN: until no line of the tree matches.
win_gone() { win_poll "no shown line matching /$1/" win_absent "$1"; }

# win_rect PATH [uncovered] [TREE]: prints "x y w h" of the first shown widget at PATH
# (with "uncovered", the first that nothing is drawn over) in TREE (default: the tree
# now shown); prints nothing when none.
win_rect() {
  awk -v want="$1" -v covered="${2:-}" '
    NR == 1 { next }
    {
      match($0, /^ */); depth = RLENGTH / 2
      rest = substr($0, RLENGTH + 1)
      sp = index(rest, " "); rest = substr(rest, sp + 1)
      # The quoted name, with its escapes.
      name = ""; i = 2
      while (i <= length(rest)) {
        c = substr(rest, i, 1)
        if (c == "\\") { name = name substr(rest, i + 1, 1); i += 2; continue }
        if (c == "\"") break
        name = name c; i++
      }
      names[depth] = name
      path = names[0]
      for (d = 1; d <= depth; d++) path = path "/" names[d]
      if (path == want || substr(path, length(path) - length(want)) == "/" want) {
        if (covered != "" && index($0, " covered ") + index($0, "[covered ") > 0) next
        if (match($0, /rect=-?[0-9]+,-?[0-9]+,[0-9]+,[0-9]+\]$/)) {
          r = substr($0, RSTART + 5, RLENGTH - 6); gsub(",", " ", r); print r; exit
        }
      }
    }' "${3:-$WIN_DIR/tree.txt}" 2>/dev/null
}

win_frame() { head -n 1 "${1:-$WIN_DIR/tree.txt}" 2>/dev/null; }

# One copy of the tree as it stands, so that every read of one look sees the same
# frame (the app replaces the file between two reads).
win_snapshot() { cp "$WIN_DIR/tree.txt" "$WIN_WORK/snapshot.txt" 2>/dev/null; }

# True once the widget is reachable with the same box in three trees seen one
# after another: it has stopped moving (a dialog that slides or grows in, a
# header sliding away). Its box is then in $WIN_WORK/snapshot.txt.
WIN_SEEN=""
WIN_SEEN_FRAME=""
WIN_SEEN_TIMES=0
win_settled() {
  local now frame
  win_snapshot || return 1
  frame="$(win_frame "$WIN_WORK/snapshot.txt")"
  [[ "$frame" == "$WIN_SEEN_FRAME" ]] && return 1
  WIN_SEEN_FRAME="$frame"
  now="$(win_rect "$1" uncovered "$WIN_WORK/snapshot.txt")"
  if [[ -z "$now" ]]; then
    WIN_SEEN=""
    WIN_SEEN_TIMES=0
    return 1
  fi
  if [[ "$now" == "$WIN_SEEN" ]]; then
    WIN_SEEN_TIMES=$((WIN_SEEN_TIMES + 1))
  else
    WIN_SEEN="$now"
    WIN_SEEN_TIMES=1
  fi
  ((WIN_SEEN_TIMES >= 3))
}

# The app adds a line to presses.txt for each press it takes: "press N X,Y", the
# path of the element under the pointer and that of the object that took the
# press ("-" for none), apart by tabs.
win_press_count() { if [[ -f "$WIN_DIR/presses.txt" ]]; then wc -l <"$WIN_DIR/presses.txt"; else echo 0; fi; }
win_pressed_after() { (($(win_press_count) > $1)); }

# win_click PATH: waits until the widget is shown, nothing is drawn over it (a
# dialog or a hint fading in) and it has stopped moving, then clicks the centre
# of its box, and waits for the app to take the press. The press must reach the
# widget meant: one that fell on something that takes no press (the widget moved
# away just then) is made again, as a person taps again; one taken by another
# widget fails the test, naming both.
win_click() {
  local attempt x y w h before line hit taker
  for attempt in 1 2 3; do
    WIN_SEEN=""
    WIN_SEEN_FRAME=""
    WIN_SEEN_TIMES=0
    win_poll "a shown, uncovered, settled widget at $1" win_settled "$1"
    read -r x y w h <<<"$(win_rect "$1" uncovered "$WIN_WORK/snapshot.txt")"
    ((w > 0 && h > 0)) || win_fail "the widget at $1 has no area ($w x $h)"
    x=$((x + w / 2))
    y=$((y + h / 2))
    before="$(win_press_count)"
    xdotool mousemove --window "$WIN_ID" "$x" "$y" click 1 || win_fail "xdotool could not click $1"
    win_poll "the app to take the press on $1" win_pressed_after "$before"
    line="$(sed -n "$((before + 1))p" "$WIN_DIR/presses.txt")"
    hit="$(cut -f2 <<<"$line")"
    taker="$(cut -f3 <<<"$line")"
    [[ "/$hit/" == *"/$1/"* || "/$taker/" == *"/$1/"* ]] && return 0
    [[ "$taker" == "-" ]] || win_fail "the click meant for $1 at $x,$y was taken by $taker (under the pointer: $hit)"
    echo "window test: the click meant for $1 at $x,$y fell on $hit, which takes no press; clicking again" >&2
  done
  win_fail "three clicks meant for $1 fell on something that takes no press"
}

# win_tap_until PATH PATTERN: clicks the widget, and again every few seconds,
# until the tree matches PATTERN: as a person taps once more when a press was
# dropped (a bar ignores a choice while its last one still animates). Only for
# presses a second time leaves as they are, such as choosing a tab.
win_tap_until() {
  local deadline=$((SECONDS + WIN_LIMIT)) next=0
  until win_matches "$2"; do
    ((SECONDS < deadline)) || win_fail "gave up after ${WIN_LIMIT} s tapping $1 for /$2/"
    if ((SECONDS >= next)); then
      win_click "$1"
      next=$((SECONDS + 3))
    fi
    sleep 0.1
  done
}

# win_type TEXT: types into the window as a keyboard would.
win_type() { xdotool windowfocus --sync "$WIN_ID" type --delay 30 -- "$1" || win_fail "xdotool could not type"; }
# win_key KEY: one key by its X name (Return, Escape, BackSpace).
win_key() { xdotool windowfocus --sync "$WIN_ID" key -- "$1" || win_fail "xdotool could not press $1"; }

# True once four trees written one after the other show the same labels, with
# the same boxes and colours: the screen has settled (a header sliding in, a
# button's tint fading back, a dialog growing).
WIN_LABELS=""
WIN_LABELS_FRAME=""
WIN_LABELS_SEEN=0
win_labels_settled() {
  local now frame
  win_snapshot || return 1
  frame="$(win_frame "$WIN_WORK/snapshot.txt")"
  [[ "$frame" == "$WIN_LABELS_FRAME" ]] && return 1
  now="$(grep 'font=' "$WIN_WORK/snapshot.txt")"
  if [[ -n "$WIN_LABELS_FRAME" && "$WIN_LABELS" == "$now" ]]; then
    WIN_LABELS_SEEN=$((WIN_LABELS_SEEN + 1))
  else
    WIN_LABELS_SEEN=1
  fi
  WIN_LABELS="$now"
  WIN_LABELS_FRAME="$frame"
  ((WIN_LABELS_SEEN >= 4))
}

# win_shot NAME: once the screen has settled, the frame as drawn, to $WIN_OUT/NAME.png,
# and the screen's labels into the legibility table.
win_shot() {
  WIN_LABELS=""
  WIN_LABELS_FRAME=""
  WIN_LABELS_SEEN=0
  win_poll "the screen to settle for $1" win_labels_settled
  local target="$WIN_OUT/$1.png"
  rm -f "$target"
  echo "$target" >"$WIN_DIR/shot.request.tmp"
  mv "$WIN_DIR/shot.request.tmp" "$WIN_DIR/shot.request"
  win_poll "the screenshot $1" test -s "$target"
  win_audit "$1"
}

# win_audit NAME: reads the labels of the tree now shown into the legibility table.
win_audit() {
  local report
  report="$(awk -v screen="$1" '
    /font=[0-9.]+ contrast=[0-9.]+/ {
      match($0, /font=[0-9.]+/); font = substr($0, RSTART + 5, RLENGTH - 5) + 0
      match($0, /contrast=[0-9.]+/); contrast = substr($0, RSTART + 9, RLENGTH - 9) + 0
      line = $0; sub(/^ */, "", line); sub(/ \[.*$/, "", line)
      sp = font / 3; n++
      if (n == 1 || sp < minsp) minsp = sp
      if (n == 1 || contrast < mincontrast) mincontrast = contrast
      need = sp >= 24 ? 3 : 4.5
      if (sp < 12) { faults++; print "FAULT " screen ": " line ": " sprintf("%.1f", sp) " sp, under 12" }
      if (contrast < need) { faults++; print "FAULT " screen ": " line ": contrast " contrast ", under " need }
      if ($0 ~ / spills[ \]]/) { faults++; print "FAULT " screen ": " line ": spills out of its box" }
    }
    END { printf "ROW %-14s %6d %8.1f %9.2f %7d\n", screen, n, minsp, mincontrast, faults }' "$WIN_DIR/tree.txt")"
  local row
  while IFS= read -r row; do
    case "$row" in
      "ROW "*) WIN_AUDIT+=("${row#ROW }") ;;
      "FAULT "*) WIN_FAULTS+=("${row#FAULT }") ;;
    esac
  done <<<"$report"
}

# win_finish: the legibility table of the screens audited; fails when one has a fault.
win_finish() {
  echo "legibility (sp of the 1080x1920 design; contrast against the colour drawn under the text):"
  printf '%-14s %6s %8s %9s %7s\n' screen labels "min sp" "min ratio" faults
  local row
  for row in "${WIN_AUDIT[@]}"; do echo "$row"; done
  if ((${#WIN_FAULTS[@]} > 0)); then
    printf '%s\n' "${WIN_FAULTS[@]}" >&2
    win_fail "${#WIN_FAULTS[@]} legibility faults"
  fi
}

# win_pick FORM DROPDOWN OPTION: opens the drop-down DROPDOWN of the form FORM and
# picks option OPTION on its sheet, then waits for the sheet to go.
win_pick() {
  win_click "$1/Form/$2Row/$2/Open"
  win_wait "Image \"$2Options\""
  win_click "$2Options/Sheet/Scroll/Content/Option$3"
  win_gone "Image \"$2Options\""
}
