#!/usr/bin/env bash
# The release packages, signed with a throwaway certificate: each signed file
# verifies and a copy with a byte changed does not; the release's files made
# and packaged a second time give the same SHA256SUMS. Then, as a user and an
# administrator meet them, in a Wine prefix made fresh for each run
# (BUILD_DIR/release-test/prefix):
#   1. the MSI installed silently: the files in Program Files\Hivecare, the
#      Start-menu shortcuts, the entry in Apps & Features;
#   2. tidemark started from there: an exclusion rule, a scan, "Remove All";
#      the excluded value stays, the listed one is gone, Exclude.lst and the
#      undo file are written beside the program;
#   3. the same version again (the rebuilt package with a plain /i, an
#      unsigned one with REINSTALL=ALL): still one product; then a newer
#      package over it: one product, the new version;
#   4. uninstalled: programs and shortcuts gone, Exclude.lst and Backups kept;
#      then a package of the version from an older build (another product
#      code) installed, and this build's package over it: one product;
#   5. the portable zip unpacked into a folder of its own, and tidemark
#      started from there scans and repairs.
#
#   tests/release/package_test.sh BUILD_DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(cd "${1:?usage: package_test.sh BUILD_DIR}" && pwd)"
work="$build/release-test"
failures=0
pass() { echo "ok   $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
check() {  # check DESCRIPTION COMMAND...
  local what="$1"
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

if [ -z "${RELEASE_TEST_INSIDE:-}" ]; then
  rm -rf "$work"
  mkdir -p "$work"
  version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
  IFS=. read -r major minor patch <<<"$version"

  # A throwaway code-signing certificate, its own trust root.
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/sign.key" -out "$work/sign.crt" -days 2 \
    -subj "/CN=Hivecare release test" -addext "keyUsage=critical,digitalSignature" \
    -addext "extendedKeyUsage=codeSigning" 2>/dev/null
  openssl pkcs12 -export -inkey "$work/sign.key" -in "$work/sign.crt" -out "$work/sign.pfx" \
    -passout pass:release-test
  signed_dist() {  # signed_dist OUT_DIR
    SIGN_PFX="$work/sign.pfx" SIGN_PASSWORD=release-test "$root/scripts/dist" "$build" "$1" "$version" \
      >"$1.log" 2>&1
  }
  verified() {  # verifies, and with SHA-256
    local report
    report="$(osslsigncode verify -CAfile "$work/sign.crt" -in "$1" 2>&1)" &&
      grep -q 'Message digest algorithm *: SHA256' <<<"$report"
  }
  not_verified() { ! osslsigncode verify -CAfile "$work/sign.crt" -in "$1" >/dev/null 2>&1; }
  # A copy of FILE with one byte changed at OFFSET.
  tampered() {  # tampered FILE OFFSET COPY
    python3 -c 'import sys; d = bytearray(open(sys.argv[1], "rb").read()); d[int(sys.argv[2])] ^= 0xFF
open(sys.argv[3], "wb").write(d)' "$@"
  }

  # 6. Signed: every program, the library and the package; a changed byte breaks it.
  check "sign: scripts/dist signs with the given certificate" signed_dist "$work/dist"
  check "sign: it says the release is signed" grep -q '^dist: signed with' "$work/dist.log"
  mkdir -p "$work/signed"
  unzip -q "$work/dist/hivecare-$version-portable.zip" -d "$work/signed"
  msi="$work/dist/hivecare-$version-x64.msi"
  for f in "$work/signed/Hivecare/"*.exe "$work/signed/Hivecare/"*.dll "$msi"; do
    name="$(basename "$f")"
    check "sign: $name verifies (SHA-256)" verified "$f"
    if [[ "$name" == *.msi ]]; then
      # A byte of the package's string pool: a byte of the file's slack is not signed.
      at="$(grep -obaF 'Norvane Hivecare for Vista' "$f" | head -1 | cut -d: -f1)"
    else
      at=$(($(stat -c %s "$f") / 2))
    fi
    tampered "$f" "$at" "$work/tampered-$name"
    check "sign: $name with one byte changed fails" not_verified "$work/tampered-$name"
  done

  wrong_password_refused() {
    ! SIGN_PFX="$work/sign.pfx" SIGN_PASSWORD=not-the-password "$root/scripts/dist" "$build" "$work/dist-refused" \
      "$version" >"$work/dist-refused.log" 2>&1 &&
      [ ! -e "$work/dist-refused/hivecare-$version-portable.zip" ] && [ ! -e "$work/dist-refused/SHA256SUMS" ]
  }
  check "sign: a wrong password stops the release before any package" wrong_password_refused

  # The password from a file, as an administrator keeps it out of the
  # shell's history: the same signed bytes.
  printf 'release-test\n' >"$work/sign.password"
  chmod 600 "$work/sign.password"
  from_password_file() {
    SIGN_PFX="$work/sign.pfx" SIGN_PASSWORD_FILE="$work/sign.password" "$root/scripts/dist" "$build" \
      "$work/dist-file" "$version" >"$work/dist-file.log" 2>&1 &&
      cmp -s "$work/dist/SHA256SUMS" "$work/dist-file/SHA256SUMS"
  }
  check "sign: the password read from SIGN_PASSWORD_FILE signs the same release" from_password_file

  # 7. Reproducible: the release's programs, library, icons and clip made
  # again (their links, resources and generators run anew) and packaged
  # again give the same bytes, signatures included.
  started=$SECONDS
  rm -f "$build/program/"{tidemark,hivesafe,language,tidescan}.exe "$build/program/phrasebook.dll" \
        "$build/program/clock.avi" "$build/assets/"*.ico
  rebuilt() {
    cmake --build "$build" --target tidemark hivesafe language tidescan phrasebook suite_assets \
      >"$work/rebuild.log" 2>&1
  }
  check "reproducible: the release's files build again" rebuilt
  check "reproducible: the rebuilt files packaged again" signed_dist "$work/dist-again"
  check "reproducible: the same SHA256SUMS" cmp "$work/dist/SHA256SUMS" "$work/dist-again/SHA256SUMS"
  echo "     (the second build and package took $((SECONDS - started)) s)"

  # Unsigned, and said so: the same version (another package of the same
  # product) and the next one.
  unsigned_dist() {  # unsigned_dist OUT_DIR VERSION
    "$root/scripts/dist" "$build" "$1" "$2" >"$1.log" 2>&1
  }
  check "unsigned: scripts/dist builds the release without a certificate" \
    unsigned_dist "$work/dist-unsigned" "$version"
  check "unsigned: scripts/dist says the release is unsigned" grep -q 'UNSIGNED' "$work/dist-unsigned.log"
  check "unsigned: its package carries no signature" not_verified "$work/dist-unsigned/hivecare-$version-x64.msi"
  check "next: scripts/dist builds the next version's release" \
    unsigned_dist "$work/dist-next" "$major.$minor.$((patch + 1))"
  # A package of the same version as builds made it before the product code
  # was derived: a product code of its own, an upgrade that stops below its
  # own version.
  legacy_package() {
    mkdir -p "$work/legacy"
    cp "$work/dist-unsigned/hivecare-$version-x64.msi" "$work/legacy/"
    msiinfo export "$work/legacy/hivecare-$version-x64.msi" Property |
      sed $'s/^ProductCode\t.*/ProductCode\t{3C1F0A56-2D4B-4E8A-9B7C-61D0E2F4A901}\r/' >"$work/legacy/Property.idt"
    msiinfo export "$work/legacy/hivecare-$version-x64.msi" Upgrade |
      sed $'s/\t513\t/\t1\t/' >"$work/legacy/Upgrade.idt"
    msibuild "$work/legacy/hivecare-$version-x64.msi" -i "$work/legacy/Property.idt" -i "$work/legacy/Upgrade.idt" \
      -s "Norvane Hivecare for Vista $version" Brightwell "x64;1033" "{7D2E9B40-1A6C-4F3E-8D5B-C0A1E2F3B4D5}"
  }
  check "legacy: a package of the same version with another product code" legacy_package

  # A prefix, a display and a Wine server of this test's own; Wine makes no
  # menu entries in the user's home for the shortcuts it installs.
  export SUITE_WINEPREFIX="$work/prefix"
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  export SUITE_VIRTUAL_DISPLAY=1
  status=0
  RELEASE_TEST_INSIDE=1 RELEASE_VERSION="$version" RELEASE_NEXT="$major.$minor.$((patch + 1))" \
    RELEASE_SIGN_CERT="$work/sign.crt" "$root/scripts/with-wine" "$0" "$@" || status=$?
  echo "release_package_test: $failures failure(s) in signing and rebuilding"
  [ "$failures" -eq 0 ] && exit "$status"
  exit 1
fi

source "$root/scripts/wine-env"

run() { "$root/scripts/wine-exec" "$@"; }
not() { ! "$@"; }
msiexec_quiet() {  # msiexec_quiet /i|/x PACKAGE LOG [PROPERTY=VALUE...]
  run msiexec "$1" "$(winepath -w "$2")" /qn /l*v "$(winepath -w "$3")" "${@:4}"
}
signed() { osslsigncode verify -CAfile "$RELEASE_SIGN_CERT" -in "$1" >/dev/null 2>&1; }

installed="$WINEPREFIX/drive_c/Program Files/Hivecare"
# The suite's Start-menu folder: the machine's on Windows; Wine's installer
# puts a per-machine package's shortcuts into the user's Start menu.
menus=("$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Norvane Hivecare"
       "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Norvane Hivecare")
shortcuts=("Norvane Hivecare for Vista.lnk" "Norvane Registry Backup for Vista.lnk" "Language.lnk")
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
programs=(tidemark.exe hivesafe.exe language.exe tidescan.exe phrasebook.dll)
test_key='HKCU\Software\HivecareReleaseTest'

shortcuts_there() {
  local m s
  for m in "${menus[@]}"; do
    for s in "${shortcuts[@]}"; do [ -f "$m/$s" ] || continue 2; done
    return 0
  done
  return 1
}
no_shortcut_left() { ! find "${menus[@]}" -name '*.lnk' 2>/dev/null | grep -q .; }
# The names of the files of a folder, sorted, one a line.
files_of() { (cd "$1" && find . -maxdepth 1 -type f -printf '%f\n' | sort); }
# The uninstall entries that name the suite: "DisplayName|DisplayVersion|Publisher".
suite_entries() {
  run reg query "$uninstall_key" /s | tr -d '\r' | awk '
    /^HKEY_/ { if (name ~ /Hivecare/) print name "|" version "|" publisher; name = version = publisher = ""; next }
    $1 == "DisplayName" { sub(/^ *DisplayName +REG_SZ +/, ""); name = $0 }
    $1 == "DisplayVersion" { sub(/^ *DisplayVersion +REG_SZ +/, ""); version = $0 }
    $1 == "Publisher" { sub(/^ *Publisher +REG_SZ +/, ""); publisher = $0 }
    END { if (name ~ /Hivecare/) print name "|" version "|" publisher }'
}
value_exists() { run reg query "$test_key\\$1" /v Tool >/dev/null 2>&1; }
value_gone() { ! value_exists "$1"; }
seed() { run reg add "$test_key\\$1" /v Tool /d "C:\\Missing\\$1\\tool.exe" /f >/dev/null; }
# An undo file of `folder` names the key: regedit's format is UTF-16.
undo_names() {
  local f
  for f in "$1"/Backups/Repair\ undo\ *.reg; do
    [ -f "$f" ] && iconv -f UTF-16 -t UTF-8 "$f" | grep -qF "HivecareReleaseTest\\$2" && return 0
  done
  return 1
}
# Seeds one value to repair and one to exclude, drives tidemark in `folder`
# and checks what it left.
use_tidemark() {  # use_tidemark WHERE FOLDER
  local where="$1" folder="$2"
  seed Listed
  seed Kept
  check "$where: tidemark is driven through scan and repair" \
    run "$build/tests/drive_suite.exe" tidemark "$(winepath -w "$folder")" 'HivecareReleaseTest\Kept'
  check "$where: the listed value was removed" value_gone Listed
  check "$where: the excluded value stays" value_exists Kept
  check "$where: Exclude.lst holds the rule" grep -qF 'HivecareReleaseTest\Kept' "$folder/Exclude.lst"
  check "$where: the undo file holds the removed value" undo_names "$folder" Listed
  run reg delete "$test_key" /f >/dev/null 2>&1 || true
}

# The zip unpacked once: the installer must put the same files in place.
portable="$work/portable"
mkdir -p "$portable"
unzip -q "$work/dist/hivecare-$RELEASE_VERSION-portable.zip" -d "$portable"

# 1. Installed silently.
msi="$work/dist/hivecare-$RELEASE_VERSION-x64.msi"
check "install: msiexec /i /qn succeeds" msiexec_quiet /i "$msi" "$work/install.log"
check "install: the program folder holds what the zip holds" \
  diff <(files_of "$installed") <(files_of "$portable/Hivecare")
check "install: the three Start-menu shortcuts" shortcuts_there
check "install: one uninstall entry with version and publisher" \
  test "$(suite_entries)" = "Norvane Hivecare for Vista|$RELEASE_VERSION|Brightwell"
product_icon() { run reg query 'HKLM\Software\Classes\Installer\Products' /s | grep -q ProductIcon; }
check "install: Apps & Features has the product's icon" product_icon

# 2. Used where it is installed.
use_tidemark "installed" "$installed"

check "installed: hivesafe is driven through its backup" \
  run "$build/tests/drive_suite.exe" hivesafe "$(winepath -w "$installed")"
backup_made() { ls "$installed"/Backups/Windows\ Registry\ Backup\ *.reg >/dev/null 2>&1; }
check "installed: hivesafe's backup is beside the program" backup_made

check "installed: tidemark.exe carries the release's signature" signed "$installed/tidemark.exe"

# The same version again: the same product, still one entry in Apps & Features.
again="$work/dist-again/hivecare-$RELEASE_VERSION-x64.msi"
check "same version: the rebuilt package installs again (msiexec /i)" \
  msiexec_quiet /i "$again" "$work/again.log"
check "same version: one uninstall entry" \
  test "$(suite_entries)" = "Norvane Hivecare for Vista|$RELEASE_VERSION|Brightwell"
unsigned="$work/dist-unsigned/hivecare-$RELEASE_VERSION-x64.msi"
check "same version: another package of it reinstalls over it" \
  msiexec_quiet /i "$unsigned" "$work/reinstall.log" REINSTALL=ALL REINSTALLMODE=vomus
check "same version: still one uninstall entry" \
  test "$(suite_entries)" = "Norvane Hivecare for Vista|$RELEASE_VERSION|Brightwell"
check "same version: its (unsigned) programs replaced the installed ones" \
  cmp -s "$installed/tidemark.exe" "$build/program/tidemark.exe"
check "same version: Exclude.lst is kept" test -f "$installed/Exclude.lst"

# 3. A newer package over it.
next="$work/dist-next/hivecare-$RELEASE_NEXT-x64.msi"
check "upgrade: msiexec /i /qn succeeds" msiexec_quiet /i "$next" "$work/upgrade.log"
check "upgrade: one product, the new version" \
  test "$(suite_entries)" = "Norvane Hivecare for Vista|$RELEASE_NEXT|Brightwell"
check "upgrade: the programs are there" test -f "$installed/tidemark.exe"
check "upgrade: Exclude.lst is kept" test -f "$installed/Exclude.lst"

# 4. Uninstalled.
check "uninstall: msiexec /x /qn succeeds" msiexec_quiet /x "$next" "$work/uninstall.log"
for p in "${programs[@]}"; do
  check "uninstall: $p is gone" test ! -e "$installed/$p"
done
check "uninstall: the shortcuts are gone" no_shortcut_left
check "uninstall: no uninstall entry" test -z "$(suite_entries)"
check "uninstall: Exclude.lst is kept" test -f "$installed/Exclude.lst"
check "uninstall: the Backups folder is kept" undo_names "$installed" Listed

# 4b. A package of this version from an older build (another product code) is
# replaced by this build's with a plain /i: one entry, this build's code.
legacy="$work/legacy/hivecare-$RELEASE_VERSION-x64.msi"
check "legacy: the older build of the version installs" msiexec_quiet /i "$legacy" "$work/legacy.log"
check "legacy: this build's package installs over it (msiexec /i)" msiexec_quiet /i "$msi" "$work/over-legacy.log"
check "legacy: one uninstall entry" \
  test "$(suite_entries)" = "Norvane Hivecare for Vista|$RELEASE_VERSION|Brightwell"
registered() { run reg query "$uninstall_key\\$1" >/dev/null 2>&1; }
check "legacy: the older build's product is gone" not registered "{3C1F0A56-2D4B-4E8A-9B7C-61D0E2F4A901}"
check "legacy: this build's package uninstalls" msiexec_quiet /x "$msi" "$work/uninstall-again.log"
check "legacy: no entry left" test -z "$(suite_entries)"

# 5. The portable zip, used where it was unpacked.
check "zip: README.txt names the version" grep -qF "$RELEASE_VERSION" "$portable/Hivecare/README.txt"
use_tidemark "portable" "$portable/Hivecare"

echo "release_package_test: $failures failure(s)"
[ "$failures" -eq 0 ]
