#!/usr/bin/env bash
# Builds the two libFuzzer targets with clang, the address and undefined-
# behaviour sanitizers into build-fuzz/ (only what they link: the platform,
# store and import libraries), and runs each over a small seed corpus made
# here in a temporary folder:
#   bash scripts/fuzz.sh [SECONDS]      each target SECONDS long (default 60)
# vfk_fuzz, the exchange-file reader: seeds cut from the real exchange file
# ../shared/vfk/789160.vfk beside the repository (another with
# VELAN_FUZZ_VFK=FILE; where neither is given, one the generator writes), a
# few records of every block in each, each a file the reader takes.
# workbook_fuzz, the workbook reader: a parcel list LibreOffice writes as
# .xlsx, the XML parts of a small workbook, and text lists.
# A crash, a leak or a hang (an input of more than 25 s) ends the script with
# a failure; the input that did it is kept in build-fuzz/crashes/.
set -euo pipefail
secs="${1:-60}"
[[ "$secs" =~ ^[1-9][0-9]*$ ]] || { echo "usage: bash scripts/fuzz.sh [SECONDS]" >&2; exit 2; }
vfk="${VELAN_FUZZ_VFK:+$(realpath -m -- "$VELAN_FUZZ_VFK")}"
cd "$(dirname "$0")/.."
if [ -n "$vfk" ]; then
  [ -f "$vfk" ] || { echo "fuzz.sh: no exchange file to cut the seeds from: $vfk" >&2; exit 1; }
elif [ -f ../shared/vfk/789160.vfk ]; then
  vfk="$(realpath ../shared/vfk/789160.vfk)"
fi

bash scripts/setup.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DVELAN_FUZZ=ON \
  "${launcher[@]}" >/dev/null
cmake --build build-fuzz -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target vfk_fuzz workbook_fuzz

tmp="$(mktemp -d -t velan-fuzz-XXXXXX)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/vfk" "$tmp/workbook" build-fuzz/crashes

# Without the real exchange file beside the repository (a checkout of its
# own), the seeds are cut from one the generator writes.
if [ -z "$vfk" ]; then
  [ -x build/bin/vfkgen ] || bash scripts/build.sh vfkgen >/dev/null
  vfk="$tmp/generated.vfk"
  build/bin/vfkgen --out "$vfk" --territories 2 --parcels 40 --seed 5 --format 6.0 --encoding utf-8 >/dev/null
  echo "fuzz.sh: ../shared/vfk/789160.vfk is not there; the seeds are cut from a generated exchange file"
fi

# Exchange files the reader takes whole: the header, then every block with
# its first six rows (the territory's own among them) and its rows 3k+7 to
# 3k+9, for k = 0..5; a line that does not begin with '&' goes with the one
# before.
for k in 0 1 2 3 4 5; do
  LC_ALL=C awk -v k="$k" '
    /^&D/ { keep = !inBlock || row < 6 || int(row / 3) == k + 2; row++ }
    /^&[^D]/ { keep = 1 }
    /^&B/ { inBlock = 1; row = 0 }
    keep { print }
    /^&K/ { exit }
  ' "$vfk" > "$tmp/vfk/seed$k.vfk"
done

# Workbooks: the first byte even, the rest a whole file; odd, the XML parts of
# an .xlsx separated by "\n%%\n" (workbook, relationships, sheet, shared strings).
printf 'Parcela\n12\n12/3\nst.45/2\nPKst.12\nČejč 5\n' > "$tmp/seznam.csv"
soffice -env:UserInstallation="file://$tmp/profile" --headless --infilter=CSV:44,34,76,1,1/2 --convert-to xlsx \
  --outdir "$tmp/lo" "$tmp/seznam.csv" >/dev/null 2>&1
[ -s "$tmp/lo/seznam.xlsx" ] || { echo "fuzz.sh: LibreOffice wrote no workbook" >&2; exit 1; }
{ printf '\0'; cat "$tmp/lo/seznam.xlsx"; } > "$tmp/workbook/libreoffice"
rels='http://schemas.openxmlformats.org/officeDocument/2006/relationships'
{
  printf '\1<?xml version="1.0" encoding="UTF-8"?>\n'
  printf '<workbook xmlns:r="%s"><sheets><sheet name="List1" sheetId="1" r:id="rId1"/></sheets></workbook>' "$rels"
  printf '\n%%%%\n<Relationships><Relationship Id="rId1" Type="%s/worksheet" Target="worksheets/sheet1.xml"/>' "$rels"
  printf '<Relationship Id="rId2" Type="%s/sharedStrings" Target="sharedStrings.xml"/></Relationships>' "$rels"
  printf '\n%%%%\n<worksheet><dimension ref="A1:B5"/><sheetData>'
  printf '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>'
  printf '<row r="2"><c r="A2"><v>12</v></c></row><row r="3"><c r="A3" t="inlineStr"><is><t>st.45/2</t></is></c></row>'
  printf '<row r="4"><c r="A4" t="str"><v>a_x000D_b</v></c></row><row r="5"><c r="A5" t="b"><v>1</v></c></row>'
  printf '</sheetData></worksheet>\n%%%%\n<sst><si><t>Parcela</t></si><si><r><t>12/3</t></r><rPh><t>x</t></rPh></si></sst>'
} > "$tmp/workbook/parts"
printf '\0Parcela\r\n12/3\r\nst.45/2\r\n' > "$tmp/workbook/utf8"
printf '\0\310ej\350 5\r\nPKst.12\n' > "$tmp/workbook/cp1250"  # "Čejč 5" in code page 1250

# Both targets at once, each on a core of its own where there are two; the
# workbook target's scratch file goes into the temporary folder.
run() {
  local target="$1"
  shift
  TMPDIR="$tmp" build-fuzz/bin/"$target" -max_total_time="$secs" -max_len=65536 -timeout=25 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/crashes/$target-" "$@" "$tmp/${target%_fuzz}" > "$tmp/$target.log" 2>&1
}
declare -A pids
run vfk_fuzz &
pids[vfk_fuzz]=$!
run workbook_fuzz -dict=bench/workbook-fuzz/workbook.dict &
pids[workbook_fuzz]=$!
failed=0
for target in vfk_fuzz workbook_fuzz; do
  if wait "${pids[$target]}"; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$tmp/$target.log")"
    echo "$target: ${runs:-?} inputs in $secs s, no crash"
  else
    failed=1
    # The sanitizer's or libFuzzer's report from its first line on, else the
    # end of what the target said.
    report="$(awk '/runtime error:|^==[0-9]+==|^ALARM:/ { on = 1 } on' "$tmp/$target.log" | head -n 150)"
    [ -n "$report" ] || report="$(tail -n 40 "$tmp/$target.log")"
    echo "$report"
    echo "$target: FAILED (the input is in build-fuzz/crashes/)"
  fi
done
exit "$failed"
