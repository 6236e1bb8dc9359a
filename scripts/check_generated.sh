#!/usr/bin/env bash
# The committed pack is generated: regenerate the pictures, layouts, particles and sounds from
# tools/assets/ and fail if any file under assets/ comes out different from what is committed,
# so a change to a generator always lands together with its output.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/dev.sh pack >/dev/null
bash scripts/dev.sh sounds >/dev/null

changed=$(git status --porcelain --untracked-files=all -- assets)
if [ -n "$changed" ]; then
  echo "The generated pack differs from what is committed (regenerate with scripts/dev.sh pack" >&2
  echo "and scripts/dev.sh sounds, then commit):" >&2
  echo "$changed" >&2
  exit 1
fi
echo "the generated pack matches what is committed"
