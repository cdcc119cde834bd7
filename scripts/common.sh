# Shared by the scripts in this folder; sourced, not run.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
product_build=$root/build/i686

# The product is 32-bit, but some kernels, those of many virtual machines among them, run 64-bit code only.
# There a 64-bit build of the same sources is what runs, and the 32-bit one is only compiled and linked.
# LW_ARCH=i686 or x86_64 overrides the choice.
choose_arch() {
    arch=${LW_ARCH:-$(/lib/ld-linux.so.2 --version &>/dev/null && echo i686 || echo x86_64)}
    build=$root/build/$arch
    wine_dir=$build/wine
    if [[ $arch == i686 ]]; then
        wine_loader=/usr/lib/wine/wine wine_arch=win32
    else
        wine_loader=/usr/lib/wine/wine64 wine_arch=win64
    fi
}
choose_arch

# Runs a command and reports its wall time under a name.
timed() {
    local name=$1 began=$SECONDS
    shift
    "$@"
    echo "== $name: $((SECONDS - began)) s"
}

# Configures the build tree of an architecture. Its build runs the tools of the one that this machine runs.
configure() {
    local tree=$root/build/$1 tools=
    [[ $1 == "$arch" ]] || tools=$build/tools
    if [[ ! -f $tree/build.ninja ]] || ! grep -qx "LW_FOREIGN_TOOLS:PATH=$tools" "$tree/CMakeCache.txt"; then
        cmake -S "$root" -B "$tree" -G Ninja --toolchain "$root/cmake/mingw.cmake" \
            -DLW_ARCH="$1" -DLW_FOREIGN_TOOLS:PATH="$tools"
    fi
}

# Installs, starts the Wine environment (the build runs its own tools in it) and builds the given targets.
# An environment that was started here ends with the calling script.
prepare() {
    timed setup "$root/scripts/setup"
    choose_arch
    if ! "$root/scripts/wine-env" status; then
        trap '"$root/scripts/wine-env" stop' EXIT
        timed environment "$root/scripts/wine-env" start
    fi
    configure "$arch"
    timed "build ($arch)" cmake --build "$build" --target "$@"
}

# After prepare: builds the same targets as the 32-bit product, if that was not what it built.
build_product() {
    if [[ $arch != i686 ]]; then
        configure i686
        timed "build (i686)" cmake --build "$product_build" --target "$@"
        echo "== NOTE: the 32-bit product is built but not run here; what runs is a $arch build of its sources."
    fi
}
