# Toolchain for the i386 build: the same sources, compiled with Debian's
# multilib g++ for 32-bit x86, against the i386 builds of the libraries that
# scripts/deps installs. Arithmetic is SSE2, as on x86-64, so that both builds
# round every operation alike.
#   cmake -S . -B build-i386 -G Ninja --toolchain cmake/i386.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)

set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-m32")

# Debian's i386 Triangle, unpacked beside the system by scripts/deps.
list(APPEND CMAKE_LIBRARY_PATH /opt/triangle-i386/usr/lib)
# Libraries and packages of the i386 architecture only; headers are shared.
set(CMAKE_IGNORE_PATH /usr/lib /usr/lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu/cmake)
