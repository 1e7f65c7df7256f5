#!/bin/bash
# Writes an edition for a product tree of plain files: the sample edition's names and texts, its
# pictures and icon, with every feature the tree's programs would bring switched off (no repair
# tool, icon-animation program, encoder library, install reports or stale list), and puts the
# two programs every product has, the sample edition's vemtar.exe and Uninstall.exe, into the
# tree as small placeholders (never started by the tests that use it) unless it has them.
#   plain_edition.sh SOURCE_DIR OUT_EDITION TREE
set -euo pipefail
resources="$(cd "$1" && pwd)/resources"
out="$2"
tree="$3"
/usr/bin/python3 - "$resources" "$out" <<'PY'
import re, sys
resources, out = sys.argv[1], sys.argv[2]
text = open(resources + "/edition.txt", encoding="utf-8").read()
off = {"repair_tool", "repair_tool_link", "icon_program", "icon_program_64", "icon_program_switch",
       "encoder_library", "encoder_export", "channel_id_file"}
lists = {"first_install_reports", "repeat_install_reports", "uninstall_data_strings", "stale_files",
         "earlier_install_files"}
given = {"pictures": resources + "/skin", "icon": resources + "/vemtar.ico"}
lines = []
for line in text.splitlines():
    key = line.split(" =", 1)[0]
    if line.startswith("    - "):
        continue  # the lists' items go
    if key in off or key in lists:
        line = key + " ="
    elif key in given:
        line = key + " = " + given[key]
    lines.append(line)
open(out, "w", encoding="utf-8").write("\n".join(lines) + "\n")
PY
for program in vemtar.exe Uninstall.exe; do
    [ -e "$tree/$program" ] || printf 'placeholder for %s\n' "$program" >"$tree/$program"
done
