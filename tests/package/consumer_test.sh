#!/bin/sh
# The installed package: the outputs it reads from a configuration are those
# rescomp writes, and a project that uses find_package(rescomp) and
# rescomp_add_resources() on copies of the example, built with Ninja, runs
# rescomp once for each configuration at first; after that a touched source
# the configuration names runs it exactly once more, and nothing touched, or
# a touched file it does not name, runs it not at all. rescomp runs quiet
# but for the call that asks for VERBOSE.
# Usage: consumer_test.sh CMAKE BUILD_DIR SOURCE_DIR. Exit 77: no ninja.
set -eu
cmake=$1 build=$2 source=$3

# The outputs the package takes from a configuration's plan are the targets
# of rescomp's own dependency file, for each way of writing the
# configuration that two readers could disagree on.
outputs_test() {
  prefix=$1
  dir="$tmp/outputs"
  mkdir -p "$dir"
  find "$source/example" -maxdepth 1 -type f -exec cp {} "$dir" \;
  cp "$dir/TARNOO.INI" "$tmp/TARNOO.INI.orig"
  cat >"$tmp/outputs.cmake" <<'CMAKE'
include("${PACKAGE}/rescompResources.cmake")
_rescomp_plan_outputs("${RESCHECK}" "${DIR}" "" outputs)
string(REPLACE ";" " " outputs "${outputs}")
message("${outputs}")
CMAKE
  cr=$(printf '\r')
  # "Русский" and "РУССКИЙ" in code page 866: the section matches in either letter case.
  ru=$(printf '\220\343\341\341\252\250\251')
  RU=$(printf '\220\223\221\221\212\210\211')
  for edit in \
    "s/^Languages=English Russian$cr\$/Languages=English $ru$cr/; s/^\[Russian\]$cr\$/[$RU]$cr/" \
    "" \
    "s/^\(\[Russian\]\)$cr\$/\1$cr\nProcessDLs=no$cr/" \
    "s/^ProcessDLs=YES$cr\$/ processdls = yes $cr/" \
    "s/^DlgOutput=ENG.DLG$cr\$/dlgoutput = ENG.DLG$cr\nDlgOutput=SECOND.DLG$cr/" \
    "s/^Languages=.*$cr\$/Languages=  English\tRussian English $cr/" \
    "s/$cr\$//" \
    "\$a$cr\n[Russian]$cr\nProcessDLs=YES$cr\nLngInput=russian.lng$cr\nLngOutput=OTHER.LNG$cr\nDlgInput=russian.dlg$cr\nDlgOutput=OTHER.DLG$cr"; do
    LC_ALL=C sed "$edit" "$tmp/TARNOO.INI.orig" >"$dir/TARNOO.INI"
    if [ -n "$edit" ] && cmp -s "$tmp/TARNOO.INI.orig" "$dir/TARNOO.INI"; then
      fail "the edit '$edit' changed nothing"
    fi
    (cd "$dir" && RESCOMP_DEPFILE="$tmp/outputs.d" "$prefix/bin/rescomp" >"$tmp/outputs.log") || {
      cat "$tmp/outputs.log"
      fail "rescomp with the edit '$edit'"
    }
    want=$(head -n 1 "$tmp/outputs.d" | sed "s/:.*//; s|$dir/||g")
    got=$("$cmake" -DPACKAGE="$prefix/lib/cmake/rescomp" -DRESCHECK="$prefix/bin/rescheck" -DDIR="$dir" \
      -P "$tmp/outputs.cmake" 2>&1)
    [ "$got" = "$want" ] || fail "edit '$edit': the package reads the outputs '$got', rescomp wrote '$want'"
    printf '%s\n' "ok: outputs of the configuration with '$edit': $got" | LC_ALL=C tr -c '\n -~' '?'
  done
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

"$cmake" --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1 || {
  cat "$tmp/install.log"
  fail "cmake --install"
}
[ -f "$tmp/prefix/lib/cmake/rescomp/rescompConfig.cmake" ] ||
  fail "no lib/cmake/rescomp/rescompConfig.cmake in the installed tree"

outputs_test "$tmp/prefix"

if ! command -v ninja >/dev/null 2>&1; then
  echo "ninja is not installed: skipped"
  exit 77
fi

# Spaces in every path rescomp names, and the second copy by PLATFORM and
# SYMBOLS (OS2 is the default symbol, so its outputs are the example's too).
proj="$tmp/con sumer"
res="$proj/res o" resw="$proj/res w"
mkdir -p "$res" "$resw"
find "$source/example" -maxdepth 1 -type f -exec cp {} "$res" \; -exec cp {} "$resw" \;
cat >"$proj/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(consumer NONE)
find_package(rescomp 1 REQUIRED)
rescomp_add_resources(TARGET resources CONFIG "res o/TARNOO.INI" OUTPUTS resource_files)
install(FILES ${resource_files} DESTINATION share/consumer)
rescomp_add_resources(TARGET resources_w CONFIG "${CMAKE_CURRENT_SOURCE_DIR}/res w/TARNOW.INI"
                      PLATFORM w32 SYMBOLS OS2 WORKING_DIRECTORY "res w" VERBOSE)
CMAKE

"$cmake" -G Ninja -S "$proj" -B "$proj/build" -DCMAKE_PREFIX_PATH="$tmp/prefix" >"$tmp/configure.log" 2>&1 || {
  cat "$tmp/configure.log"
  fail "configuring the consumer"
}
if grep -q "Warning" "$tmp/configure.log"; then
  cat "$tmp/configure.log"
  fail "configuring the consumer warned"
fi

# Two configurations in one folder name the same outputs: configuring stops
# with both named, before a build could write one over the other.
twice="$tmp/twice"
mkdir -p "$twice/res"
find "$source/example" -maxdepth 1 -type f -exec cp {} "$twice/res" \;
cat >"$twice/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(twice NONE)
find_package(rescomp 1 REQUIRED)
rescomp_add_resources(TARGET o CONFIG res/TARNOO.INI)
rescomp_add_resources(TARGET w CONFIG res/TARNOW.INI PLATFORM W)
CMAKE
if "$cmake" -G Ninja -S "$twice" -B "$twice/build" -DCMAKE_PREFIX_PATH="$tmp/prefix" >"$tmp/twice.log" 2>&1; then
  fail "two configurations writing the same outputs configured"
fi
message=$(tr '\n' ' ' <"$tmp/twice.log" | sed 's/  */ /g')
case "$message" in
*"ENG.LNG would be written by two configurations: $twice/res/TARNOO.INI (target o) and $twice/res/TARNOW.INI (target w)"*) ;;
*) cat "$tmp/twice.log"; fail "the message does not name both configurations" ;;
esac
echo "ok: the same outputs from two configurations stop the configure"

# Builds; checks how often rescomp ran with each configuration (Ninja
# prints the command's comment for each run), and that only the VERBOSE
# call printed a banner and its progress.
step=0
build_expect() {  # what, runs of TARNOO.INI, runs of TARNOW.INI
  step=$((step + 1))
  log="$tmp/build$step.log"
  ninja -C "$proj/build" >"$log" 2>&1 || {
    cat "$log"
    fail "$1: the build failed"
  }
  o=$(grep -c "Compiling the resources of .*/TARNOO\.INI\$" "$log" || true)
  w=$(grep -c "Compiling the resources of .*/TARNOW\.INI\$" "$log" || true)
  if [ "$o" != "$2" ] || [ "$w" != "$3" ]; then
    cat "$log"
    fail "$1: rescomp ran $o times with TARNOO.INI and $w times with TARNOW.INI, expected $2 and $3"
  fi
  banners=$(grep -c "Resource Compiler for Kavra" "$log" || true)
  used_o=$(grep -c "Using config file TARNOO\.INI" "$log" || true)
  used_w=$(grep -c "Using config file TARNOW\.INI" "$log" || true)
  reads=$(grep -c "^Reading english\.lng" "$log" || true)
  if [ "$banners" != "$3" ] || [ "$used_o" != 0 ] || [ "$used_w" != "$3" ] || [ "$reads" != "$3" ]; then
    cat "$log"
    fail "$1: $banners banners, $used_o and $used_w config lines, $reads read lines;" \
      "expected $3 of each of the VERBOSE call and no config line of the quiet one"
  fi
  echo "ok: $1 ($o, $w)"
}

build_expect "the first build" 1 1
for out in ENG.LNG ENG.DLG RUS.LNG RUS.DLG; do
  cmp "$source/tests/golden/$out" "$res/$out" || fail "$out differs from the golden one"
  cmp "$source/tests/golden/$out" "$resw/$out" || fail "$out of the W configuration differs from the golden one"
done
build_expect "nothing touched" 0 0

# OUTPUTS names the files for install(FILES).
"$cmake" --install "$proj/build" --prefix "$tmp/installed" >"$tmp/install2.log" 2>&1 || {
  cat "$tmp/install2.log"
  fail "installing the consumer"
}
for out in ENG.LNG ENG.DLG RUS.LNG RUS.DLG; do
  cmp "$source/tests/golden/$out" "$tmp/installed/share/consumer/$out" || fail "the installed $out differs"
done
echo "ok: OUTPUTS installs the four files"

for f in keys.pas defines.inc english.lng russian.dlg TARNOO.INI; do
  touch "$res/$f"
  build_expect "$f touched" 1 0
  build_expect "nothing touched after $f" 0 0
done
touch "$resw/dlgindex.pas"
build_expect "a unit of the W configuration touched" 0 1

# TARNOW.INI is in the folder of TARNOO.INI but not named by it.
touch "$res/TARNOW.INI" "$res/notes.txt" "$res/tools.pas"
build_expect "files the configuration does not name touched" 0 0

# The dependency file is read by Ninja and then not needed any more; the
# outputs stay the complete ones.
for out in ENG.LNG ENG.DLG RUS.LNG RUS.DLG; do
  cmp "$source/tests/golden/$out" "$res/$out" || fail "$out differs from the golden one at the end"
done
echo "PASS"
