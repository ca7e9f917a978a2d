# Every outside library comes from Debian packages (scripts/install-deps); nothing is downloaded.
find_package(Threads REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Test)
find_package(Qt6 QUIET OPTIONAL_COMPONENTS Multimedia)
find_package(PkgConfig REQUIRED)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavcodec libavformat libavutil libswscale)
pkg_check_modules(X264 QUIET IMPORTED_TARGET x264)
find_package(spdlog REQUIRED)
find_package(tinyxml2 REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)

# Standalone Asio is header-only.
add_library(vantrel_asio INTERFACE)
target_compile_definitions(vantrel_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)
target_link_libraries(vantrel_asio INTERFACE Threads::Threads)

set(CMAKE_AUTOMOC OFF)
