# Every dependency is found once here; each target links only what it uses.
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
find_package(EXPAT REQUIRED)
find_package(LibXml2 REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(Iconv REQUIRED)
find_package(GTest REQUIRED)
if(QOVAN_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
pkg_check_modules(SNAPPY REQUIRED IMPORTED_TARGET snappy)
pkg_check_modules(LIBEVENT REQUIRED IMPORTED_TARGET libevent libevent_pthreads)
# The X server's extensions, asked before the web engine loads (Platform/X11DirectRendering).
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Network PrintSupport DBus Test WebEngineWidgets WebChannel)
# Qt's test library would define the test target's absolute build and source folders in every
# test file (they serve QFINDTESTDATA, which no test uses); the clone's path would then be in
# every compile and a fresh clone could take nothing from the shared cache.
set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
find_package(QCustomPlotQt6 REQUIRED)
find_package(Qt6Keychain REQUIRED)

