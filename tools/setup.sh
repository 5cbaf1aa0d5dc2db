# Shared by run.sh and test.sh: installs the Debian packages the build needs
# (quietly, only what is missing) and builds into the one build folder.

KAVO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KAVO_BUILD="$KAVO_ROOT/build"
KAVO_PACKAGES=(cmake ninja-build g++ ccache qt6-base-dev libqt6sql6-sqlite libqt6svg6 qt6-multimedia-dev libgtest-dev fonts-wqy-microhei qt6-translations-l10n clang-format poppler-utils libxlsxwriter-dev pkg-config python3-openpyxl python3-xlrd python3-olefile gnumeric libfreexl-dev libminizip-dev libzint-dev zbar-tools libsqlite3-dev)

kavo_install_packages() {
    local missing=()
    local p
    for p in "${KAVO_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

kavo_build() {
    if [ ! -f "$KAVO_BUILD/build.ninja" ]; then
        # CI lets no warning through.
        local werror=OFF
        [ "${CI:-}" = true ] && werror=ON
        cmake -S "$KAVO_ROOT" -B "$KAVO_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVO_WERROR=$werror >/dev/null
    fi
    cmake --build "$KAVO_BUILD"
}

# The arguments of run.sh with the example job replaced by a copy in the
# user's data folder, made when there is none, so that the calculation, which
# saves at once, writes there and never into the checkout; work saved in the
# copy stays. One argument per line on stdout.
kavo_example_args() {
    local example copy arg
    example="$(realpath "$KAVO_ROOT/resources/example.FBL")"
    copy="${XDG_DATA_HOME:-${HOME:-/tmp}/.local/share}/KAVOCut/example.FBL"
    for arg in "$@"; do
        if [ -f "$arg" ] && [ "$(realpath "$arg")" = "$example" ]; then
            if [ -f "$copy" ] || { mkdir -p "$(dirname "$copy")" && cp "$example" "$copy" && chmod u+w "$copy"; }; then
                echo "Opening your copy of the example: $copy (delete it to start afresh)" >&2
                arg="$copy"
            else
                echo "Could not copy the example to $copy; the checkout's file is opened." >&2
            fi
        fi
        printf '%s\n' "$arg"
    done
}
