# Build settings: values that differ per build and must never be literals in code.
# Each becomes a constant in the generated header BuildSettings.h.
set(ISLAND_APP_VERSION "${PROJECT_VERSION}" CACHE STRING "Application version reported by the device facts")
set(ISLAND_APP_IDENTIFIER "com.island.adventure" CACHE STRING "Application identifier")
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in ${CMAKE_CURRENT_BINARY_DIR}/generated/BuildSettings.h @ONLY)
