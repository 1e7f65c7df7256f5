#!/bin/sh
# Runs one link with the PE header's time stamp fixed: the linker writes SOURCE_DATE_EPOCH there.
# The variable as given, else the time of the source tree's last commit, else 0, so the same
# commit links to the same bytes whenever it is built.
#   reproducible_link.sh SOURCE_DIR LINK-COMMAND...
source_dir="$1"
shift
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH="$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null)" || SOURCE_DATE_EPOCH=
    [ -n "$SOURCE_DATE_EPOCH" ] || SOURCE_DATE_EPOCH=0
fi
export SOURCE_DATE_EPOCH
exec "$@"
