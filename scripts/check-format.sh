#!/usr/bin/env bash
# Fails, naming the files, when clang-format with the committed .clang-format
# would change one of the tree's own C and C++ sources. Generated files stay as
# their generators write them (the generator checks compare them byte for byte).
set -euo pipefail
cd "$(dirname "$0")/.."

generated=(
  src/common/text/TextIds.h  # tools/textids/make_text_ids.py
  src/pdf/AglGlyphList.h     # tools/glyphlist/make_agl_table.py
)

# Committed files and new ones not yet added; the build folders are ignored.
mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- '*.h' '*.c' '*.cc' '*.cpp')
mapfile -t sources < <(printf '%s\n' "${sources[@]}" | grep -vxF -f <(printf '%s\n' "${generated[@]}"))

# Each file that would change is named once; clang-format FILE shows how.
if ! report=$(clang-format --dry-run -Werror "${sources[@]}" 2>&1); then
  unformatted=$(printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
  if [ -z "$unformatted" ]; then
    printf '%s\n' "$report" >&2
  else
    printf '%s\n' "$unformatted" >&2
    echo "$(printf '%s\n' "$unformatted" | wc -l) file(s) are not formatted: run clang-format -i on them" >&2
  fi
  exit 1
fi
