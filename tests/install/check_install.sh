#!/usr/bin/env bash
# Installs the build tree into a scratch root and builds the Debian package,
# then checks what a desktop and a package manager see of them.
#   check_install.sh BUILD_DIR [BUILD_TYPE]
set -euo pipefail
build=$1
build_type=${2:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

id=com.merrowby.Tallyvane
check_tree() {  # ROOT: an installed /usr tree
    local usr=$1
    for f in bin/tavrin bin/tavrin-cli lib/tallyvane/libtavart.so lib/tallyvane/tavrin-postgres.so \
             lib/tallyvane/tavrin-draw.so lib/tallyvane/tavrin-settings.so \
             share/tallyvane/tavrin20.doc share/tallyvane/manual.doc \
             share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
             share/icons/hicolor/scalable/apps/$id.svg \
             share/man/man1/tavrin.1.gz share/man/man1/tavrin-cli.1.gz \
             share/doc/tallyvane/copyright share/doc/tallyvane/changelog.gz; do
        [ -f "$usr/$f" ] || fail "missing $f in $usr"
    done
    for size in 16 22 24 32 48 64 128 256; do
        local png=$usr/share/icons/hicolor/${size}x${size}/apps/$id.png
        [ -f "$png" ] || fail "missing the ${size}px icon"
        # PNG header: width and height are the big-endian words at 16 and 20.
        [ "$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')" = \
          "0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))" ] ||
            fail "the ${size}px icon has another size"
    done
    # Outputs are taken whole before they are searched: with pipefail, a
    # `grep -q` that stops reading early would fail the pipeline by SIGPIPE.
    local dynamic libraries
    dynamic=$(readelf -d "$usr/bin/tavrin")
    grep -q 'RUNPATH.*\[\$ORIGIN/../lib/tallyvane\]' <<<"$dynamic" ||
        fail "tavrin has no relative run path"
    # The loader finds the picture library of this tree, with no help.
    libraries=$(env -u LD_LIBRARY_PATH ldd "$usr/bin/tavrin")
    grep -q "=> $usr/bin/../lib/tallyvane/libtavart.so" <<<"$libraries" ||
        fail "tavrin does not find its picture library: $(grep tavart <<<"$libraries")"
    env -u LD_LIBRARY_PATH "$usr/bin/tavrin-cli" --help >/dev/null || fail "tavrin-cli does not run"
    # libpq and the score of libraries it needs are loaded for --server only,
    # and Qt's painting by the tool's commands that draw, through the modules
    # beside the binaries.
    local binary module said
    for binary in bin/tavrin bin/tavrin-cli; do
        libraries=$(env -u LD_LIBRARY_PATH ldd "$usr/$binary")
        ! grep -q libpq <<<"$libraries" || fail "$binary loads libpq at every start"
    done
    libraries=$(env -u LD_LIBRARY_PATH ldd "$usr/bin/tavrin-cli")
    ! grep -q libQt6Gui <<<"$libraries" || fail "tavrin-cli loads Qt's painting at every start"
    for module in tavrin-postgres tavrin-draw; do
        libraries=$(env -u LD_LIBRARY_PATH ldd "$usr/lib/tallyvane/$module.so")
        ! grep -q "not found" <<<"$libraries" || fail "$module.so lacks a library: $libraries"
    done
    # A server that is not there is refused by libpq itself: the module loaded.
    said=$(env -u LD_LIBRARY_PATH "$usr/bin/tavrin-cli" --server \
           "postgresql:///shop?host=$scratch/no-server" list vendors 2>&1) &&
        fail "--server without a server succeeded"
    grep -q "cannot use the database: .*$scratch/no-server/.s.PGSQL" <<<"$said" ||
        fail "--server does not reach libpq: $said"
    grep -qx "StartupWMClass=Tavrin" "$usr/share/applications/$id.desktop" || fail "no StartupWMClass"
    grep -qx "Categories=Office;Finance;" "$usr/share/applications/$id.desktop" || fail "categories"
    desktop-file-validate "$usr/share/applications/$id.desktop" || fail "desktop entry"
    appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" || fail "metainfo"
    # Every command that --help lists has its section in the manual page.
    local usage page command
    usage=$(env -u LD_LIBRARY_PATH "$usr/bin/tavrin-cli" --help)
    page=$(gzip -dc "$usr/share/man/man1/tavrin-cli.1.gz")
    for command in $(sed -n 's/^  tavrin-cli \[-C DIR\] \([a-z-]*\).*/\1/p' <<<"$usage" | sort -u); do
        grep -qx "\.SS $command" <<<"$page" || fail "the manual page of tavrin-cli lacks $command"
    done
}

cmake --install "$build" --prefix "$scratch/install/usr" >/dev/null
check_tree "$scratch/install/usr"

# Without the modules the tool still works on data directories, and --server
# says what is missing.
mkdir -p "$scratch/bare/bin" "$scratch/bare/shop"
cp "$scratch/install/usr/bin/tavrin-cli" "$scratch/bare/bin/"
printf 'vendorName\nAcme\n' >"$scratch/bare/vendors.csv"
env -u LD_LIBRARY_PATH "$scratch/bare/bin/tavrin-cli" -C "$scratch/bare/shop" import vendors \
    "$scratch/bare/vendors.csv" >/dev/null || fail "tavrin-cli without its modules does not run"
[ "$(env -u LD_LIBRARY_PATH "$scratch/bare/bin/tavrin-cli" -C "$scratch/bare/shop" list vendors |
     cut -f1)" = "$(printf 'Vendor Name\nAcme')" ] || fail "tavrin-cli without its modules lists no vendor"
said=$(env -u LD_LIBRARY_PATH "$scratch/bare/bin/tavrin-cli" --server postgresql:///shop \
       list vendors 2>&1) && fail "--server without the module succeeded"
grep -qF "cannot use the database: the PostgreSQL support of Tallyvane ($scratch/bare/lib/tallyvane/tavrin-postgres.so) cannot be loaded: " <<<"$said" ||
    fail "--server without the module: $said"
said=$(env -u LD_LIBRARY_PATH "$scratch/bare/bin/tavrin-cli" -C "$scratch/bare/shop" report \
       inventory --pdf "$scratch/bare/report.pdf" 2>&1) && fail "drawing without the module succeeded"
grep -qF "the drawing of reports of Tallyvane ($scratch/bare/lib/tallyvane/tavrin-draw.so) cannot be loaded: " <<<"$said" ||
    fail "drawing without the module: $said"
# The sales figures as text are no drawing.
env -u LD_LIBRARY_PATH "$scratch/bare/bin/tavrin-cli" -C "$scratch/bare/shop" report sales \
    >/dev/null || fail "the sales figures without the drawing module are not printed"
said=$(env -u LD_LIBRARY_PATH "$scratch/bare/bin/tavrin-cli" -C "$scratch/bare/shop" list \
       reorder 2>&1) && fail "reading the settings without the module succeeded"
grep -qF "the settings reader of Tallyvane ($scratch/bare/lib/tallyvane/tavrin-settings.so) cannot be loaded: " <<<"$said" ||
    fail "the settings without the module: $said"
# The installed tool draws and reads the settings through its modules.
env -u LD_LIBRARY_PATH "$scratch/install/usr/bin/tavrin-cli" -C "$scratch/bare/shop" list \
    reorder >/dev/null || fail "the installed tool cannot read the settings"
env -u LD_LIBRARY_PATH "$scratch/install/usr/bin/tavrin-cli" -C "$scratch/bare/shop" report \
    inventory --pdf "$scratch/report.pdf" || fail "the installed tool cannot draw a report"
[ "$(head -c 5 "$scratch/report.pdf")" = "%PDF-" ] || fail "the installed tool's report is no PDF"

(cd "$build" && cpack -G DEB -B "$scratch/deb" >/dev/null) || fail "cpack"
deb=$(ls "$scratch"/deb/tallyvane_*_amd64.deb 2>/dev/null || ls "$scratch"/deb/*.deb)
[ -f "$deb" ] || fail "no package built"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6printsupport6 libc6 qt6-qpa-plugins; do
    grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
grep -q tavart <<<"$depends" && fail "Depends names the program's own library: $depends"
[ "$(dpkg-deb -f "$deb" Package)" = tallyvane ] || fail "package name"
dpkg-deb -x "$deb" "$scratch/root"
check_tree "$scratch/root/usr"

changelog_version=$(gzip -dc "$scratch/root/usr/share/doc/tallyvane/changelog.gz" |
                    dpkg-parsechangelog -l- -S Version)
[ "$changelog_version" = "$(dpkg-deb -f "$deb" Version)" ] ||
    fail "the changelog's latest entry is $changelog_version, the package $(dpkg-deb -f "$deb" Version)"

# What Debian's own checks say of the package: any error or warning fails.
command -v lintian >/dev/null || fail "lintian is not installed (see tools/deps)"
command -v hardening-check >/dev/null || fail "hardening-check is not installed (see tools/deps)"
findings=$(lintian --no-cfg --fail-on none "$deb" 2>&1) || fail "lintian did not run: $findings"
! grep -E '^[EW]: ' <<<"$findings" || fail "lintian finds fault with the package"
# The installed binaries and the library carry the hardening of a Debian
# build. Debian 12's build flags have no control-flow protection (its C start
# files lack it too), and the library has no function with a buffer on its
# stack for the stack protector to guard.
case $build_type in
    Release | RelWithDebInfo | MinSizeRel)
        hardening-check --quiet --nocfprotection \
            "$scratch/root/usr/bin/tavrin" "$scratch/root/usr/bin/tavrin-cli" \
            "$scratch/root/usr/lib/tallyvane/tavrin-postgres.so" \
            "$scratch/root/usr/lib/tallyvane/tavrin-draw.so" \
            "$scratch/root/usr/lib/tallyvane/tavrin-settings.so" || fail "hardening"
        hardening-check --quiet --nocfprotection --nostackprotector \
            "$scratch/root/usr/lib/tallyvane/"libtavart.so* || fail "hardening of the picture library"
        ;;
    *) echo "not a release build (${build_type:-no type}): its hardening is not checked" ;;
esac
echo "install tree and package are sound"
