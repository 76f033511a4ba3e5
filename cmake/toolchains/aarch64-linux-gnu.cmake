# Cross build for 64-bit ARM Linux with Debian's cross compiler and the arm64 -dev packages
# installed beside the host's (multiarch: dpkg --add-architecture arm64). Test programs and the
# asset generator run under qemu-user. Used by scripts/cross-check.sh.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Libraries, CMake package files and pkg-config files of the target live in the multiarch
# folders named by the triplet.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
# The arm64 loader and C library are installed by multiarch in the host's own folders, so qemu
# needs no separate root.
find_program(MG_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${MG_QEMU_AARCH64})
